// Layout, placement and drawing of the pop-up menu's windows. Nothing here calls SDL, so it is tested
// without a display.
#pragma once

#include "platform/common/menu_model.h"

#include <cstdint>
#include <vector>

struct SdlMenuLayout {
    int width = 0;
    int height = 0;
    std::vector<PlatRect> rows; // one per entry, in the menu window's pixels
};

// Menu colours, XRGB8888.
constexpr uint32_t SDL_MENU_BACKGROUND = 0xF0F0F0;
constexpr uint32_t SDL_MENU_BORDER = 0x808080;
constexpr uint32_t SDL_MENU_TEXT = 0x000000;
constexpr uint32_t SDL_MENU_GREYED = 0x8C8C8C;
constexpr uint32_t SDL_MENU_HIGHLIGHT = 0xCCE8FF;
constexpr uint32_t SDL_MENU_SEPARATOR = 0xC8C8C8;

SdlMenuLayout SdlMenu_Layout(const PlatMenu& menu);
// The entry under a point of the menu window, or -1.
int SdlMenu_HitTest(const SdlMenuLayout& layout, int x, int y);
// An entry that the pointer or the keyboard can move onto (not a separator).
bool SdlMenu_CanHighlight(const PlatMenu& menu, int entry);
// The next entry to highlight from `entry` in the direction `step` (1 or -1), wrapping; -1 when there is
// none.
int SdlMenu_Step(const PlatMenu& menu, int entry, int step);

// Screen rectangle of a menu whose top-left is asked at (x, y): flipped to the left of or above the point
// when it would leave the work area on that side, and kept inside the work area.
PlatRect SdlMenu_PlaceAt(int x, int y, int width, int height, const PlatRect& workArea);
// Screen rectangle of a sub-menu opened from a row (in screen pixels) of its parent menu (a screen
// rectangle): beside the parent on the right, or on the left when there is no room, with its first row level
// with the row.
PlatRect SdlMenu_PlaceBeside(const PlatRect& parent, const PlatRect& row, int width, int height,
                             const PlatRect& workArea);

// Draws the menu into `pixels` (layout.width x layout.height, resized as needed).
void SdlMenu_Paint(const PlatMenu& menu, const SdlMenuLayout& layout, int highlight,
                   std::vector<uint32_t>& pixels);
