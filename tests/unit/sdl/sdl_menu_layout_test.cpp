/*
 * Checks the geometry, keyboard stepping, placement and painting of pop-up menus through plain
 * function calls. A descriptor table becomes a menu tree, SdlMenu_Layout turns one level of that
 * tree into row rectangles and a total size, and hit testing and painting both work from that
 * layout. An entry index is the position within one menu level, separators included, and -1 stands
 * for no entry. Placement takes rectangles and sizes, so its test builds no menu.
 */
#include "platform/common/plat_font.h"
#include "platform/sdl/sdl_menu_layout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The right-click menu's shape: a sub-menu, commands, separators.
const PlatMenuItemDesc MENU[] = {
    {PLAT_MENU_POPUP, 0, "Screen"},    {PLAT_MENU_ITEM, 1028, "1x mag"},
    {PLAT_MENU_SEPARATOR, 0, nullptr}, {PLAT_MENU_ITEM, 1066, "Full Screen"},
    {PLAT_MENU_END, 0, nullptr},       {PLAT_MENU_ITEM, 1062, "Mobile UI"},
    {PLAT_MENU_SEPARATOR, 0, nullptr}, {PLAT_MENU_ITEM, 1030, "Exit"},
};

// The eight descriptors give four root entries: 0 "Screen", 1 "Mobile UI", 2 a separator, 3
// "Exit". The three items between the popup and its end marker land in the sub-menu. The caller
// owns the returned tree.
std::unique_ptr<PlatMenu> MakeMenu() {
    return std::unique_ptr<PlatMenu>(Plat_CreateMenu(MENU, (int)(sizeof(MENU) / sizeof(MENU[0]))));
}

TEST(SdlMenuLayoutTest, RowsStackWithoutGapsAndHitTestFindsThem) {
    auto menu = MakeMenu();
    SdlMenuLayout layout = SdlMenu_Layout(*menu);
    ASSERT_EQ(layout.rows.size(), 4u);
    // A lower bound: the text plus one border pixel on each side. Check mark and arrow columns may
    // widen the menu further.
    EXPECT_GE(layout.width, 1 + PlatFont_TextWidth("Mobile UI", 1) + 1);
    for (size_t i = 1; i < layout.rows.size(); ++i) {
        EXPECT_EQ(layout.rows[i].top, layout.rows[i - 1].bottom);
    }
    // Separators are thinner than commands.
    EXPECT_LT(layout.rows[2].bottom - layout.rows[2].top, layout.rows[1].bottom - layout.rows[1].top);
    EXPECT_LE(layout.rows.back().bottom, layout.height);

    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const PlatRect& r = layout.rows[i];
        // Right and bottom are exclusive, so the last pixel of a row is at right - 1, bottom - 1.
        // The separator row answers with its index 2 too; refusing to highlight it is left to
        // SdlMenu_CanHighlight.
        EXPECT_EQ(SdlMenu_HitTest(layout, r.left, r.top), (int)i);
        EXPECT_EQ(SdlMenu_HitTest(layout, r.right - 1, r.bottom - 1), (int)i);
    }
    EXPECT_EQ(SdlMenu_HitTest(layout, 0, 0), -1); // the border
    EXPECT_EQ(SdlMenu_HitTest(layout, layout.width, layout.rows[0].top), -1);
    EXPECT_EQ(SdlMenu_HitTest(layout, 5, layout.height - 1), -1);
    EXPECT_EQ(SdlMenu_HitTest(layout, -1, layout.rows[0].top), -1);
    // The window tests click "Exit" 13 pixels above the bottom edge.
    EXPECT_EQ(SdlMenu_HitTest(layout, 30, layout.height - 13), 3);
}

TEST(SdlMenuLayoutTest, KeyboardStepsSkipSeparatorsAndWrap) {
    auto menu = MakeMenu();
    // From -1, nothing highlighted, a step down lands on the first entry and a step up on the
    // last.
    EXPECT_EQ(SdlMenu_Step(*menu, -1, 1), 0);
    EXPECT_EQ(SdlMenu_Step(*menu, -1, -1), 3);
    EXPECT_EQ(SdlMenu_Step(*menu, 1, 1), 3);
    EXPECT_EQ(SdlMenu_Step(*menu, 3, 1), 0);
    EXPECT_EQ(SdlMenu_Step(*menu, 0, -1), 3);
    EXPECT_FALSE(SdlMenu_CanHighlight(*menu, 2));
    // Index 4 is one past the last root entry and must be refused, not read.
    EXPECT_FALSE(SdlMenu_CanHighlight(*menu, 4));
    PlatMenu empty;
    EXPECT_EQ(SdlMenu_Step(empty, -1, 1), -1);
    PlatMenu lines;
    lines.entries.resize(2);
    lines.entries[0].kind = lines.entries[1].kind = PLAT_MENU_SEPARATOR;
    // With nothing to land on, the search has to give up after going round once instead of looping
    // forever.
    EXPECT_EQ(SdlMenu_Step(lines, 0, 1), -1);
}

TEST(SdlMenuLayoutTest, PlacementKeepsMenusOnTheWorkArea) {
    const PlatRect area{0, 0, 1000, 800};
    struct Case {
        int x, y;
        PlatRect want;
    } cases[] = {
        {100, 100, {100, 100, 200, 150}}, // fits: top-left at the point
        {950, 100, {850, 100, 950, 150}}, // no room on the right: left of the point
        {100, 780, {100, 730, 200, 780}}, // no room below: above the point
        {20, 20, {20, 20, 120, 70}},      {-50, -50, {0, 0, 100, 50}}, // off the area: pulled in
    };
    for (const Case& c : cases) {
        // The menu is 100 by 50 in each case. At x = 950 it would end at 1050, past 1000, so its
        // right edge goes to 950 and its left to 850. At y = 780 it would end at 830, past 800, so
        // its top goes to 730.
        PlatRect r = SdlMenu_PlaceAt(c.x, c.y, 100, 50, area);
        EXPECT_EQ(r.left, c.want.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.want.top) << c.x << "," << c.y;
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
    // Narrower than the menu: the left edge wins.
    PlatRect tiny = SdlMenu_PlaceAt(10, 10, 100, 50, PlatRect{0, 0, 60, 40});
    EXPECT_EQ(tiny.left, 0);
    EXPECT_EQ(tiny.top, 0);

    // A sub-menu opens beside its parent, overlapping its edge a little, and flips to the left side.
    const PlatRect parent{100, 100, 200, 300};
    const PlatRect row{101, 123, 199, 143};
    PlatRect right = SdlMenu_PlaceBeside(parent, row, 120, 80, area);
    EXPECT_GT(right.left, parent.left);
    EXPECT_LE(right.left, parent.right);
    // The sub-menu starts 3 pixels above the row it belongs to: 123 - 3 = 120.
    EXPECT_EQ(right.top, row.top - 3);
    const PlatRect edgeParent{800, 100, 900, 300};
    PlatRect left = SdlMenu_PlaceBeside(edgeParent, PlatRect{801, 123, 899, 143}, 120, 80, area);
    EXPECT_LT(left.left, edgeParent.left);
    EXPECT_GE(left.right, edgeParent.left);
    // Starting at 777 with a height of 80 would reach 857, so the sub-menu slides up until it ends
    // at 800.
    PlatRect low = SdlMenu_PlaceBeside(parent, PlatRect{101, 780, 199, 800}, 120, 80, area);
    EXPECT_EQ(low.bottom, area.bottom);
}

TEST(SdlMenuLayoutTest, PaintShowsHighlightChecksAndGreyedEntries) {
    auto menu = MakeMenu();
    PlatMenu* screen = Plat_GetSubMenu(menu.get(), 0);
    // Both ids belong to the sub-menu but are set through the root, so the lookup by id has to
    // descend into sub-menus.
    Plat_CheckMenuItem(menu.get(), 1028, true);
    Plat_EnableMenuItem(menu.get(), 1066, false);
    SdlMenuLayout layout = SdlMenu_Layout(*screen);
    std::vector<uint32_t> pixels;
    SdlMenu_Paint(*screen, layout, 0, pixels);
    ASSERT_EQ(pixels.size(), (size_t)layout.width * (size_t)layout.height);

    // Counts pixels of colour p in a row, up to an exclusive right edge, so a caller can look at
    // just the left strip. It reads pixels and layout by reference and must not be used once
    // pixels is repainted for the root menu.
    auto countIn = [&](const PlatRect& r, uint32_t p, int right) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < right; ++x) {
                n += pixels[(size_t)y * (size_t)layout.width + (size_t)x] == p;
            }
        }
        return n;
    };
    const PlatRect& checked = layout.rows[0];
    const PlatRect& greyed = layout.rows[2];
    EXPECT_EQ(pixels[0], SDL_MENU_BORDER);
    EXPECT_GT(countIn(checked, SDL_MENU_HIGHLIGHT, checked.right), 0);
    EXPECT_EQ(countIn(greyed, SDL_MENU_HIGHLIGHT, greyed.right), 0);
    // A check mark in the left column of the checked entry only.
    EXPECT_GT(countIn(checked, SDL_MENU_TEXT, checked.left + 20), 0);
    EXPECT_EQ(countIn(greyed, SDL_MENU_GREYED, greyed.left + 20), 0);
    // Greyed text uses the grey ink, never the normal one.
    EXPECT_GT(countIn(greyed, SDL_MENU_GREYED, greyed.right), 0);
    EXPECT_EQ(countIn(greyed, SDL_MENU_TEXT, greyed.right), 0);
    EXPECT_GT(countIn(layout.rows[1], SDL_MENU_SEPARATOR, layout.rows[1].right), 0);

    // The sub-menu's entry in the root carries an arrow on the right.
    SdlMenuLayout root = SdlMenu_Layout(*menu);
    // No entry is highlighted here, so the arrow is looked for in the normal text colour, within
    // the last 14 columns of the row.
    SdlMenu_Paint(*menu, root, -1, pixels);
    const PlatRect& popup = root.rows[0];
    int arrow = 0;
    for (int y = popup.top; y < popup.bottom; ++y) {
        for (int x = popup.right - 14; x < popup.right; ++x) {
            arrow += pixels[(size_t)y * (size_t)root.width + (size_t)x] == SDL_MENU_TEXT;
        }
    }
    EXPECT_GT(arrow, 0);
}

} // namespace
