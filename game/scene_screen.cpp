// The screen page: magnification, widescreen, full screen, pixel grid and "Mobile UI", each carried out by
// the main window from a window request.
#include "app/main_window.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/settings.h"

#include <cstdio>

namespace {

// The values are positions on the page and also serve as indexes: LABELS uses the row itself,
// flags uses the row minus 1, and the preview icon is the row plus 11. A new or moved row needs
// all of these adjusted.
enum : int8_t {
    ROW_SIZE = 0,
    ROW_WIDESCREEN = 1,
    ROW_FULL_SCREEN = 2,
    ROW_PIXEL_GRID = 3,
    ROW_MOBILE_UI = 4,
    ROW_BACK = 5,
    ROWS = 6,
};
constexpr int32_t CONFIRM_TOUCH_ROW = 4; // the Swim place

// State of the page. choice, picture and label describe the same selected size and change together
// through SetChoice. applied is the picture of the size in use, so comparing it with picture tells
// whether to draw the mark.
struct ScreenScene {
    int8_t cursor = 0;
    int8_t choice = 0;
    uint8_t picture = 8; // choice + 8
    int32_t label = 34;  // option word choice + 34
    uint8_t applied = 8;
    uint8_t flags[4] = {}; // widescreen, full screen, pixel grid off, Mobile UI
    // Distance the preview icon still has to slide in from the right, one unit per drawn frame.
    float slide = 0;
    uint8_t frames = 0;
};
ScreenScene g_screen;

// A choice of 0 to 3 stands for magnification 1 to 4. Choice 2 gives picture 10 and option word
// 36.
void SetChoice(int32_t choice) {
    g_screen.choice = (int8_t)choice;
    g_screen.picture = (uint8_t)(choice + 8);
    g_screen.label = choice + 34;
}

// Lifts the touch that confirmed, in both tables.
void ReleaseConfirmTouch() {
    if (!g_pointerList) {
        return;
    }
    // The virtual touch is looked up in the normal and the rotated table, and each one found is
    // released at its own position.
    for (bool rotated : {false, true}) {
        if (const VirtualTouch* t = PointerList_GetVirtualTouch(rotated, CONFIRM_TOUCH_ROW)) {
            g_pointerList->Release(t->x, t->y);
        }
    }
}

// Carries out Swim on any row but the last. The window work is only requested here through
// g_windowRequest. The touch is then released and the sound played, even if nothing had to change.
void Confirm() {
    switch (g_screen.cursor) {
    case ROW_SIZE:
        // Choosing the size already in use makes no request. Another size also clears full screen
        // before the window is asked to change.
        if (g_screen.choice + 1 != g_magnification) {
            g_fullScreen = 0;
            g_magnification = (int8_t)(g_screen.choice + 1);
            g_screen.applied = g_screen.picture;
            g_windowRequest = WINDOW_REQUEST_MAGNIFICATION;
        }
        break;
    case ROW_WIDESCREEN:
        g_windowRequest = WINDOW_REQUEST_WIDESCREEN;
        break;
    case ROW_FULL_SCREEN:
        // Full screen and widescreen do not stay on together: the widths go back to 320 and the
        // widescreen flag is cleared before the request.
        if (g_widescreen) {
            for (int32_t& w : g_screenWidths) {
                w = 320;
            }
            g_widescreen = 0;
        }
        g_windowRequest = WINDOW_REQUEST_FULL_SCREEN;
        break;
    case ROW_PIXEL_GRID:
        g_windowRequest = WINDOW_REQUEST_PIXEL_GRID;
        break;
    case ROW_MOBILE_UI:
        g_windowRequest = WINDOW_REQUEST_MOBILE_UI;
        break;
    default:
        break;
    }
    ReleaseConfirmTouch();
    Scene_Sound(SE_DLG_OK);
}

} // namespace

void SceneScreen_Init() {}

void SceneScreen_Free() {}

void SceneScreen_Enter(intptr_t) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
    }
    g_screen.slide = 10;
    // A magnification outside 1 to 4 is shown as 1, which keeps choice within the four pictures
    // and labels.
    const int32_t m = g_magnification >= 1 && g_magnification <= 4 ? g_magnification : 1;
    SetChoice(m - 1);
    g_screen.applied = g_screen.picture;
}

void SceneScreen_Leave() {
    Scene_Sound(SE_DLG_CANCEL);
    // The cursor returns to the first row for the next visit. SetChoice(0) resets only what the
    // page shows, not g_magnification, and SceneScreen_Enter derives the choice from that again.
    g_screen.cursor = 0;
    SetChoice(0);
    Settings_Save();
    Scene_Change(SCENE_OPTIONS, 1);
}

int32_t SceneScreen_GetChoice() {
    return g_screen.choice;
}

void SceneScreen_SyncStates() {
    g_screen.flags[0] = g_widescreen ? 1 : 0;
    g_screen.flags[1] = g_fullScreen ? 1 : 0;
    // This flag is inverted: the mark of the pixel grid row means that the grid is off.
    g_screen.flags[2] = g_pixelGrid ? 0 : 1;
    g_screen.flags[3] = g_mobileUi ? 1 : 0;
}

void SceneScreen_Act() {
    Scene_ClearBack();
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (trigger & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT)) {
        Scene_Sound(SE_DLG_SELECT);
        // A new slide starts only when the last one has finished, so quick key presses do not keep
        // throwing the icon back.
        if (g_screen.slide == 0) {
            g_screen.slide = 10;
        }
    }
    if (trigger & KEY_DOWN) {
        g_screen.cursor = (int8_t)((g_screen.cursor + 1) % ROWS);
    } else if (trigger & KEY_UP) {
        // ROWS is added before the remainder, because -1 % 6 would be -1 in C++. From row 0 the
        // result is 5, the back row.
        g_screen.cursor = (int8_t)((g_screen.cursor + ROWS - 1) % ROWS);
    } else if (trigger & (KEY_LEFT | KEY_RIGHT)) {
        if (g_screen.cursor == ROW_SIZE) {
            // Adding 3 modulo 4 is one step back: choice 0 goes to 3, and choice 3 goes to 2.
            // Right adds 1, so 3 goes to 0.
            SetChoice((g_screen.choice + ((trigger & KEY_LEFT) ? 3 : 1)) % 4);
        }
    } else if (trigger & KEY_SWIM) {
        if (g_screen.cursor == ROW_BACK) {
            SceneScreen_Leave();
            return;
        }
        Confirm();
    } else if (trigger & KEY_SHOT) {
        SceneScreen_Leave();
        return;
    }
    // The flags are copied from the globals every frame, so the marks follow a change whenever it
    // is carried out.
    SceneScreen_SyncStates();
    SceneScreen_Draw();
}

void SceneScreen_Draw() {
    if (g_screen.slide > 0) {
        // The slide takes whole steps from 10 and so reaches exactly 0, which the comparison in
        // SceneScreen_Act relies on. The first drawn offset is 9.
        g_screen.slide -= 1;
    }
    ++g_screen.frames;
    const bool blink = (g_screen.frames & 0x08) != 0;
    const float x0 = (float)Scene_X0();
    Scene_PageTitle(x0, Scene_Word(13));
    Scene_Cursor(x0 + 36, 81 + 20.0f * (float)g_screen.cursor, blink);
    static const int32_t LABELS[ROWS] = {29, 30, 31, 32, 33, 1};
    float labelEnd = 0;
    for (int32_t row = 0; row < ROWS; ++row) {
        const float y = 75 + 20.0f * (float)row;
        const char* label = Scene_OptionWord(LABELS[row]);
        Scene_Print(x0 + 48, y, label);
        if (row == ROW_SIZE && g_draw && label) {
            // The size value is printed right after its label, whose width depends on the loaded
            // words. labelEnd keeps the end of the value for the right arrow.
            const float x = x0 + 48 + (float)g_draw->GetTextWidth(label);
            const char* value = Scene_OptionWord(g_screen.label);
            char text[WORD_ENTRY_MAX + 4];
            std::snprintf(text, sizeof text, ":  %s", value ? value : "");
            Scene_Print(x, y, text);
            labelEnd = x + (float)g_draw->GetTextWidth(text);
        }
    }
    // The back row has no preview. Returning here also keeps its index 5 away from the flags,
    // which cover rows 1 to 4.
    if (g_screen.cursor == ROW_BACK || !g_draw) {
        return;
    }
    const float y = 75 + 20.0f * (float)g_screen.cursor;
    g_draw->PutFrame(FRect{x0 + 220, y - 22, x0 + 280, y + 38});
    if (g_screen.cursor == ROW_SIZE) {
        Scene_LeftArrow(x0 + 48 - 6, y + 6, blink);
        Scene_RightArrow(labelEnd + 6, y + 6, blink);
        // Sizes use icons 8 to 11; the other rows follow with 12 to 15.
        g_draw->PutOptionIcon(g_screen.picture, x0 + 250 + g_screen.slide, y + 8);
        Scene_InUseMark(x0 + 272, y + 30, g_screen.picture == g_screen.applied);
    } else {
        g_draw->PutOptionIcon(g_screen.cursor + 11, x0 + 250 + g_screen.slide, y + 8);
        Scene_InUseMark(x0 + 272, y + 30, g_screen.flags[g_screen.cursor - 1] != 0);
    }
}
