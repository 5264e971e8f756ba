/*
 * Runs one scene at a time, chosen by the id in g_scene. A scene change calls the new scene's
 * enter at once and then stores the id, which later frames use to pick the act. Each frame goes to
 * the system menu if it is open, or opens it, or runs the scene's act followed by the status bar,
 * fade and event reader. The menu swaps the pad's button mask while it is open and puts the
 * scene's mask back when it simply closes.
 */
#include "game/scene.h"

#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/status_bar.h"

int32_t g_scene = SCENE_NONE;
int32_t g_sceneMain = SCENE_NONE;
intptr_t g_sceneMainParam = 0;
uint8_t g_sysMenuOpen = 0;
uint8_t g_sysMenuRequest = 0;
uint8_t g_sysMenuLock = 0;
uint32_t g_sysMenuSavedMask = 0;

namespace {

SceneTestAct g_testAct = nullptr;
bool g_testNoEnters = false;

void EnterScene(int32_t id, intptr_t param) {
    switch (id) {
    case SCENE_MAP:
        SceneMap_Enter(param);
        break;
    case SCENE_TITLE:
        SceneTitle_Enter(param);
        break;
    case SCENE_FIELD:
        SceneField_Enter(param);
        break;
    case SCENE_ITEM:
        SceneItem_Enter(param);
        break;
    case SCENE_RETRY:
        SceneRetry_Enter(param);
        break;
    case SCENE_DEBUG:
        SceneDebug_Enter(param);
        break;
    case SCENE_PROFILE:
        // Narrowed to 32 bits, so this scene takes a number and never a pointer as its parameter.
        SceneProfile_Enter((int32_t)param);
        break;
    case SCENE_OPTIONS:
        SceneOptions_Enter(param);
        break;
    case SCENE_SHOP:
        SceneShop_Enter(param);
        break;
    case SCENE_VOLUME:
        SceneVolume_Enter(param);
        break;
    case SCENE_SCREEN:
        SceneScreen_Enter(param);
        break;
    case SCENE_COLOR:
        SceneColor_Enter(param);
        break;
    case SCENE_BUTTONS:
        SceneButtons_Enter(param);
        break;
    case SCENE_LANGUAGE:
        SceneLanguage_Enter(param);
        break;
    case SCENE_SOUNDTEST:
        SceneSouTest_Enter(param);
        break;
    default:
        break; // stored, but no scene to enter
    }
}

// False only for id 0: the game ends.
bool ActScene(int32_t id, uint8_t rotated) {
    switch (id) {
    case SCENE_NONE:
        return false;
    case SCENE_MAP:
        SceneMap_Act();
        break;
    case SCENE_TITLE:
        SceneTitle_Act();
        break;
    case SCENE_FIELD:
        SceneField_Act();
        break;
    case SCENE_ITEM:
        SceneItem_Act();
        break;
    case SCENE_RETRY:
        SceneRetry_Act();
        break;
    case SCENE_DEBUG:
        SceneDebug_Act();
        break;
    case SCENE_PROFILE:
        SceneProfile_Act();
        break;
    case SCENE_OPTIONS:
        SceneOptions_Act();
        break;
    case SCENE_SHOP:
        SceneShop_Act();
        break;
    case SCENE_VOLUME:
        SceneVolume_Act();
        break;
    case SCENE_SCREEN:
        SceneScreen_Act();
        break;
    case SCENE_COLOR:
        SceneColor_Act();
        break;
    case SCENE_BUTTONS:
        SceneButtons_Act(rotated);
        break;
    case SCENE_LANGUAGE:
        SceneLanguage_Act();
        break;
    case SCENE_SOUNDTEST:
        SceneSouTest_Act();
        break;
    default:
        break; // no act outside 1 to 15
    }
    // An unknown id keeps the game running with no scene acting; the menu, fade and status bar
    // still work.
    return true;
}

} // namespace

bool Scene_Change(int32_t id, intptr_t param) {
    if (!g_testNoEnters) {
        // Because the id is stored afterwards, a Scene_Change called from inside an enter would be
        // overwritten by this outer call. The enter also still sees the previous main scene.
        EnterScene(id, param); // g_scene still names the scene being left
    }
    // Going from the field (3) to the options (9) and on to the volume page (10) leaves
    // g_sceneMain at 3 with its parameter, so the scene beneath the options stays known.
    if (id < SCENE_OPTIONS) {
        g_sceneMain = id;
        g_sceneMainParam = param;
    }
    g_scene = id;
    return true;
}

bool Scene_Act(uint8_t rotated) {
    if (g_sysMenuOpen) {
        bool backToTitle = false, quit = false;
        // While the menu is open nothing below this block runs, so the scene, status bar and fade
        // stand still. The two flags matter only once it returns false, and quit is tested first.
        if (SysMenu_Act(&backToTitle, &quit)) {
            return true;
        }
        if (quit) {
            return false;
        }
        if (backToTitle) {
            if (g_errorInfo) {
                g_errorInfo->Reset();
            }
            g_sysMenuOpen = 0; // the title has set its own buttons
            return true;
        }
        // Plain close: without this the scene would keep the menu's mask, and the field would lack
        // Left, Right and Item.
        if (g_touchPad) {
            g_touchPad->SetEnabledButtons(g_sysMenuSavedMask);
        }
        g_sysMenuOpen = 0;
        return true;
    }
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    // The lock holds back only the button; a request opens the menu even while locked. A request
    // made with the menu already open waits here until it has closed.
    if (((trigger & KEY_MENU) && !g_sysMenuLock) || g_sysMenuRequest) {
        if (g_touchPad) {
            // The mask must be saved before it is replaced, or closing would restore the menu's
            // own buttons.
            g_sysMenuSavedMask = g_touchPad->GetEnabledButtons();
            g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
        }
        SysMenu_Enter(0);
        // Left set, the request would open the menu again right after it closes.
        g_sysMenuRequest = 0;
        g_sysMenuOpen = 1;
        return true; // the scene does not act in this frame
    }
    if (g_testAct) {
        // A false result from the test act ends the game just as a scene's would.
        if (!g_testAct(rotated)) {
            return false;
        }
    } else if (!ActScene(g_scene, rotated)) {
        return false;
    }
    if (g_statusBar) {
        g_statusBar->Update();
    }
    // Updated before it is drawn, so the picture shows this frame's step. The event reader draws
    // after the fade.
    if (g_fade) {
        g_fade->Update();
        g_fade->Draw();
    }
    if (g_eveReader) {
        g_eveReader->Draw();
    }
    return true;
}

void Scene_InitAll() {
    // map and retry have nothing to make
    SceneTitle_Init();
    SceneField_Init();
    SceneItem_Init();
    SceneDebug_Init();
    SceneShop_Init();
    SceneProfile_Init();
    SysMenu_Init();
    SceneOptions_Init();
    SceneVolume_Init();
    SceneScreen_Init();
    SceneColor_Init();
    SceneLanguage_Init();
    SceneButtons_Init();
    SceneSouTest_Init();
}

// Frees in the order of Scene_InitAll, not in reverse, so a scene's free cannot count on earlier
// scenes still being there. A new scene with an init needs its line in both lists and a case in
// both switches.
void Scene_FreeAll() {
    SceneTitle_Free();
    SceneField_Free();
    SceneItem_Free();
    SceneDebug_Free();
    SceneShop_Free();
    SceneProfile_Free();
    SysMenu_Free();
    SceneOptions_Free();
    SceneVolume_Free();
    SceneScreen_Free();
    SceneColor_Free();
    SceneLanguage_Free();
    SceneButtons_Free();
    SceneSouTest_Free();
}

int32_t Scene_GetMainScene() {
    return g_sceneMain;
}

intptr_t Scene_GetMainParam() {
    return g_sceneMainParam;
}

void Scene_RequestSysMenu() {
    g_sysMenuRequest = 1;
}

void Scene_SetSysMenuLock(bool on) {
    g_sysMenuLock = on ? 1 : 0;
}

uint32_t Scene_FieldButtons() {
    // With no flag object the flag counts as clear and the Map button stays enabled.
    const bool noMap = g_gameFlags && g_gameFlags->Test(GAME_FLAG_NO_MAP);
    return noMap ? SCENE_BUTTONS_FIELD : SCENE_BUTTONS_FIELD_MAP;
}

// The saved mask is left as it is; the next opening with a pad present overwrites it.
void Scene_ResetSysMenu() {
    g_sysMenuOpen = 0;
    g_sysMenuRequest = 0;
    g_sysMenuLock = 0;
}

void Scene_SetTestAct(SceneTestAct act) {
    g_testAct = act;
}

void Scene_SetTestEnters(bool on) {
    // Stored inverted, so enters run by default until a check switches them off. Acts are not
    // affected.
    g_testNoEnters = !on;
}
