/*
 * Reads its setting from the environment once, on the first frame, and then logs the touch pad's
 * masks when they change.
 */
#include "game/input_trace.h"

#include "app/debug_log.h"
#include "engine/touch_pad.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct TraceSetting {
    bool on = false;
    uint32_t buttons = 0;
};

TraceSetting ReadSetting() {
    TraceSetting s;
    const char* value = std::getenv("BRINNOCK_INPUT_TRACE");
    if (value) {
        s.on = true;
        // Text that is not hexadecimal gives 0, which traces without enabling anything; "30" gives
        // 0x30.
        s.buttons = (uint32_t)std::strtoul(value, nullptr, 16);
    }
    return s;
}

} // namespace

void InputTrace_Frame() {
    static const TraceSetting setting = ReadSetting();
    static uint32_t lastHeld = 0, lastEnabled = 0;
    if (!setting.on || !g_touchPad) {
        return;
    }
    if (setting.buttons && g_touchPad->GetEnabledButtons() == 0) {
        g_touchPad->SetEnabledButtons(setting.buttons);
    }
    const uint32_t held = g_touchPad->GetHeld();
    const uint32_t trigger = g_touchPad->GetTrigger();
    const uint32_t enabled = g_touchPad->GetEnabledButtons();
    // A trigger is logged even when the held mask equals the last one logged, so a new press is
    // not lost.
    if (held != lastHeld || trigger != 0 || enabled != lastEnabled) {
        DebugLog_Write("input held %04x new %04x enabled %04x", held, trigger, enabled);
        lastHeld = held;
        lastEnabled = enabled;
    }
}
