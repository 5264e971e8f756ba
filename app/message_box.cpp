/*
 * Formats a warning once into a fixed stack buffer, so that the debug log and the modal box are
 * handed the same text.
 */
#include "app/message_box.h"

#include "app/debug_log.h"
#include "engine/word_table.h"

#include <cstdarg>
#include <cstdio>

int MessageBox_Warning(PlatWindow* owner, const char* format, ...) {
    char text[MESSAGE_BOX_TEXT_MAX + 1] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    DebugLog_Write("mbox ERR( %s )", text);
    // The word table may not exist yet when an error occurs; the caption is then empty.
    const char* caption = g_systemWords ? g_systemWords->GetSystemWord(SYSTEM_WORD_WARNING_CAPTION) : nullptr;
    return Plat_MessageBox(owner, text, caption ? caption : "", PLAT_MB_OK | PLAT_MB_ICONWARNING);
}
