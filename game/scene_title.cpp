// The title: picture, version, the menu (new game, load, options, test start) and the opening tune.
#include "app/main_window.h"
#include "app/version.h"
#include "app/win_input.h"
#include "engine/camera.h"
#include "engine/fade.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/list_menu.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"
#include "units/mpc.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t VERSION_TEXT_BYTES = 20; // 19 characters and the terminator
constexpr int32_t KEY_SHIFT = 0x10;
constexpr int32_t TITLE_SLOT = 1;
// Has to agree with the keys of the list loaded from "title"; SceneTitle_Act switches on them.
enum : int32_t { KEY_NEW_GAME = 0, KEY_LOAD = 1, KEY_OPTIONS = 2, KEY_TEST_START = 3 };

std::unique_ptr<ListMenu> g_titleMenu;
char g_versionText[VERSION_TEXT_BYTES] = {};

// Lifts every touch at the centres of the virtual buttons, in both layouts.
void ReleaseTouches() {
    if (!g_pointerList) {
        return;
    }
    g_pointerList->ReleaseVirtualTouches();
    for (bool rotated : {false, true}) {
        for (int32_t row = 0; row < VIRTUAL_TOUCH_ROWS; ++row) {
            // A row may have no entry in one of the layouts; the null pointer is then skipped.
            if (const VirtualTouch* t = PointerList_GetVirtualTouch(rotated, row)) {
                g_pointerList->Release(t->x, t->y);
            }
        }
    }
}

} // namespace

// Points into a static buffer that SceneTitle_Init fills, so the pointer stays valid and must not
// be freed.
const char* SceneTitle_VersionText() {
    return g_versionText;
}

// Null before SceneTitle_Init and after SceneTitle_Free; the menu stays owned here.
const ListMenu* SceneTitle_GetMenu() {
    return g_titleMenu.get();
}

void SceneTitle_Init() {
    Version_FormatText(g_versionText, sizeof g_versionText);
    SceneTitle_Free();
    g_titleMenu = std::make_unique<ListMenu>();
    g_titleMenu->LoadFile("title", false);
}

void SceneTitle_Free() {
    g_titleMenu.reset();
}

// The title can be entered out of a running game, for example from the system menu, so whatever
// the game left active is stopped here first: fade, event, camera shake and looping sounds. Each
// owner may be absent and is tested on its own.
void SceneTitle_Enter(intptr_t) {
    Mpc_ResetStats();
    if (g_fade) {
        g_fade->Stop();
    }
    if (g_eveReader) {
        g_eveReader->End();
    }
    if (g_camera) {
        g_camera->SetShake(0);
    }
    if (g_draw) {
        g_draw->ReloadChangedSlots();
    }
    if (g_seBank) {
        g_seBank->StopAllLoops();
    }
    if (g_eveReader) {
        // Keeps a position code set by an earlier event from outlasting the return to the title.
        g_eveReader->SetPositionCode(EVE_POSITION_DEFAULT);
    }
    ReleaseTouches();
    // sizeof covers all the flags only while g_toggleFlags is declared as an array; for a pointer
    // it would give the pointer's size.
    std::memset(g_toggleFlags, 0, sizeof g_toggleFlags);
    int32_t used = 0;
    for (int32_t slot = 0; slot < PROF_SLOT_COUNT; ++slot) {
        ProfThumb thumb;
        // The thumb is thrown away; only the success of the read counts. One readable slot makes
        // used 1 and starts the cursor on "load", none leaves it on "new game".
        used += Prof_ReadSummary(slot, &thumb) ? 1 : 0;
    }
    if (g_titleMenu) {
        g_titleMenu->SetCursor(used > 0 ? KEY_LOAD : KEY_NEW_GAME);
    }
    if (g_bgmPlayer) {
        // The sequencer stops before the opening starts, so that the two do not sound together.
        g_bgmPlayer->Stop();
    }
    if (g_tunePlayer) {
        g_tunePlayer->Play("opening", 1);
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_CHOICE);
    }
}

// Draws the page first and handles the choice last. The menu is updated before its key is read, so
// a choice goes by this frame's cursor.
void SceneTitle_Act() {
    Scene_ClearBack();
    // The picture's cut-out follows from x0: 0 gives columns 80 to 400, 80 gives columns 0 to 480.
    const float x0 = (float)Scene_X0();
    // If the texture can't be loaded only the picture is left out; texts and menu work on.
    if (g_draw && g_draw->LoadTexture(TITLE_SLOT, TITLE_SLOT, "img", "title", false)) {
        g_draw->SetOffset(TITLE_SLOT, 0, 0);
        // The middle 320 columns of the picture, or all 480 in widescreen.
        g_draw->PutSprite(TITLE_SLOT, (float)(g_screenWidths[2] / 2), 120, FRect{80 - x0, 0, x0 + 400, 240});
    }
    if (g_draw) {
        const char* name = Scene_SystemWord(2);
        char line[128];
        // A null name must not reach %s, so it becomes an empty text. A line longer than 127
        // characters is cut, losing its end first.
        std::snprintf(line, sizeof line, "%s %s", name ? name : "", g_versionText);
        Scene_Print(x0 + 124, 64, line);
    }
    Scene_Print(x0 + 64, 192, Scene_SystemWord(4));
    Scene_Print(x0 + 64, 208, Scene_SystemWord(5));
    if (g_titleMenu) {
        if (g_titleMenu->Update(g_touchPad)) {
            Scene_Sound(SE_DLG_SELECT);
        }
        g_titleMenu->Draw(x0 + 126, 96);
    }
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    // Tests the held keys, not the trigger, so the sheet stays for as long as the key is down;
    // being drawn last, it lies over the page.
    if ((held & KEY_SHOT) && g_draw) {
        g_draw->PutSprite(5, 240, 120, FRect{0, 0, 256, 256}); // the font sheet
    }
    if (!(trigger & KEY_SWIM) || !g_titleMenu) {
        return;
    }
    switch (g_titleMenu->SelectedKey()) {
    case KEY_NEW_GAME:
        Scene_Sound(SE_DLG_OK);
        Mpc_ResetStats();
        // New game and load open the same scene; the parameter, 0 or 1, is what tells them apart.
        Scene_Change(SCENE_PROFILE, 0);
        break;
    case KEY_LOAD:
        Scene_Sound(SE_DLG_OK);
        Mpc_ResetStats();
        Scene_Change(SCENE_PROFILE, 1);
        break;
    case KEY_OPTIONS:
        Scene_Sound(SE_DLG_OK);
        Mpc_ResetStats();
        Scene_Change(SCENE_OPTIONS, 1);
        break;
    case KEY_TEST_START:
        // Without Shift the entry only gives the error sound. With it, the profile is prepared
        // before the change to the field is requested.
        if (WinInput_IsKeyDown(KEY_SHIFT)) {
            Scene_Sound(SE_DLG_OK);
            Mpc_ResetStats();
            Prof_TestStart();
            Scene_Change(SCENE_FIELD, 0);
        } else {
            Scene_Sound(SE_DLG_ERROR);
        }
        break;
    default:
        break;
    }
}
