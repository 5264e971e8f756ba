// Headless clock: it stands still until a test advances it or the program sleeps.
#include "platform/common/local_time.h"
#include "platform/headless/headless.h"

#include <ctime>

namespace {

uint32_t g_headlessTick = 0;
// Added at each clock read, so that a loop polling the time without sleeping can still come to an
// end; 0 keeps the clock still.
uint32_t g_tickStep = 0;
void (*g_sleepHook)(uint32_t) = nullptr;
bool g_fixedTimeSet = false;
PlatLocalTime g_fixedTime{};

} // namespace

uint32_t Plat_GetTickCount() {
    // The caller gets the time before the step: from tick 100 with step 5, three calls give 100,
    // 105 and 110.
    uint32_t now = g_headlessTick;
    g_headlessTick += g_tickStep;
    return now;
}

void Plat_Sleep(uint32_t milliseconds) {
    g_headlessTick += milliseconds;
    // The clock has already moved, so the hook receives the time at which the sleep ends.
    if (g_sleepHook) {
        g_sleepHook(g_headlessTick);
    }
}

void Plat_GetLocalTime(PlatLocalTime* out) {
    if (!out) {
        return;
    }
    if (g_fixedTimeSet) {
        *out = g_fixedTime;
        return;
    }
    // Without a fixed time the real system clock is used, which does not follow the headless tick.
    PlatTime_Local(std::time(nullptr), 0, out);
}

void Plat_BeginTimerPeriod() {}
void Plat_EndTimerPeriod() {}

void Headless_SetTick(uint32_t tick) {
    g_headlessTick = tick;
}
void Headless_AdvanceTick(uint32_t milliseconds) {
    g_headlessTick += milliseconds;
}
void Headless_SetTickStep(uint32_t milliseconds) {
    g_tickStep = milliseconds;
}
void Headless_SetSleepHook(void (*hook)(uint32_t)) {
    g_sleepHook = hook;
}
void Headless_SetLocalTime(const PlatLocalTime& time) {
    g_fixedTime = time;
    g_fixedTimeSet = true;
}
void Headless_ClearLocalTime() {
    g_fixedTimeSet = false;
}

void Headless_ResetTime() {
    g_headlessTick = 0;
    g_tickStep = 0;
    g_sleepHook = nullptr;
    g_fixedTimeSet = false;
}
