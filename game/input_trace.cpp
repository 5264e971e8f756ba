#include "game/input_trace.h"

#include "app/debug_log.h"
#include "engine/touch_pad.h"

#include <cstdint>
#include <cstdlib>

void InputTrace_Frame() {
    static const bool enabled = std::getenv("BRINNOCK_INPUT_TRACE") != nullptr;
    static uint32_t lastHeld = 0, lastEnabled = 0;
    if (!enabled || !g_touchPad) {
        return;
    }
    uint32_t held = g_touchPad->GetHeld();
    uint32_t trigger = g_touchPad->GetTrigger();
    uint32_t mask = g_touchPad->GetEnabledButtons();
    if (held != lastHeld || trigger != 0 || mask != lastEnabled) {
        DebugLog_Write("input held %04x new %04x enabled %04x", held, trigger, mask);
        lastHeld = held;
        lastEnabled = mask;
    }
}
