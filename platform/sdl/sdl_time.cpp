// Clock, sleep and local time of the running program.
#include "platform/plat_time.h"

#include <cerrno>
#include <ctime>

uint32_t Plat_GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
    return (uint32_t)ms;
}

void Plat_Sleep(uint32_t milliseconds) {
    timespec left{(time_t)(milliseconds / 1000u), (long)(milliseconds % 1000u) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void Plat_GetLocalTime(PlatLocalTime* out) {
    if (!out) {
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &tm);
    out->year = (uint16_t)(tm.tm_year + 1900);
    out->month = (uint16_t)(tm.tm_mon + 1);
    out->dayOfWeek = (uint16_t)tm.tm_wday;
    out->day = (uint16_t)tm.tm_mday;
    out->hour = (uint16_t)tm.tm_hour;
    out->minute = (uint16_t)tm.tm_min;
    out->second = (uint16_t)tm.tm_sec;
    out->milliseconds = (uint16_t)(ts.tv_nsec / 1000000L);
}

// Sleeps are already precise to the millisecond here.
void Plat_BeginTimerPeriod() {}
void Plat_EndTimerPeriod() {}
