/*
 * Works out the size, position and pixels of a pop-up menu without touching any window.
 * SdlMenu_Layout measures the entries and gives each one a row; hit testing and painting then use
 * those same rows, so what is drawn and what the mouse finds agree. Row i belongs to entry i, so a
 * layout must be made again when entries are added or removed. Layout rows are relative to the
 * menu's own corner, while the two placement functions work in the coordinates of the work area.
 */
#include "platform/sdl/sdl_menu_layout.h"

#include "platform/common/plat_font.h"

#include <algorithm>

namespace {

constexpr int BORDER = 1;
constexpr int PADDING = 2;     // inside the border, above the first row and below the last
constexpr int ROW_HEIGHT = 20; // a command or sub-menu row
constexpr int SEPARATOR_HEIGHT = 7;
constexpr int TEXT_LEFT = 24;  // the check-mark column lies left of it
constexpr int TEXT_RIGHT = 36; // room right of the text, with the sub-menu arrow
constexpr int MIN_WIDTH = 96;
constexpr int SUB_OVERLAP = 3; // a sub-menu covers the parent's edge by this much

// 7 x 6 check mark, and a 4 x 7 arrow pointing right.
constexpr const char* CHECK_ART[] = {"......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."};
constexpr const char* ARROW_ART[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};

// Clips to the buffer first, so callers may pass rectangles that stick out; one left empty or
// reversed draws nothing.
void FillRect(std::vector<uint32_t>& pixels, int width, int height, int left, int top, int right, int bottom,
              uint32_t pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            pixels[(size_t)y * (size_t)width + (size_t)x] = pixel;
        }
    }
}

// Each '#' becomes one pixel and other characters leave the background showing. The number of rows
// is taken from the array's type.
template <size_t N>
void DrawArt(std::vector<uint32_t>& pixels, int width, int height, int left, int top,
             const char* const (&art)[N], uint32_t pixel) {
    for (size_t row = 0; row < N; ++row) {
        for (int col = 0; art[row][col]; ++col) {
            if (art[row][col] == '#') {
                FillRect(pixels, width, height, left + col, top + (int)row, left + col + 1,
                         top + (int)row + 1, pixel);
            }
        }
    }
}

// Keeps [start, start + size) inside [low, high), the low edge winning when it cannot fit.
int Clamp(int start, int size, int low, int high) {
    // In [0, 1000), start 950 with size 100 moves to 900. Size 1200 would give -200, which the low
    // edge turns into 0.
    if (start + size > high) {
        start = high - size;
    }
    return std::max(start, low);
}

} // namespace

SdlMenuLayout SdlMenu_Layout(const PlatMenu& menu) {
    SdlMenuLayout layout;
    int textWidth = 0;
    for (const PlatMenuEntry& e : menu.entries) {
        if (e.kind != PLAT_MENU_SEPARATOR) {
            textWidth = std::max(textWidth, PlatFont_TextWidth(e.text.c_str(), 1));
        }
    }
    // Text 50 pixels wide gives 1 + 24 + 50 + 36 + 1 = 112; text of 10 gives 72, raised to 96.
    layout.width = std::max(MIN_WIDTH, BORDER + TEXT_LEFT + textWidth + TEXT_RIGHT + BORDER);
    int y = BORDER + PADDING;
    for (const PlatMenuEntry& e : menu.entries) {
        int h = e.kind == PLAT_MENU_SEPARATOR ? SEPARATOR_HEIGHT : ROW_HEIGHT;
        // Separators get a row as well, which keeps row and entry indices equal. For command,
        // separator, command the tops are 3, 23 and 30, and the total height is 53.
        layout.rows.push_back(PlatRect{BORDER, y, layout.width - BORDER, y + h});
        y += h;
    }
    layout.height = y + PADDING + BORDER;
    return layout;
}

// Returns separators too, so callers filter them; the border and padding give -1.
int SdlMenu_HitTest(const SdlMenuLayout& layout, int x, int y) {
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const PlatRect& r = layout.rows[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return (int)i;
        }
    }
    return -1;
}

// Greyed entries pass, so they can be lit though not chosen.
bool SdlMenu_CanHighlight(const PlatMenu& menu, int entry) {
    return entry >= 0 && entry < (int)menu.entries.size() &&
           menu.entries[(size_t)entry].kind != PLAT_MENU_SEPARATOR;
}

int SdlMenu_Step(const PlatMenu& menu, int entry, int step) {
    int count = (int)menu.entries.size();
    if (count == 0) {
        return -1;
    }
    // With nothing lit, the search starts just outside the list: down finds the first usable
    // entry, up the last.
    int start = entry < 0 || entry >= count ? (step > 0 ? -1 : count) : entry;
    for (int i = 1; i <= count; ++i) {
        // Adding count before the second remainder wraps negative values: from entry 0 of 4 with
        // step -1, -1 becomes 3. The last round returns to the start, so a lone usable entry stays
        // lit.
        int candidate = ((start + step * i) % count + count) % count;
        if (SdlMenu_CanHighlight(menu, candidate)) {
            return candidate;
        }
    }
    return -1;
}

PlatRect SdlMenu_PlaceAt(int x, int y, int width, int height, const PlatRect& workArea) {
    // Flips to the other side of the point only if the menu fits there. At x 950, width 120 and
    // right edge 1000, left becomes 830. If neither side fits, Clamp shifts it.
    int left = x + width > workArea.right && x - width >= workArea.left ? x - width : x;
    int top = y + height > workArea.bottom && y - height >= workArea.top ? y - height : y;
    left = Clamp(left, width, workArea.left, workArea.right);
    top = Clamp(top, height, workArea.top, workArea.bottom);
    return PlatRect{left, top, left + width, top + height};
}

PlatRect SdlMenu_PlaceBeside(const PlatRect& parent, const PlatRect& row, int width, int height,
                             const PlatRect& workArea) {
    int left = parent.right - SUB_OVERLAP;
    // Moves to the parent's left side when the right has no room: a parent at 900 and width 120
    // give 783, keeping the 3-pixel overlap.
    if (left + width > workArea.right && parent.left + SUB_OVERLAP - width >= workArea.left) {
        left = parent.left + SUB_OVERLAP - width;
    }
    left = Clamp(left, width, workArea.left, workArea.right);
    // Raised by the space above a menu's first row, so that the first row lines up with the
    // parent's row unless Clamp moves it.
    int top = Clamp(row.top - BORDER - PADDING, height, workArea.top, workArea.bottom);
    return PlatRect{left, top, left + width, top + height};
}

void SdlMenu_Paint(const PlatMenu& menu, const SdlMenuLayout& layout, int highlight,
                   std::vector<uint32_t>& pixels) {
    const int w = layout.width;
    const int h = layout.height;
    // Fills everything with the border colour; the smaller fill that follows leaves a one-pixel
    // frame.
    pixels.assign((size_t)w * (size_t)h, SDL_MENU_BORDER);
    FillRect(pixels, w, h, BORDER, BORDER, w - BORDER, h - BORDER, SDL_MENU_BACKGROUND);
    for (size_t i = 0; i < menu.entries.size() && i < layout.rows.size(); ++i) {
        const PlatMenuEntry& e = menu.entries[i];
        const PlatRect& r = layout.rows[i];
        if (e.kind == PLAT_MENU_SEPARATOR) {
            int mid = (r.top + r.bottom) / 2;
            FillRect(pixels, w, h, r.left + 4, mid, r.right - 4, mid + 1, SDL_MENU_SEPARATOR);
            continue;
        }
        if ((int)i == highlight) {
            FillRect(pixels, w, h, r.left + 2, r.top, r.right - 2, r.bottom, SDL_MENU_HIGHLIGHT);
        }
        uint32_t ink = e.enabled ? SDL_MENU_TEXT : SDL_MENU_GREYED;
        int textTop = r.top + (r.bottom - r.top - PLAT_FONT_CELL_H) / 2;
        PlatFont_DrawText(pixels.data(), w, w, h, r.left + TEXT_LEFT, textTop, e.text.c_str(), ink, 1);
        // Centres the 7-row arrow, 6 pixels down in a row of 20. The check mark has 6 rows and
        // starts one pixel lower.
        int artTop = r.top + (r.bottom - r.top - 7) / 2;
        if (e.checked) {
            DrawArt(pixels, w, h, r.left + 8, artTop + 1, CHECK_ART, ink);
        }
        if (e.kind == PLAT_MENU_POPUP) {
            DrawArt(pixels, w, h, r.right - 12, artTop, ARROW_ART, ink);
        }
    }
}
