/*
 * Breaks a moment into local calendar fields through localtime_r, shifting tm's years since 1900
 * and zero-based months to calendar numbers; milliseconds pass straight through.
 */
#include "platform/common/local_time.h"

void PlatTime_Local(time_t seconds, int milliseconds, PlatLocalTime* out) {
    std::tm tm{};
    localtime_r(&seconds, &tm);
    out->year = (uint16_t)(tm.tm_year + 1900);
    out->month = (uint16_t)(tm.tm_mon + 1);
    out->dayOfWeek = (uint16_t)tm.tm_wday;
    out->day = (uint16_t)tm.tm_mday;
    out->hour = (uint16_t)tm.tm_hour;
    out->minute = (uint16_t)tm.tm_min;
    out->second = (uint16_t)tm.tm_sec;
    out->milliseconds = (uint16_t)milliseconds;
}
