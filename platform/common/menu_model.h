// The in-memory menu tree behind PlatMenu, shared by both back ends.
#pragma once

#include "platform/plat_window.h"

#include <memory>
#include <string>
#include <vector>

struct PlatMenuEntry {
    PlatMenuKind kind = PLAT_MENU_ITEM; // PLAT_MENU_ITEM, PLAT_MENU_SEPARATOR or PLAT_MENU_POPUP
    int id = 0;
    std::string text;
    bool checked = false;
    bool enabled = true;
    std::unique_ptr<PlatMenu> subMenu; // PLAT_MENU_POPUP only
};

struct PlatMenu {
    std::vector<PlatMenuEntry> entries;
};

std::unique_ptr<PlatMenu> MenuModel_CreateSystemMenu();
// The entry with that id in the menu or its sub-menus, or null.
PlatMenuEntry* MenuModel_Find(PlatMenu* menu, int id);
// An enabled command entry with that id exists.
bool MenuModel_IsSelectable(PlatMenu* menu, int id);
