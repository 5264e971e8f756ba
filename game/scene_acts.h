// The act, init, free and enter of every scene, which the scene machine dispatches by scene id.
#pragma once

#include "game/scene_profile.h"

#include <cstdint>

class ListMenu;

// Area map (scene_map.cpp).
void SceneMap_Enter(intptr_t ignored);
void SceneMap_Act();

// Title (scene_title.cpp).
void SceneTitle_Init();
void SceneTitle_Free();
void SceneTitle_Enter(intptr_t ignored);
void SceneTitle_Act();
// The version text after the title's word: at most 19 characters.
const char* SceneTitle_VersionText();
const ListMenu* SceneTitle_GetMenu();

// Field (scene_field.cpp).
extern uint8_t g_fieldPaused;
void SceneField_Init();
void SceneField_Free();
void SceneField_Enter(intptr_t ignored);
void SceneField_Act();

// Item screen (scene_item.cpp).
void SceneItem_Init();
void SceneItem_Free();
void SceneItem_Enter(intptr_t ignored);
void SceneItem_Act();
// 0 browsing, 1 who takes the equipment, 2 an item's event runs.
int32_t SceneItem_GetState();

// Retry (scene_retry.cpp).
void SceneRetry_Enter(intptr_t ignored);
void SceneRetry_Act();

// Debug menu (scene_debug.cpp).
void SceneDebug_Init();
void SceneDebug_Free();
void SceneDebug_Enter(intptr_t ignored);
void SceneDebug_Act();

// Options (scene_options.cpp).
void SceneOptions_Init();
void SceneOptions_Free();
void SceneOptions_Enter(intptr_t fromTitle);
void SceneOptions_Act();
void SceneOptions_Draw();

// The system menu's list and its yes/no question.
const ListMenu* SysMenu_GetMenu();
const ListMenu* SysMenu_GetYesNo();

// Shop (scene_shop.cpp). The parameter is the shop's name.
enum : int32_t {
    SHOP_OPENS = 0,
    SHOP_NO_MONEY = 1,
    SHOP_FULL = 2,
    SHOP_BUY_CONFIRM = 3,
    SHOP_EXIST = 4,
    SHOP_CANCEL = 5,
    SHOP_SELL_OPENS = 6,
    SHOP_CANNOT_SELL = 7,
    SHOP_SELL_PRICE = 8,
    SHOP_SELL_FREE = 9,
    SHOP_MARKED = 10,
    SHOP_LAST_WEAPON = 11,
    SHOP_SECTION_COUNT = 12,
};
extern const char* const g_shopSections[SHOP_SECTION_COUNT];
void SceneShop_Init();
void SceneShop_Free();
void SceneShop_Enter(intptr_t name);
void SceneShop_Act();
// 0 entrance, 1 buy list, 2 buy question, 3 sell list, 4 sell question.
int32_t SceneShop_GetState();
// 60 % of the price, rounded down.
int32_t Shop_SalePrice(int32_t price);

// Volume page (scene_volume.cpp).
void SceneVolume_Init();
void SceneVolume_Free();
void SceneVolume_Enter(intptr_t ignored);
void SceneVolume_Act();
void SceneVolume_Leave();
void SceneVolume_Draw();
// Switch the tune player or the sequencer off (stopping it) or on (resuming what it plays).
void SceneVolume_ToggleTune();
void SceneVolume_ToggleSeq();
int32_t SceneVolume_GetCursor();

// Screen page (scene_screen.cpp).
void SceneScreen_Init();
void SceneScreen_Free();
void SceneScreen_Enter(intptr_t ignored);
void SceneScreen_Act();
void SceneScreen_Leave();
void SceneScreen_Draw();
void SceneScreen_SyncStates();
int32_t SceneScreen_GetChoice();

// Colour page (scene_color.cpp).
void SceneColor_Init();
void SceneColor_Free();
void SceneColor_Enter(intptr_t ignored);
void SceneColor_Act();
void SceneColor_Leave();
void SceneColor_Draw();
void SceneColor_SyncSteps();
// A component value (0 to 255) as its step: value / 8, rounded half away from zero.
int32_t SceneColor_ToStep(float value);
// A step's value: 0 below 0, 8 x step up to 31, 248 from 32 on.
int32_t SceneColor_StepValue(int32_t step);
// Rows 0 to 5: the colour steps; 6: text speed - 1.
int32_t SceneColor_GetStep(int32_t row);

// Language page (scene_language.cpp).
constexpr int32_t LANGUAGE_ROWS = 2048;
constexpr int32_t LANGUAGE_FOLDER_SIZE = 16;
void SceneLanguage_Init();
void SceneLanguage_Free();
void SceneLanguage_Enter(intptr_t ignored);
void SceneLanguage_Act();
void SceneLanguage_Leave();
// Reads "languages.txt"; true when read to its end with at least one language.
bool SceneLanguage_LoadList();
void SceneLanguage_DrawList();
void SceneLanguage_DrawConfirm();
int32_t SceneLanguage_GetCount();
const char* SceneLanguage_GetFolder(int32_t row);
const char* SceneLanguage_GetItem(int32_t row);
// 0 list, 1 confirmation.
int32_t SceneLanguage_GetMode();

// Buttons page (scene_buttons.cpp).
void SceneButtons_Init();
void SceneButtons_Free();
void SceneButtons_Enter(intptr_t ignored);
void SceneButtons_Act(uint8_t rotated);
void SceneButtons_Leave();
void SceneButtons_SetOptionLabel(int32_t row, int32_t value);
bool SceneButtons_IsApplied(int32_t row);
void SceneButtons_Draw();
void SceneButtons_Capture();
bool SceneButtons_IsCapturing();
bool SceneButtons_IsJoystickMode();
int32_t SceneButtons_GetCursor();

// Sound test (scene_soundtest.cpp).
struct PlatWindow;
constexpr int32_t PLAYLIST_ROWS = 2048;
void SceneSouTest_Init();
void SceneSouTest_Free();
void SceneSouTest_Enter(intptr_t ignored);
void SceneSouTest_Act();
void SceneSouTest_Leave();
// Reads "!playlist.txt" of the language folder; true when read to its end with at least one entry.
bool SceneSouTest_LoadPlaylist();
// A music file dropped on the window while the sound test runs: copied into "bgm", played, deleted.
bool SceneSouTest_PlayDropped(PlatWindow* window, const char* path, const char* displayName,
                              const char* extension);
// 0 to 3: the selector in modes 1 and 2, the panel in 2 and 3.
int32_t SceneSouTest_GetMode();
int32_t SceneSouTest_GetPlaying();
float SceneSouTest_GetVolume();
int32_t SceneSouTest_GetCount();
const char* SceneSouTest_GetFile(int32_t row);
const char* SceneSouTest_GetExt(int32_t row);
const char* SceneSouTest_GetTitle(int32_t row);
const char* SceneSouTest_GetDropName();
// The panel's numbers of the last frame.
void SceneSouTest_GetShown(int32_t* beat, int32_t* tempo, int32_t* measure);
