/*
 * Formats and keeps one error message with its time, and ignores later ones until Reset clears the
 * flag; ErrorInfo_Set forwards to the global record if there is one.
 */
#include "engine/error_info.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ErrorInfo* g_errorInfo = nullptr;

ErrorInfo::ErrorInfo() : m_timeText{}, m_time{}, m_isSet(0) {
    Reset();
}

void ErrorInfo::Set(const char* format, ...) {
    if (m_isSet) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof(m_message), format, args);
    va_end(args);
    Plat_GetLocalTime(&m_time);
    // The remainders bound the width of the fields: 19 characters and the terminator fit the 24
    // bytes.
    std::snprintf(m_timeText, sizeof(m_timeText), "%04d/%02d/%02d,%02d:%02d:%02d", m_time.year % 10000,
                  m_time.month % 100, m_time.day % 100, m_time.hour % 100, m_time.minute % 100,
                  m_time.second % 100);
    m_isSet = 1;
}

void ErrorInfo::Reset() {
    std::memset(m_message, 0, sizeof(m_message));
    std::strcpy(m_message, "no error.");
    m_isSet = 0;
}

void ErrorInfo_Set(const char* format, ...) {
    if (!g_errorInfo || g_errorInfo->IsSet()) {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // Passed through "%s" so that percent signs in the finished text are not read as formats
    // again.
    g_errorInfo->Set("%s", text);
}
