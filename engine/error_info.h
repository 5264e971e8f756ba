// The error record: the first failure since the last reset, with its local time.
#pragma once

#include "platform/plat_time.h"

#include <cstdint>

class ErrorInfo {
public:
    ErrorInfo();

    // printf-style; ignored while an error is held. The text is cut to 1023 bytes.
    void Set(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Reset();
    bool IsSet() const { return m_isSet != 0; }
    const char* GetText() const { return m_message; }
    const char* GetTimeText() const { return m_timeText; }

private:
    char m_message[1024];
    char m_timeText[24];
    PlatLocalTime m_time;
    uint8_t m_isSet;
};

extern ErrorInfo* g_errorInfo;

// Writes to g_errorInfo when it exists.
void ErrorInfo_Set(const char* format, ...) __attribute__((format(printf, 1, 2)));
