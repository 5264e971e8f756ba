/*
 * Logs changes in the touch pad's masks and can enable buttons on a pad that has none enabled. The
 * first InputTrace_Frame reads the setting, and g_trace holds the state between frames.
 */
#include "game/input_trace.h"

#include "app/debug_log.h"
#include "engine/touch_pad.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct TraceState {
    bool read = false;
    bool on = false;
    bool inert = false;
    uint32_t buttons = 0;
    uint32_t ownEnableCount = 0; // the run's count of enabled-button changes after the trace's own
    uint32_t lastHeld = 0;
    uint32_t lastEnabled = 0;
};

TraceState g_trace;

void ReadSetting() {
    g_trace = TraceState();
    g_trace.read = true;
    g_trace.ownEnableCount = TouchPad_GetEnableCount();
    const char* value = std::getenv("BRINNOCK_INPUT_TRACE");
    if (value) {
        g_trace.on = true;
        g_trace.buttons = (uint32_t)std::strtoul(value, nullptr, 16);
    }
}

} // namespace

void InputTrace_Reset() {
    ReadSetting();
}

void InputTrace_Frame() {
    if (!g_trace.read) {
        ReadSetting();
    }
    TraceState& t = g_trace;
    if (!t.on || !g_touchPad) {
        return;
    }
    // The counts stay equal as long as only the trace changes the enabled buttons, so a difference
    // means something else did.
    if (TouchPad_GetEnableCount() != t.ownEnableCount) {
        t.inert = true; // the scenes set the buttons from now on
    }
    if (!t.inert && t.buttons && g_touchPad->GetEnabledButtons() == 0) {
        g_touchPad->SetEnabledButtons(t.buttons);
        // Without taking over the new count, the next frame would see the trace's own change as a
        // scene's and go inert.
        t.ownEnableCount = TouchPad_GetEnableCount();
    }
    const uint32_t held = g_touchPad->GetHeld();
    const uint32_t trigger = g_touchPad->GetTrigger();
    const uint32_t enabled = g_touchPad->GetEnabledButtons();
    if (held != t.lastHeld || trigger != 0 || enabled != t.lastEnabled) {
        DebugLog_Write("input held %04x new %04x enabled %04x", held, trigger, enabled);
        t.lastHeld = held;
        t.lastEnabled = enabled;
    }
}
