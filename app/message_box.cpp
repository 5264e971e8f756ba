/*
 * Formats warnings, logs them and hands them to the platform's modal box, taking a result of 0 to
 * mean that no box appeared.
 */
#include "app/message_box.h"

#include "app/debug_log.h"
#include "engine/word_table.h"

#include <cstdarg>
#include <cstdio>

int MessageBox_Show(PlatWindow* owner, const char* text, const char* caption, uint32_t flags) {
    text = text ? text : "";
    caption = caption ? caption : "";
    const int result = Plat_MessageBox(owner, text, caption, flags);
    if (result == 0) {
        std::fprintf(stderr, "%s%s%s\n", caption, caption[0] ? ": " : "", text);
        DebugLog_Write("mbox not shown( %s )", text);
    }
    return result;
}

int MessageBox_Warning(PlatWindow* owner, const char* format, ...) {
    // Room for 1023 bytes and the terminator; a null format leaves the text empty.
    char text[MESSAGE_BOX_TEXT_MAX + 1] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    // Logged first, because the modal box holds this call until it is closed.
    DebugLog_Write("mbox ERR( %s )", text);
    const char* caption = g_systemWords ? g_systemWords->GetSystemWord(SYSTEM_WORD_WARNING_CAPTION) : nullptr;
    return MessageBox_Show(owner, text, caption, PLAT_MB_OK | PLAT_MB_ICONWARNING);
}
