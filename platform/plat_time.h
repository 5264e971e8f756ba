// Clock, sleep and local time.
#pragma once

#include <cstdint>

struct PlatLocalTime {
    uint16_t year;
    uint16_t month;     // 1 to 12
    uint16_t dayOfWeek; // 0 Sunday to 6
    uint16_t day;       // 1 to 31
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

// Milliseconds from a monotonic clock, wrapping at 2^32.
uint32_t Plat_GetTickCount();
void Plat_Sleep(uint32_t milliseconds);
void Plat_GetLocalTime(PlatLocalTime* out);

// Finer timer resolution while the program runs (nothing to do where sleeps are already precise).
void Plat_BeginTimerPeriod();
void Plat_EndTimerPeriod();
