// The button assignment ("buttons.bin" of the folder "profile"): nine keys and nine joystick inputs bound
// to the first nine virtual-touch rows, the per-frame polling of the bound keys, and the key capture.
#pragma once

#include "engine/sprite_queue.h"

#include <cstdint>

constexpr int32_t BUTTON_ROWS = 9;
// Joystick codes: 0 up, 1 down, 2 left, 3 right, JOY_CODE_BUTTON + n button n (0 to 31).
constexpr uint8_t JOY_CODE_BUTTON = 4;

// The 18 bytes of "buttons.bin".
struct ButtonsRecord {
    uint8_t keys[BUTTON_ROWS]; // Windows virtual-key codes
    uint8_t pad[BUTTON_ROWS];  // joystick codes
};

// Held, newly pressed and previous joystick buttons.
struct PadBits {
    uint32_t held = 0, pressed = 0, previous = 0;
};

extern ButtonsRecord g_buttons;
extern uint8_t g_keyboardUsed; // a bound key was down in this frame

void Buttons_DefaultKeys(ButtonsRecord* record);
void Buttons_DefaultPad(ButtonsRecord* record);
void Buttons_Defaults(ButtonsRecord* record);
// True only when all 18 bytes were read; the record is unchanged otherwise.
bool Buttons_Read(ButtonsRecord* record);
void Buttons_Load();
bool Buttons_Write(const ButtonsRecord* record);
void Buttons_PollKeys();
bool Buttons_KeyboardIdle();
void PadBits_Update(PadBits* bits);

void KeyCapture_ResetCount();
// The whole capture state as at program start: count, frame counter and joystick state.
void KeyCapture_ResetAll();
// Forgets the joystick buttons and directions seen by earlier capture steps.
void KeyCapture_ClearPadState();
bool KeyCapture_PadBaseline();
// One capture step each; true when the ninth input was taken.
bool KeyCapture_Key(ButtonsRecord* record);
bool KeyCapture_Pad(ButtonsRecord* record);
void KeyCapture_Draw(const FRect& lastLabel, const ButtonsRecord* record, bool joystickMode);
// The row being captured (0 to 8).
int32_t KeyCapture_GetCount();
