// The colour page: background and frame colours in 33 steps, the text speed and the frame rate.
#include "app/app_shell.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/settings.h"

#include <cmath>
#include <cstdio>

namespace {

enum : int8_t { ROW_TEXT_SPEED = 6, ROW_FRAME_RATE = 7, ROW_BACK = 8, ROWS = 9 };
constexpr float ROW_Y[ROWS] = {54, 68, 82, 102, 116, 130, 150, 186, 210};

struct ColorScene {
    int8_t cursor = 0;
    int8_t repeat = 0;
    int32_t steps[7] = {}; // six colour steps and text speed - 1
    bool fast = true;      // 17 ms frames
    uint8_t frames = 0;
};
ColorScene g_color;

void Adjust(uint32_t held) {
    const int32_t d = (held & KEY_LEFT) ? -1 : 1;
    const int32_t row = g_color.cursor;
    if (row < 6) {
        const int32_t value = SceneColor_StepValue(g_color.steps[row] + d);
        if (row < 3) {
            g_bgColor[row] = (float)value / 255.0f;
        } else {
            g_frameColor[row - 3] = (uint8_t)value;
            Scene_SetFrameComponent(row - 3, (uint8_t)value);
        }
        Scene_Sound(SE_VALUE);
    } else if (row == ROW_TEXT_SPEED) {
        g_textSpeed = (g_textSpeed - 1 + d + 9) % 9 + 1;
        Scene_Sound(SE_DLG_SELECT);
    } else if (row == ROW_BACK) {
        ErrorInfo_Set("inv-color (%1.0f)", 0.0);
    }
}

} // namespace

int32_t SceneColor_ToStep(float value) {
    return (int32_t)std::lround(value / 8.0f); // half away from zero
}

int32_t SceneColor_StepValue(int32_t step) {
    if (step < 0) {
        return 0;
    }
    return step < 32 ? 8 * step : 248;
}

int32_t SceneColor_GetStep(int32_t row) {
    return row >= 0 && row < 7 ? g_color.steps[row] : 0;
}

void SceneColor_SyncSteps() {
    for (int32_t i = 0; i < 3; ++i) {
        g_color.steps[i] = SceneColor_ToStep(g_bgColor[i] * 255.0f);
        g_color.steps[3 + i] = SceneColor_ToStep((float)g_frameColor[i]);
    }
    g_color.steps[6] = g_textSpeed - 1;
    g_color.fast = g_frameInterval == 17;
}

void SceneColor_Init() {}

void SceneColor_Free() {}

void SceneColor_Enter(intptr_t) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
    }
    SceneColor_SyncSteps();
}

void SceneColor_Leave() {
    Scene_Sound(SE_DLG_CANCEL);
    g_color.cursor = 0;
    Settings_Save();
    Scene_Change(SCENE_OPTIONS, 1);
}

void SceneColor_Act() {
    Scene_ClearBack();
    SceneColor_SyncSteps();
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    if (trigger & KEY_UP) {
        g_color.cursor = (int8_t)((g_color.cursor + ROWS - 1) % ROWS);
        Scene_Sound(SE_DLG_SELECT);
    } else if (trigger & KEY_DOWN) {
        g_color.cursor = (int8_t)((g_color.cursor + 1) % ROWS);
        Scene_Sound(SE_DLG_SELECT);
    } else if (trigger & (KEY_LEFT | KEY_RIGHT)) {
        Adjust(trigger);
    } else if (held & (KEY_LEFT | KEY_RIGHT)) {
        if (++g_color.repeat >= 20) {
            g_color.repeat = 16;
            Adjust(held);
        }
    } else if (trigger & KEY_SWIM) {
        if (g_color.cursor == ROW_TEXT_SPEED) {
            Adjust(KEY_RIGHT);
        } else if (g_color.cursor == ROW_FRAME_RATE) {
            g_frameInterval = g_frameInterval == 17 ? 20 : 17;
            Scene_Sound(SE_DLG_OK);
        } else if (g_color.cursor == ROW_BACK) {
            SceneColor_Leave();
            return;
        }
    } else if (trigger & KEY_SHOT) {
        SceneColor_Leave();
        return;
    } else {
        g_color.repeat = 0;
    }
    SceneColor_SyncSteps();
    SceneColor_Draw();
}

void SceneColor_Draw() {
    ++g_color.frames;
    const bool blink = (g_color.frames & 0x08) != 0;
    const float x0 = (float)Scene_X0();
    Scene_PageTitle(x0, Scene_Word(16));
    if (!g_draw) {
        return;
    }
    g_draw->PutFrame(FRect{x0 + 16, 46, x0 + 292, 218});
    static const float GROUP_Y[4] = {48, 96, 144, 180};
    for (int32_t i = 0; i < 4; ++i) {
        Scene_Print(x0 + 24, GROUP_Y[i], Scene_OptionWord(50 + i));
    }
    Scene_Print(x0 + 192, 204, Scene_OptionWord(1));
    for (int32_t row = 0; row < 6; ++row) {
        const float left = 88 + 8.0f * (float)(row % 3);
        g_draw->PutSprite(7, x0 + 176, ROW_Y[row], FRect{left, 64, left + 8, 72});
        g_draw->PutSprite(7, x0 + 228, ROW_Y[row], FRect{0, 100, 64, 108});
        g_draw->PutSprite(7, x0 + 196 + 2.0f * (float)g_color.steps[row], ROW_Y[row],
                          FRect{100, 16, 104, 28});
        char number[8];
        std::snprintf(number, sizeof number, "%d", g_color.steps[row]);
        Scene_PrintRight(x0 + 286, ROW_Y[row] - 6, number);
    }
    Scene_Print(x0 + 172, 158, Scene_OptionWord(54));
    Scene_Print(x0 + 256, 158, Scene_OptionWord(55));
    for (int32_t i = 0; i < 9; ++i) {
        char digit[4];
        std::snprintf(digit, sizeof digit, "%d", i);
        Scene_Print(x0 + 172 + 12.0f * (float)i, 144, digit);
    }
    static const int32_t RATES[2] = {60, 50};
    for (int32_t i = 0; i < 2; ++i) {
        const float dx = 72.0f * (float)i;
        Scene_InUseMark(x0 + 176 + dx, 185, g_color.fast == (i == 0));
        char number[8];
        std::snprintf(number, sizeof number, "%d", RATES[i]);
        Scene_Print(x0 + 184 + dx, 180, number);
        g_draw->PutSprite(7, x0 + 205 + dx, 187, FRect{112, 64, 128, 72});
    }
    const int32_t row = g_color.cursor;
    if (row == ROW_BACK) {
        Scene_Cursor(x0 + 180, 210, blink);
    } else {
        Scene_Cursor(x0 + 164, ROW_Y[row], blink);
        if (row < 6) {
            Scene_LeftArrow(x0 + 190, ROW_Y[row], blink);
            Scene_RightArrow(x0 + 266, ROW_Y[row], blink);
        }
    }
    const float sx = x0 + 172 + 12.0f * (float)(g_textSpeed - 1);
    uint8_t r = 0, g = 0, b = 0;
    Scene_OptionSheetColour(110, &r, &g, &b);
    g_draw->PushRectColor(2, FRect{sx, 157, sx + 7, 158}, r, g, b, 255);
    const bool lit = row == ROW_TEXT_SPEED && (g_color.frames / 6) % 2 == 0;
    Scene_OptionSheetColour(lit ? 111 : 112, &r, &g, &b);
    g_draw->PushRectColor(2, FRect{sx - 1, 156, sx + 6, 157}, r, g, b, 255);
}
