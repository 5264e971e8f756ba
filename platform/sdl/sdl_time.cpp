// Clock, sleep and local time of the running program.
#include "platform/common/local_time.h"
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
    PlatTime_Local(ts.tv_sec, (int)(ts.tv_nsec / 1000000L), out);
}

// Sleeps are already precise to the millisecond here.
void Plat_BeginTimerPeriod() {}
void Plat_EndTimerPeriod() {}
