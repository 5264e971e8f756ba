// The buttons page: the nine bound keys or joystick inputs captured into "buttons.bin", the touch pad's
// style and layout with their previews, and the way back.
#include "app/win_input.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "game/buttons.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/settings.h"

#include <cstdio>

namespace {

enum : int8_t { ROW_CAPTURE = 0, ROW_STYLE = 1, ROW_LAYOUT = 2, ROW_BACK = 3, ROWS = 4 };
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int32_t DONE_FRAMES = 60;

struct OptionRow {
    uint8_t picture = 0;
    const char* label = nullptr;
};

struct ButtonsScene {
    int8_t cursor = 0;
    int8_t shown = 0;
    int32_t cooldown = 0;
    float slide = 0;
    uint8_t frames = 0;
    OptionRow rows[2]; // style, layout
    uint8_t applied[2] = {};
    bool capturing = false;
    bool joystick = false;
    uint8_t done = 0;
    ButtonsRecord record{};
};
ButtonsScene g_btn;

// The row's option value from its picture.
int32_t RowValue(int32_t row) {
    if (row == ROW_STYLE) {
        return g_btn.rows[0].picture - 1;
    }
    if (row == ROW_LAYOUT) {
        return g_btn.rows[1].picture - 5;
    }
    return 0;
}

void EndCapture() {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
    }
    Scene_SetSysMenuLock(false);
    g_btn.capturing = false;
}

void StartCapture() {
    g_btn.cooldown = 4;
    KeyCapture_ResetCount();
    if (!Buttons_Read(&g_btn.record)) {
        Buttons_Defaults(&g_btn.record);
    }
    g_btn.done = 0;
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(0);
    }
    Scene_SetSysMenuLock(true);
    g_btn.capturing = true;
}

// False when the scene was left.
bool Browse(uint32_t trigger, uint32_t held, bool rotated) {
    if (trigger & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT)) {
        Scene_Sound(SE_DLG_SELECT);
        if (g_btn.slide == 0) {
            g_btn.slide = 10;
        }
        if (trigger & (KEY_DOWN | KEY_UP)) {
            g_btn.cursor = (int8_t)((g_btn.cursor + ((trigger & KEY_DOWN) ? 1 : ROWS - 1)) % ROWS);
            g_btn.shown = (int8_t)RowValue(g_btn.cursor);
        } else {
            const int32_t d = (trigger & KEY_LEFT) ? -1 : 1;
            if (g_btn.cursor == ROW_STYLE || g_btn.cursor == ROW_LAYOUT) {
                const int32_t n = g_btn.cursor == ROW_STYLE ? 4 : 3;
                g_btn.shown = (int8_t)((g_btn.shown + d + n) % n);
                SceneButtons_SetOptionLabel(g_btn.cursor, g_btn.shown);
            } else {
                g_btn.shown = (int8_t)(g_btn.shown + d);
            }
        }
        return true;
    }
    if (trigger & KEY_SWIM) {
        switch (g_btn.cursor) {
        case ROW_CAPTURE:
            StartCapture();
            break;
        case ROW_STYLE:
            g_btn.cooldown = 30;
            if (g_touchPad) {
                g_touchPad->SetStyle(g_btn.shown, rotated);
            }
            g_btn.applied[0] = g_btn.rows[0].picture;
            break;
        case ROW_LAYOUT:
            g_btn.cooldown = 30;
            if (g_touchPad) {
                g_touchPad->SetLayout(g_btn.shown, rotated);
            }
            g_btn.applied[1] = g_btn.rows[1].picture;
            break;
        default:
            SceneButtons_Leave();
            return false;
        }
        Scene_Sound(SE_DLG_OK);
        return true;
    }
    if ((held & KEY_SHOT) && g_btn.cooldown == 0) {
        SceneButtons_Leave();
        return false;
    }
    return true;
}

} // namespace

void SceneButtons_Init() {}

void SceneButtons_Free() {}

void SceneButtons_SetOptionLabel(int32_t row, int32_t value) {
    if (row == ROW_STYLE) {
        g_btn.rows[0].label = Scene_OptionWord(21 + value);
        g_btn.rows[0].picture = (uint8_t)(value + 1);
    } else if (row == ROW_LAYOUT) {
        g_btn.rows[1].label = Scene_OptionWord(25 + value);
        g_btn.rows[1].picture = (uint8_t)(value + 5);
    }
}

bool SceneButtons_IsApplied(int32_t row) {
    if (row == ROW_STYLE || row == ROW_LAYOUT) {
        return g_btn.rows[row - 1].picture == g_btn.applied[row - 1];
    }
    return false;
}

bool SceneButtons_IsCapturing() {
    return g_btn.capturing;
}

bool SceneButtons_IsJoystickMode() {
    return g_btn.joystick;
}

int32_t SceneButtons_GetCursor() {
    return g_btn.cursor;
}

void SceneButtons_Enter(intptr_t) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
        SceneButtons_SetOptionLabel(ROW_STYLE, g_touchPad->GetStyle());
        SceneButtons_SetOptionLabel(ROW_LAYOUT, g_touchPad->GetLayout());
    } else {
        SceneButtons_SetOptionLabel(ROW_STYLE, 0);
        SceneButtons_SetOptionLabel(ROW_LAYOUT, 0);
    }
    g_btn.applied[0] = g_btn.rows[0].picture;
    g_btn.applied[1] = g_btn.rows[1].picture;
    const bool idle = Buttons_KeyboardIdle();
    KeyCapture_ClearPadState();
    WinInput_Reset();
    // Joystick inputs only when a joystick answers; otherwise keys.
    g_btn.joystick = idle && KeyCapture_PadBaseline();
    g_btn.capturing = false;
}

void SceneButtons_Leave() {
    Scene_Sound(SE_DLG_CANCEL);
    g_btn.cursor = 0;
    g_btn.shown = 0;
    g_btn.cooldown = 0;
    Settings_Save();
    Scene_Change(SCENE_OPTIONS, 1);
}

void SceneButtons_Act(uint8_t rotated) {
    Scene_ClearBack();
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    if (g_btn.cooldown > 0) {
        --g_btn.cooldown;
    }
    if (!g_btn.capturing && !Browse(trigger, held, rotated != 0)) {
        return;
    }
    SceneButtons_Draw();
    if (g_btn.capturing) {
        SceneButtons_Capture();
    }
}

void SceneButtons_Capture() {
    if (g_btn.done != 0) {
        if (++g_btn.done > DONE_FRAMES) {
            Buttons_Load();
            EndCapture();
            return;
        }
    } else {
        WinInput_Update();
        const bool f1 = WinInput_IsKeyTriggered(VK_F1);
        const bool f2 = WinInput_IsKeyTriggered(VK_F2);
        if (f2) {
            Scene_Sound(SE_DLG_CANCEL);
            EndCapture();
            return;
        }
        --g_btn.cooldown;
        if (g_btn.cooldown <= 0 && !f1) {
            const bool ninth = g_btn.joystick ? KeyCapture_Pad(&g_btn.record) : KeyCapture_Key(&g_btn.record);
            if (ninth) {
                g_btn.done = 1;
                Buttons_Write(&g_btn.record);
            }
        }
    }
    if (!g_draw) {
        return;
    }
    const float off = (float)Scene_X0();
    g_draw->PutFrame(FRect{off + 200, 50, off + 304, 222});
    Scene_Print(off + 208, 52, Scene_OptionWord(7));
    Scene_Print(off + 208, 208, Scene_OptionWord(g_btn.done ? 20 : 19));
    float lastRight = off + 208;
    for (int32_t i = 0; i < BUTTON_ROWS; ++i) {
        const char* name = Scene_OptionWord(10 + i);
        Scene_Print(off + 208, 72 + 12.0f * (float)i, name);
        if (i == BUTTON_ROWS - 1) {
            lastRight = off + 208 + (float)g_draw->GetTextWidth(name ? name : "") - 15;
        }
    }
    const float lastY = 72 + 12.0f * (BUTTON_ROWS - 1);
    KeyCapture_Draw(FRect{off + 208, lastY, lastRight, lastY + 12}, &g_btn.record, g_btn.joystick);
}

void SceneButtons_Draw() {
    if (!g_btn.capturing) {
        ++g_btn.frames;
        if (g_btn.slide > 0) {
            g_btn.slide -= 1;
        }
    }
    const bool blink = (g_btn.frames & 0x08) != 0;
    const float off = (float)Scene_X0();
    Scene_PageTitle(off, Scene_Word(12));
    Scene_Cursor(off + 20, 94 + 20.0f * (float)g_btn.cursor, blink);
    static const int32_t LABELS[ROWS] = {7, 8, 9, 1};
    float nameLeft = 0, nameRight = 0;
    for (int32_t row = 0; row < ROWS; ++row) {
        const float y = 88 + 20.0f * (float)row;
        const char* label = Scene_OptionWord(LABELS[row]);
        Scene_Print(off + 32, y, label);
        if ((row == ROW_STYLE || row == ROW_LAYOUT) && g_draw) {
            const float x = off + 32 + (float)g_draw->GetTextWidth(label ? label : "");
            const char* name = g_btn.rows[row - 1].label;
            char text[WORD_ENTRY_MAX + 4];
            std::snprintf(text, sizeof text, ":  %s", name ? name : "");
            Scene_Print(x, y, text);
            if (row == g_btn.cursor) {
                nameLeft = x + (float)g_draw->GetTextWidth(":  ");
                nameRight = x + (float)g_draw->GetTextWidth(text);
            }
        }
    }
    if ((g_btn.cursor == ROW_STYLE || g_btn.cursor == ROW_LAYOUT) && g_draw) {
        const float y = 88 + 20.0f * (float)g_btn.cursor;
        Scene_LeftArrow(nameLeft - 6, y + 6, blink);
        Scene_RightArrow(nameRight + 6, y + 6, blink);
        g_draw->PutFrame(FRect{off + 220, y - 22, off + 280, y + 38});
        g_draw->PutOptionIcon(g_btn.rows[g_btn.cursor - 1].picture, off + 250 + g_btn.slide, y + 8);
        Scene_InUseMark(off + 272, y + 30, SceneButtons_IsApplied(g_btn.cursor));
    }
}
