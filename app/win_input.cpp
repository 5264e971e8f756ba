/*
 * Turns window messages into key, button and wheel states for polling. The message handlers change
 * the held states and the wheel counter; WinInput_Update compares these with what it saw on its
 * previous call to derive triggers and wheel direction. Those results stand until the next update,
 * so a second update with no message in between clears them.
 */
#include "app/win_input.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t MOUSE_LEFT = 0x01;
constexpr uint32_t MOUSE_RIGHT = 0x10;

std::array<uint8_t, 256> g_keyDown{};
std::array<uint8_t, 256> g_keyPrevious{};
std::array<uint8_t, 256> g_keyTriggered{};
uint32_t g_mouseHeld = 0;
uint32_t g_mousePrevious = 0;
uint32_t g_mouseTriggered = 0;
int32_t g_wheelCounter = 0;
int32_t g_wheelLast = 0;
int32_t g_wheelDirection = 0;
bool g_mouseCaptured = false;

bool ValidCode(int code) {
    return code >= 0 && code < 256;
}

} // namespace

// The capture flag is kept, so the next button-up still releases a capture taken before the reset.
void WinInput_Reset() {
    g_keyDown.fill(0);
    g_keyPrevious.fill(0);
    g_keyTriggered.fill(0);
    g_mouseHeld = g_mousePrevious = g_mouseTriggered = 0;
    g_wheelCounter = g_wheelLast = g_wheelDirection = 0;
}

void WinInput_OnMessage(PlatWindow* window, uint32_t message, uintptr_t keyCode) {
    switch (message) {
    case PLAT_MSG_KEYDOWN:
        if (keyCode < 256) {
            g_keyDown[keyCode] = 1;
        }
        break;
    case PLAT_MSG_KEYUP:
        if (keyCode < 256) {
            g_keyDown[keyCode] = 0;
        }
        break;
    case PLAT_MSG_LBUTTONDOWN:
    case PLAT_MSG_RBUTTONDOWN:
        g_mouseHeld |= message == PLAT_MSG_LBUTTONDOWN ? MOUSE_LEFT : MOUSE_RIGHT;
        // Capture keeps the button-up message coming when the pointer has left the window. The
        // first button takes it, and it lasts until both are up.
        if (!g_mouseCaptured) {
            Plat_SetCapture(window);
            g_mouseCaptured = true;
        }
        break;
    case PLAT_MSG_LBUTTONUP:
    case PLAT_MSG_RBUTTONUP:
        g_mouseHeld &= message == PLAT_MSG_LBUTTONUP ? ~MOUSE_LEFT : ~MOUSE_RIGHT;
        if (!(g_mouseHeld & (MOUSE_LEFT | MOUSE_RIGHT)) && g_mouseCaptured) {
            Plat_ReleaseCapture();
            g_mouseCaptured = false;
        }
        break;
    default:
        break;
    }
}

void WinInput_Update() {
    for (size_t i = 0; i < g_keyDown.size(); ++i) {
        // Repeated key-down messages leave the state at 1, so a key held down triggers once.
        g_keyTriggered[i] = g_keyDown[i] && !g_keyPrevious[i];
        g_keyPrevious[i] = g_keyDown[i];
    }
    // The XOR finds changed buttons and the mask drops released ones: held 0x11 after 0x01 leaves
    // 0x10, the right button alone.
    g_mouseTriggered = (g_mouseHeld ^ g_mousePrevious) & g_mouseHeld;
    g_mousePrevious = g_mouseHeld;
    // Only the sign of the net movement counts: three steps up and one down give 1.
    g_wheelDirection = g_wheelCounter < g_wheelLast ? -1 : (g_wheelCounter > g_wheelLast ? 1 : 0);
    g_wheelLast = g_wheelCounter;
}

bool WinInput_IsKeyDown(int code) {
    return ValidCode(code) && g_keyDown[(size_t)code];
}
bool WinInput_IsKeyTriggered(int code) {
    return ValidCode(code) && g_keyTriggered[(size_t)code];
}

void WinInput_OnWheel(PlatWindow*, uintptr_t wParam) {
    // The high word is signed: 0xFF88 becomes -120. Each message moves the counter by one,
    // whatever its size.
    int16_t delta = (int16_t)((wParam >> 16) & 0xFFFF);
    if (delta > 0) {
        g_wheelCounter++;
    } else if (delta < 0) {
        g_wheelCounter--;
    }
}

bool WinInput_IsLeftDown() {
    return g_mouseHeld & MOUSE_LEFT;
}
bool WinInput_IsLeftTriggered() {
    return g_mouseTriggered & MOUSE_LEFT;
}
bool WinInput_IsRightDown() {
    return g_mouseHeld & MOUSE_RIGHT;
}
bool WinInput_IsRightTriggered() {
    return g_mouseTriggered & MOUSE_RIGHT;
}
int WinInput_GetWheel() {
    return g_wheelDirection;
}
