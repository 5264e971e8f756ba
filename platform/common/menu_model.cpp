/*
 * Turns a flat list of item descriptions into a tree of PlatMenu objects and answers queries on
 * it. Each popup entry owns its sub-menu through a unique_ptr, so deleting the root or erasing an
 * entry frees everything beneath it. Calls taking a position look at one menu level, while calls
 * taking an id go through MenuModel_Find and search the sub-menus too.
 */
#include "platform/common/menu_model.h"

namespace {

// Reads entries up to the matching PLAT_MENU_END (or the end of the list).
void Build(PlatMenu* menu, const PlatMenuItemDesc* items, int count, int& pos) {
    // The shared pos lets a nested call consume its own entries and the caller resume after them.
    // The list item 1, popup, item 2, end, item 3 gives a top level of item 1, popup and item 3,
    // with item 2 inside the popup.
    while (pos < count) {
        const PlatMenuItemDesc& d = items[pos++];
        if (d.kind == PLAT_MENU_END) {
            return;
        }
        PlatMenuEntry e;
        e.kind = d.kind;
        // Separators and popups get -1 whatever id their description holds.
        e.id = d.kind == PLAT_MENU_ITEM ? d.id : -1;
        e.text = d.text ? d.text : "";
        if (d.kind == PLAT_MENU_POPUP) {
            e.subMenu = std::make_unique<PlatMenu>();
            Build(e.subMenu.get(), items, count, pos);
        }
        menu->entries.push_back(std::move(e));
    }
}

} // namespace

PlatMenu* Plat_CreateMenu(const PlatMenuItemDesc* items, int count) {
    if (!items || count < 0) {
        return nullptr;
    }
    auto* menu = new PlatMenu;
    int pos = 0;
    Build(menu, items, count, pos);
    return menu;
}

void Plat_DestroyMenu(PlatMenu* menu) {
    delete menu;
}

PlatMenu* Plat_GetSubMenu(PlatMenu* menu, int position) {
    if (!menu || position < 0 || position >= (int)menu->entries.size()) {
        return nullptr;
    }
    return menu->entries[(size_t)position].subMenu.get();
}

int Plat_GetMenuItemCount(PlatMenu* menu) {
    return menu ? (int)menu->entries.size() : -1;
}

int Plat_GetMenuItemId(PlatMenu* menu, int position) {
    if (!menu || position < 0 || position >= (int)menu->entries.size()) {
        return -1;
    }
    const PlatMenuEntry& e = menu->entries[(size_t)position];
    return e.kind == PLAT_MENU_ITEM ? e.id : -1;
}

bool Plat_DeleteMenuItem(PlatMenu* menu, int position) {
    if (!menu || position < 0 || position >= (int)menu->entries.size()) {
        return false;
    }
    menu->entries.erase(menu->entries.begin() + position);
    return true;
}

// Searches depth first in entry order, so the first of several equal ids wins. Popups and
// separators are never matched themselves. The pointer goes into the entries vector, so deleting
// items from that menu can invalidate it.
PlatMenuEntry* MenuModel_Find(PlatMenu* menu, int id) {
    if (!menu) {
        return nullptr;
    }
    for (PlatMenuEntry& e : menu->entries) {
        if (e.kind == PLAT_MENU_ITEM && e.id == id) {
            return &e;
        }
        if (e.subMenu) {
            if (PlatMenuEntry* found = MenuModel_Find(e.subMenu.get(), id)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool MenuModel_IsSelectable(PlatMenu* menu, int id) {
    PlatMenuEntry* e = MenuModel_Find(menu, id);
    return e && e->enabled;
}

void Plat_CheckMenuItem(PlatMenu* menu, int id, bool checked) {
    if (PlatMenuEntry* e = MenuModel_Find(menu, id)) {
        e->checked = checked;
    }
}

void Plat_EnableMenuItem(PlatMenu* menu, int id, bool enabled) {
    if (PlatMenuEntry* e = MenuModel_Find(menu, id)) {
        e->enabled = enabled;
    }
}

bool Plat_IsMenuItemChecked(PlatMenu* menu, int id) {
    PlatMenuEntry* e = MenuModel_Find(menu, id);
    return e && e->checked;
}

bool Plat_IsMenuItemEnabled(PlatMenu* menu, int id) {
    PlatMenuEntry* e = MenuModel_Find(menu, id);
    return e && e->enabled;
}

// The PLAT_SC_ command values serve as item ids, so the id-based calls work on this menu as on
// others.
std::unique_ptr<PlatMenu> MenuModel_CreateSystemMenu() {
    static const PlatMenuItemDesc items[] = {
        {PLAT_MENU_ITEM, (int)PLAT_SC_RESTORE, "Restore"},
        {PLAT_MENU_ITEM, (int)PLAT_SC_MOVE, "Move"},
        {PLAT_MENU_ITEM, (int)PLAT_SC_SIZE, "Size"},
        {PLAT_MENU_ITEM, (int)PLAT_SC_MINIMIZE, "Minimize"},
        {PLAT_MENU_ITEM, (int)PLAT_SC_MAXIMIZE, "Maximize"},
        {PLAT_MENU_SEPARATOR, 0, nullptr},
        {PLAT_MENU_ITEM, (int)PLAT_SC_CLOSE, "Close"},
    };
    return std::unique_ptr<PlatMenu>(Plat_CreateMenu(items, (int)(sizeof(items) / sizeof(items[0]))));
}
