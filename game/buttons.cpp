/*
 * Loads, saves and polls the button assignment, and captures a new one input by input. Each
 * KeyCapture_Key or KeyCapture_Pad call looks for one new input and passes its code to TakeCode,
 * which fills the rows in order through g_captureCount. The caller's record is changed directly
 * during a capture, and nothing here writes it to the file until Buttons_Write is called.
 * KeyCapture_Draw reads the same count and the frame counter to show the progress.
 */
#include "game/buttons.h"

#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/joystick.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "sound/se_bank.h"

ButtonsRecord g_buttons;
uint8_t g_keyboardUsed = 0;

namespace {

constexpr uint8_t kDefaultKeys[BUTTON_ROWS] = {38, 40, 37, 39, 90, 88, 65, 83, 27};
constexpr int SE_CAPTURE_TAKEN = 30;
constexpr int SE_CAPTURE_RESTART = 27;
constexpr float CAPTURE_ROW_Y = 78;
constexpr float CAPTURE_ROW_STEP = 12;
constexpr int32_t KEYCODE_SLOT = 8;

uint8_t g_captureCount = 0;
int32_t g_captureFrames = 0;
PadBits g_padBits;
uint8_t g_previousDirections[4] = {};

void PlaySe(int slot) {
    if (g_seBank) {
        g_seBank->Play(slot);
    }
}

// Stores a captured code at the current row, or restarts the capture when the row before already holds
// it. True when the ninth row was taken.
bool TakeCode(ButtonsRecord* record, uint8_t* codes, uint8_t code) {
    // Only rows already captured are compared; the rows from g_captureCount on still hold the
    // earlier assignment, which may well contain the new code.
    for (int32_t i = 0; i < g_captureCount; ++i) {
        if (codes[i] == code) {
            g_captureCount = 0;
            // The rows taken so far have overwritten the record, so both halves come back from the
            // file, or from the defaults when it cannot be read.
            if (!Buttons_Read(record)) {
                Buttons_Defaults(record);
            }
            PlaySe(SE_CAPTURE_RESTART);
            return false;
        }
    }
    codes[g_captureCount] = code;
    PlaySe(SE_CAPTURE_TAKEN);
    // The count stays at 8 after the ninth row, so it remains a valid row index;
    // KeyCapture_ResetCount has to run before another capture.
    if (g_captureCount == BUTTON_ROWS - 1) {
        return true;
    }
    ++g_captureCount;
    return false;
}

void CountCaptureCall() {
    // Added as unsigned, because overflow of a signed counter would be undefined.
    g_captureFrames = (int32_t)((uint32_t)g_captureFrames + 1);
}

} // namespace

void Buttons_DefaultKeys(ButtonsRecord* record) {
    for (int32_t i = 0; i < BUTTON_ROWS; ++i) {
        record->keys[i] = kDefaultKeys[i];
    }
}

void Buttons_DefaultPad(ButtonsRecord* record) {
    for (int32_t i = 0; i < BUTTON_ROWS; ++i) {
        record->pad[i] = (uint8_t)i;
    }
}

void Buttons_Defaults(ButtonsRecord* record) {
    Buttons_DefaultKeys(record);
    Buttons_DefaultPad(record);
}

bool Buttons_Read(ButtonsRecord* record) {
    BinaryFile file("profile", "buttons.bin", "rb");
    if (!file.IsOpen()) {
        return false;
    }
    ButtonsRecord read;
    if (!file.Read(read.keys, 1, BUTTON_ROWS) || !file.Read(read.pad, 1, BUTTON_ROWS)) {
        return false;
    }
    *record = read;
    return true;
}

void Buttons_Load() {
    if (!Buttons_Read(&g_buttons)) {
        Buttons_Defaults(&g_buttons);
    }
}

bool Buttons_Write(const ButtonsRecord* record) {
    BinaryFile file("profile", "buttons.bin", "wb");
    bool ok =
        file.IsOpen() && file.Write(record->keys, 1, BUTTON_ROWS) && file.Write(record->pad, 1, BUTTON_ROWS);
    // Close stands first so that it runs even after a failed write; with the operands swapped, a
    // false ok would skip it.
    ok = file.Close() && ok;
    if (!ok) {
        ErrorInfo_Set("buttons save ()");
    }
    return ok;
}

void Buttons_PollKeys() {
    g_keyboardUsed = 0;
    for (int32_t row = 0; row < BUTTON_ROWS; ++row) {
        if (WinInput_IsKeyDown(g_buttons.keys[row])) {
            // The touch pad is optional, but the key counts as keyboard use either way.
            if (g_touchPad) {
                g_touchPad->SetButtonKey(row, g_buttons.keys[row]);
            }
            g_keyboardUsed = 1;
        }
    }
}

bool Buttons_KeyboardIdle() {
    return g_keyboardUsed == 0;
}

void PadBits_Update(PadBits* bits) {
    // The caller sets held first. With previous 0011 and held 0110, the changed bits are 0101 and
    // only 0100 is newly pressed. A second call with the same held gives 0.
    bits->pressed = (bits->held ^ bits->previous) & bits->held;
    bits->previous = bits->held;
}

void KeyCapture_ResetCount() {
    g_captureCount = 0;
}

void KeyCapture_ResetAll() {
    g_captureCount = 0;
    g_captureFrames = 0;
    KeyCapture_ClearPadState();
}

int32_t KeyCapture_GetCount() {
    return g_captureCount;
}

void KeyCapture_ClearPadState() {
    g_padBits = PadBits();
    for (uint8_t& d : g_previousDirections) {
        d = 0;
    }
}

bool KeyCapture_PadBaseline() {
    JoyState joy;
    if (!Joy_Read(&joy)) {
        return false;
    }
    // Buttons already down become the previous state, so the next KeyCapture_Pad does not take
    // them as new presses.
    g_padBits.held = joy.buttons;
    PadBits_Update(&g_padBits);
    return true;
}

bool KeyCapture_Key(ButtonsRecord* record) {
    CountCaptureCall();
    for (int code = 0; code < 256; ++code) {
        if (WinInput_IsKeyTriggered(code)) {
            // One key is taken per call; if several were triggered together, the lowest code wins.
            return TakeCode(record, record->keys, (uint8_t)code);
        }
    }
    return false;
}

bool KeyCapture_Pad(ButtonsRecord* record) {
    CountCaptureCall();
    JoyState joy;
    if (!Joy_Read(&joy)) {
        return false;
    }
    g_padBits.held = joy.buttons;
    PadBits_Update(&g_padBits);

    const uint8_t directions[4] = {(uint8_t)joy.up, (uint8_t)joy.down, (uint8_t)joy.left, (uint8_t)joy.right};
    int code = -1;
    for (int d = 0; d < 4; ++d) {
        // The first new direction wins, but the loop runs on so that all four previous states are
        // brought up to date.
        if (code < 0 && directions[d] && !g_previousDirections[d]) {
            code = d;
        }
        g_previousDirections[d] = directions[d];
    }
    // Buttons are searched only when no direction was found; button 0 gives code 4 and button 31
    // gives 35.
    for (int n = 0; code < 0 && n < 32; ++n) {
        if (g_padBits.pressed >> n & 1u) {
            code = JOY_CODE_BUTTON + n;
        }
    }
    if (code < 0) {
        return false;
    }
    return TakeCode(record, record->pad, (uint8_t)code);
}

void KeyCapture_Draw(const FRect& lastLabel, const ButtonsRecord* record, bool joystickMode) {
    if (!g_draw) {
        return;
    }
    const float x = lastLabel.right + 4;
    // The marker blinks by capture calls: shown for counts 0 to 3, hidden for 4 to 7, shown again
    // from 8.
    if ((g_captureFrames / 4) % 2 == 0) {
        g_draw->PutSprite(KEYCODE_SLOT, x, CAPTURE_ROW_Y + CAPTURE_ROW_STEP * g_captureCount,
                          FRect{8, 0, 16, 8});
    }
    // Key codes fill the picture's upper half, 16 to a row of 8 x 8 cells; joystick codes the lower half.
    const float base = joystickMode ? 128.0f : 0.0f;
    for (int32_t i = 0; i < BUTTON_ROWS; ++i) {
        const uint8_t c = joystickMode ? record->pad[i] : record->keys[i];
        // Key code 90 is column 10 of row 5, so its cell starts at (80, 40); joystick code 4
        // starts at (32, 128).
        const float left = (float)(c % 16) * 8;
        const float top = base + (float)(c / 16) * 8;
        g_draw->PutSprite(KEYCODE_SLOT, x, CAPTURE_ROW_Y + CAPTURE_ROW_STEP * i,
                          FRect{left, top, left + 8, top + 8});
    }
}
