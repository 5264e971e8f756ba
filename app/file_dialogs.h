// Folder and file choosers, run by a desktop dialog program ("zenity" or "kdialog") when one is
// installed; without one every dialog returns false.
#pragma once

#include "platform/plat_window.h"

constexpr int DIALOG_PATH_MAX = 260; // the buffers of the dialogs, terminator included

// `path` (DIALOG_PATH_MAX bytes) is the folder shown first and receives the chosen folder.
bool FolderDialog_Browse(PlatWindow* owner, const char* title, char* path);
// `file` (DIALOG_PATH_MAX bytes): its folder part is where the dialog starts; it is cleared and receives
// the chosen file. `filter` lists name and pattern pairs, "Text|*.txt;*.text|All|*" (null for none).
bool FileDialog_Open(PlatWindow* owner, char* file, const char* title, const char* defaultExtension,
                     const char* filter);
// Starts from the given name; asks before overwriting. A chosen name without an extension gets
// `defaultExtension`.
bool FileDialog_Save(PlatWindow* owner, char* file, const char* title, const char* defaultExtension,
                     const char* filter);
