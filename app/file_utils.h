// Small file utilities beside the file objects. Paths are full paths.
#pragma once

#include "platform/plat_files.h"

#include <cstdint>

bool File_Delete(const char* path);
// The entry is neither "." nor "..", nor a folder, nor hidden.
bool File_IsPlain(const PlatFileEntry& entry);
// Deletes every plain file directly in the folder (sub-folders stay); nothing for a path shorter than
// 5 characters.
void File_ClearFolder(const char* folder);
// True when the folder holds no plain file.
bool File_IsFolderEmpty(const char* folder);
// False when the file cannot be opened for reading; otherwise whether it was created `seconds` or more
// before now.
bool File_IsOlderThan(const char* path, int64_t seconds);
// Moves the file; when that fails, copies it (overwriting) and deletes the source. False only when the
// copy fails too. `clearAttributes` makes the source writable before it is deleted.
bool File_Move(const char* from, const char* to, bool clearAttributes);
// Replaces each of \ / : , ; * ? " < > | by the letter x, in place; returns the terminating zero.
char* File_SanitizeName(char* text);
