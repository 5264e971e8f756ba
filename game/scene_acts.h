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

// Scenes not built yet: the option scenes show their title and go back (scene_empty.cpp).
void SceneEmpty_Enter(int32_t id, intptr_t param);
void SceneEmpty_Act(int32_t id);
