/*
 * Turns pointers into button bits and draws the on-screen pad that goes with them. Position tables
 * shared by all pads hold the button centres; SetStyle and SetLayout rebuild parts of them from
 * the defaults, then lay the buttons out again for the upright or turned screen. Each Update tests
 * the pointers against the hit rectangles, derives the held and newly pressed masks, and handles
 * the configuration buttons. Draw then shows the state that Update left, so it belongs after it in
 * a frame.
 */
#include "engine/touch_pad.h"

#include "engine/pointer_list.h"
#include "engine/screen.h"

#include <algorithm>
#include <cmath>

TouchPad* g_touchPad = nullptr;

namespace {

struct Point {
    float x, y;
};

// Button centres before the widescreen offset. Rows 0 to 3 are Up, Left, Down and Right, 4 to 7
// Swim, Shot, Item and Map, then Menu, Debug, Pause, Rotate and the configuration button.
constexpr Point kUprightDefaults[TOUCH_POSITION_ROWS] = {
    {88, 272},  {40, 320}, {88, 368},  {136, 320}, {272, 384}, {200, 432}, {216, 280},
    {200, 360}, {48, 456}, {104, 456}, {294, 456}, {24, 24},   {32, 256},
};
constexpr Point kTurnedDefaults[TOUCH_POSITION_ROWS] = {
    {40, 152},  {48, 280}, {40, 224}, {144, 280}, {440, 280}, {368, 280}, {296, 280},
    {440, 224}, {32, 136}, {40, 24},  {40, 80},   {24, 24},   {32, 80},
};

// Added to the rectangle centre +- 28: left, top, right, bottom.
constexpr FRect kHitMargins[4] = {{0, 0, 0, 0}, {-8, -8, 8, 8}, {-24, 0, 0, 0}, {-12, 0, 12, 0}};

// Source rectangles in the button picture, chosen by whether the button's bit is enabled. An empty
// rectangle draws nothing, so a row with an empty second half hides its button while it is
// disabled.
struct SpriteRow {
    FRect enabled;
    FRect disabled;
};

constexpr FRect kDirDisabled = {96, 144, 144, 192};
constexpr SpriteRow kSpriteRows[] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}},        {{0, 48, 48, 96}, kDirDisabled},
    {{48, 48, 96, 96}, kDirDisabled},    {{0, 96, 48, 144}, kDirDisabled},
    {{48, 96, 96, 144}, kDirDisabled},   {{0, 144, 48, 192}, kDirDisabled},
    {{0, 192, 48, 240}, kDirDisabled},   {{48, 144, 96, 192}, kDirDisabled},
    {{48, 192, 96, 240}, kDirDisabled},  {{96, 0, 128, 32}, {0, 0, 0, 0}},
    {{0, 0, 0, 32}, {0, 0, 0, 0}},       {{96, 32, 128, 64}, {0, 0, 0, 0}},
    {{128, 32, 160, 64}, {0, 0, 0, 0}},  {{48, 0, 96, 24}, {0, 0, 0, 0}},
    {{96, 64, 160, 128}, {0, 0, 0, 0}},  {{48, 24, 96, 48}, {0, 0, 0, 0}},
    {{208, 88, 256, 112}, {0, 0, 0, 0}},
};
constexpr int32_t SPRITE_ROWS = (int32_t)(sizeof kSpriteRows / sizeof kSpriteRows[0]);

constexpr FRect kPressedOverlay = {168, 0, 256, 88}; // also the stick's knob
constexpr FRect kStickBase = {144, 144, 256, 256};

// Rows 4 to 7 of the position tables, per style: the default row each takes.
constexpr int32_t kStyleRows[4][4] = {{4, 5, 6, 7}, {5, 4, 6, 7}, {4, 5, 7, 6}, {5, 7, 6, 4}};

constexpr uint32_t ALWAYS_ON_BUTTONS = 0x3F8A;
constexpr uint32_t SCENE_EXTRA_BUTTONS = KEY_MENU | KEY_ROTATE;
constexpr float HALF_BUTTON = 28;
constexpr float STICK_RADIUS = 64;

// Shared by the pad's operations.
uint8_t g_alwaysOn = 0;
uint8_t g_windowShowsPad = 0;
int32_t g_offset = 0; // (screen width - 320) / 2: 0, or 80 in widescreen
// Working copies that the layout methods read. They live outside the class, so constructing
// another pad sets them back to the defaults for all pads.
Point g_upright[TOUCH_POSITION_ROWS];
Point g_turned[TOUCH_POSITION_ROWS];
int32_t g_keys[TOUCH_KEY_ROWS] = {};
uint32_t g_enableCount = 0;

void UpdateOffset() {
    g_offset = (g_screenDims[0] - 320) / 2;
}

bool IsEmpty(const FRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Left and top edges belong to the rectangle, right and bottom do not, so boxes that merely touch
// never both claim a point.
bool Holds(const FRect& r, float x, float y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

// The box batch has room for three more than the button capacity, because Draw can add up to three
// backgrounds besides one box per button. No layout is made here; SetStyle or SetLayout places the
// buttons.
TouchPad::TouchPad(float width, float height, uint8_t alwaysOn)
    : m_hitBoxes(TOUCH_PAD_CAPACITY + 3, 0, 0, 0, 255), m_sprites(TOUCH_PAD_CAPACITY), m_width(width),
      m_height(height) {
    g_alwaysOn = alwaysOn;
    m_sprites.Load(6, "img", "button", true);
    std::copy(std::begin(kUprightDefaults), std::end(kUprightDefaults), g_upright);
    std::copy(std::begin(kTurnedDefaults), std::end(kTurnedDefaults), g_turned);
    ClearButtons();
}

TouchPad::~TouchPad() = default;

// Returns the mask really in force, which can hold more bits than the caller passed. Each call
// also raises the counter behind TouchPad_GetEnableCount, even when the mask does not change.
uint32_t TouchPad::SetEnabledButtons(uint32_t mask) {
    ++g_enableCount;
    m_enabled = mask | (g_alwaysOn ? ALWAYS_ON_BUTTONS : SCENE_EXTRA_BUTTONS);
    return m_enabled;
}

// Position (0, 0) stands for "no touch", as Update resets to it. On false the output values are
// left unchanged.
bool TouchPad::GetTouchPos(float* x, float* y) const {
    if (m_lastX == 0 && m_lastY == 0) {
        return false;
    }
    *x = m_lastX;
    *y = m_lastY;
    return true;
}

// Rewrites only rows 4 to 7, while SetLayout rewrites only rows 0 to 3, so neither undoes the
// other. Copying from the defaults keeps repeated calls from adding up. A style outside 0 to 3 is
// ignored.
void TouchPad::SetStyle(int32_t style, bool rotated) {
    if (style < 0 || style > 3) {
        return;
    }
    for (int32_t i = 0; i < 4; ++i) {
        g_upright[4 + i] = kUprightDefaults[kStyleRows[style][i]];
        g_turned[4 + i] = kTurnedDefaults[kStyleRows[style][i]];
    }
    m_style = style;
    Relayout(rotated);
}

void TouchPad::SetLayout(int32_t layout, bool rotated) {
    if (layout < 0 || layout > 2) {
        return;
    }
    static constexpr Point kTurnedTouches[2][4] = {
        {{152, 440}, {224, 440}, {280, 432}, {280, 336}},
        {{204, 420}, {316, 420}, {260, 476}, {260, 364}},
    };
    // Starts again from the defaults, because the moves below are relative and would otherwise
    // pile up with each call.
    for (int32_t row = 0; row < 4; ++row) {
        g_upright[row] = kUprightDefaults[row];
        g_turned[row] = kTurnedDefaults[row];
    }
    m_stickMode = layout == 2 ? 1 : 0;
    if (layout >= 1) {
        // Up, Left, Down and Right move 8 units towards the pad's centre.
        Point* tables[2] = {g_upright, g_turned};
        // For layout 2 only the upright table gets this move; the turned rows get their own moves
        // below.
        for (int32_t t = 0; t < (layout == 2 ? 1 : 2); ++t) {
            tables[t][0].y += 8;
            tables[t][1].x += 8;
            tables[t][2].y -= 8;
            tables[t][3].x -= 8;
        }
    }
    if (layout == 2) {
        // Around the turned stick's centre, 56 units away.
        static constexpr Point kStickMoves[4] = {{20, 52}, {-44, -20}, {20, 92}, {-28, -20}};
        // Up goes from (40, 152) to (60, 204), which is 56 above the stick centre (60, 260) set in
        // LayoutRotated.
        for (int32_t row = 0; row < 4; ++row) {
            g_turned[row].x += kStickMoves[row].x;
            g_turned[row].y += kStickMoves[row].y;
        }
    }
    for (int32_t row = 0; row < 4; ++row) {
        const Point& p = kTurnedTouches[layout == 2 ? 1 : 0][row];
        PointerList::SetRotatedTouchPos(row, p.x, p.y);
    }
    m_layout = layout;
    Relayout(rotated);
}

void TouchPad::Relayout(bool rotated) {
    if (rotated) {
        LayoutRotated();
    } else {
        LayoutNormal();
    }
}

// Background coordinates already include the widescreen offset, whereas button and stick centres
// do not; AddButton, Update and Draw add it to those.
void TouchPad::LayoutNormal() {
    UpdateOffset();
    const float off = (float)g_offset;
    m_backgrounds[0] = FRect{0, 240, m_width + 2 * off, m_height};
    // The empty second rectangle is also how Draw recognises the upright layout.
    m_backgrounds[1] = FRect{};
    m_backgrounds[2] = FRect{};
    m_stickCentreX = 88;
    m_stickCentreY = 320;
    // In stick mode the four directions get sprite 0 and are not drawn, but their hit rectangles
    // stay and still produce the direction bits.
    const uint8_t dir = m_stickMode ? 0 : 1;
    const Point* p = g_upright;
    AddButton(0, KEY_UP, p[0].x, p[0].y, dir * 2, 0);
    AddButton(2, KEY_LEFT, p[1].x, p[1].y, dir * 1, 0);
    AddButton(1, KEY_DOWN, p[2].x, p[2].y, dir * 4, 0);
    AddButton(3, KEY_RIGHT, p[3].x, p[3].y, dir * 3, 0);
    AddButton(4, KEY_SWIM, p[4].x, p[4].y, 5, 1);
    AddButton(5, KEY_SHOT, p[5].x, p[5].y, 6, 1);
    AddButton(6, KEY_ITEM, p[6].x, p[6].y, 7, 1);
    AddButton(7, KEY_MAP, p[7].x, p[7].y, 8, 1);
    AddButton(14, KEY_MENU, p[8].x, p[8].y, 16, 2);
    AddButton(13, KEY_DEBUG, p[9].x, p[9].y, 9, 0);
    AddButton(8, KEY_PAUSE, p[10].x, p[10].y, 9, 0);
    // Taking off away cancels the offset added later, which keeps this button at the left edge:
    // with an offset of 80, x is stored as 24 - 80 = -56 and drawn at 24.
    AddButton(9, KEY_ROTATE, p[11].x - off, p[11].y, 10, 0);
}

void TouchPad::LayoutRotated() {
    UpdateOffset();
    const float off = (float)g_offset;
    const float d = 2 * off;
    m_backgrounds[0] = FRect{0, 0, 80, 240};
    m_backgrounds[1] = FRect{400 + d, 0, m_height + d, 240};
    m_backgrounds[2] = FRect{0, 240, m_height + d, m_width};
    m_stickCentreX = 60;
    m_stickCentreY = 260;
    const uint8_t dir = m_stickMode ? 0 : 1;
    const Point* p = g_turned;
    // The left-hand buttons subtract the offset that AddButton and Draw add, so they stay over the
    // left background strip.
    AddButton(0, KEY_UP, p[0].x - off, p[0].y, dir * 2, 0);
    AddButton(2, KEY_LEFT, p[1].x - off, p[1].y, dir * 1, 0);
    AddButton(1, KEY_DOWN, p[2].x - off, p[2].y, dir * 4, 0);
    AddButton(3, KEY_RIGHT, p[3].x - off, p[3].y, dir * 3, 0);
    AddButton(4, KEY_SWIM, p[4].x + d, p[4].y, 5, 0);
    AddButton(5, KEY_SHOT, p[5].x + d, p[5].y, 6, 0);
    AddButton(6, KEY_ITEM, p[6].x + d, p[6].y, 7, 0);
    AddButton(7, KEY_MAP, p[7].x + d, p[7].y, 8, 0);
    AddButton(14, KEY_MENU, m_height - p[8].x + d, p[8].y, 16, 3);
    AddButton(13, KEY_DEBUG, p[9].x - off, p[9].y, 9, 3);
    AddButton(8, KEY_PAUSE, p[10].x - off, p[10].y, 9, 3);
    AddButton(9, KEY_ROTATE, m_height - p[11].x + d, p[11].y, 10, 3);
}

// Call once per frame, since the trigger mask compares with the previous call. A null list counts
// as no touches and releases everything.
void TouchPad::Update(const PointerList* pointers, bool rotated) {
    m_lastX = m_lastY = m_stickX = m_stickY = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        m_buttons[i].state &= (uint8_t)~0x01;
    }
    uint32_t mask = 0;
    const float stickX = m_stickCentreX + (rotated ? 0.0f : (float)g_offset);
    for (int32_t i = 0; pointers && pointers->GetPoint(i); ++i) {
        const PointerEntry* e = pointers->GetPoint(i);
        // Turns the pointer into the coordinates of the turned pad: with a pad height of 480, (30,
        // 100) becomes (380, 30).
        const float x = rotated ? m_height - e->y : e->x;
        const float y = rotated ? e->x : e->y;
        m_lastX = x;
        m_lastY = y;
        // The search does not stop at the first hit, so one pointer where hit rectangles overlap
        // presses several buttons at once. Bits of several pointers are joined in the same mask.
        for (int32_t b = 0; b < m_count; ++b) {
            TouchButton& button = m_buttons[b];
            if ((button.mask & m_enabled) != 0 && Holds(button.hit, x, y)) {
                mask |= button.mask;
                button.state |= 0x01;
            }
        }
        if (m_stickMode && std::hypot(x - stickX, y - m_stickCentreY) < STICK_RADIUS) {
            m_stickX = x;
            m_stickY = y;
        }
    }
    m_held = mask;
    // Keeps only bits that are set now and were not before: previous 0011 and current 0110 give
    // 0100.
    m_trigger = (m_previous ^ mask) & mask;
    m_previous = mask;

    if (m_trigger & KEY_CONF) {
        if (m_cycleMode) {
            RemoveButton(11);
            RemoveButton(10);
            m_cycleMode = 0;
        } else {
            AddButton(11, KEY_CON_L, m_width / 3, 100, 11, 0);
            AddButton(10, KEY_CON_R, m_width * 2 / 3, 100, 12, 0);
            m_cycleMode = 1;
        }
    }
    // The configuration button is placed anew in each call, after the touch test, so it can first
    // be pressed in the Update following the one that added it. Its sprite shows whether cycle
    // mode is on.
    const uint8_t confSprite = m_cycleMode ? 15 : 13;
    if (rotated) {
        AddButton(12, KEY_CONF, m_height - g_turned[12].x, g_turned[12].y, confSprite, 0);
    } else {
        AddButton(12, KEY_CONF, m_width - g_upright[12].x, g_upright[12].y, confSprite, 0);
    }
    if (m_trigger & KEY_CON_L) {
        m_layout = m_layout - 1 < 0 ? 2 : m_layout - 1;
        Relayout(rotated);
    }
    if (m_trigger & KEY_CON_R) {
        m_layout = m_layout + 1 > 2 ? 0 : m_layout + 1;
        Relayout(rotated);
    }
}

void TouchPad::Draw() {
    m_hitBoxes.Clear();
    m_sprites.Clear();
    const float off = (float)g_offset;
    const bool upright = IsEmpty(m_backgrounds[1]);
    if (upright) {
        // The source strip widens evenly about its middle: 80 to 400 without an offset, 0 to 480
        // with an offset of 80.
        m_sprites.PushRect(160 + off, 360, FRect{80 - off, 272, 400 + off, 512});
        m_hitBoxes.PushRectColor(m_backgrounds[0], 0, 0, 0, 255);
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            const FRect& r = m_backgrounds[i];
            if (r.right == 0) {
                continue;
            }
            if (i == 0) {
                m_sprites.PushRect(r.left + 40, r.top + 120,
                                   FRect{r.left, r.top + 512, r.right, r.bottom + 512});
            } else if (i == 1) {
                m_sprites.PushRect(r.left + 40, r.top + 120, FRect{560, r.top + 512, 640, r.bottom + 512});
            } else {
                m_sprites.PushRect(r.left + 240 + off, r.top + 40,
                                   FRect{80 - off, r.top + 512, 560 + off, r.bottom + 512});
            }
            m_hitBoxes.PushRectColor(r, 0, 0, 0, 255);
        }
    }
    if (m_stickMode) {
        m_sprites.PushRect(m_stickCentreX + (upright ? off : 0), m_stickCentreY, kStickBase);
        if (m_stickX != 0 && g_windowShowsPad) {
            m_sprites.PushRect(m_stickX, m_stickY, kPressedOverlay);
        }
    }
    for (int32_t i = 0; i < m_count; ++i) {
        const TouchButton& b = m_buttons[i];
        const bool touched = (b.state & 0x01) != 0;
        // Cycle mode makes the hit rectangles visible, with 255 as the last colour value under a
        // touch and 40 otherwise.
        if (m_cycleMode) {
            m_hitBoxes.PushRectColor(b.hit, 100, 224, 100, touched ? 255 : 40);
        }
        if (b.sprite != 0 && b.sprite < SPRITE_ROWS) {
            const SpriteRow& row = kSpriteRows[b.sprite];
            const FRect& src = (b.mask & m_enabled) ? row.enabled : row.disabled;
            if (!IsEmpty(src)) {
                m_sprites.PushRect(b.x + off, b.y, src);
            }
        }
        if (touched && g_windowShowsPad) {
            m_sprites.PushRect(b.x + off, b.y, kPressedOverlay);
        }
    }
    // The boxes go first so that the sprites, background picture included, come out on top of
    // them.
    m_hitBoxes.Draw();
    m_sprites.Draw();
}

// The pressed overlay and the stick's knob are shown only for a height of exactly 480.
void TouchPad::SetWindowHeight(int32_t height) {
    g_windowShowsPad = height == 480 ? 1 : 0;
}

void TouchPad::SetButtonKey(int32_t row, int32_t key) {
    if (row < 0 || row >= TOUCH_KEY_ROWS) {
        return;
    }
    g_keys[row] = key;
}

int32_t TouchPad::GetButtonKey(int32_t row) const {
    return row >= 0 && row < TOUCH_KEY_ROWS ? g_keys[row] : 0;
}

void TouchPad_ResetKeys() {
    std::fill(std::begin(g_keys), std::end(g_keys), 0);
}

uint32_t TouchPad_GetEnableCount() {
    return g_enableCount;
}

// Replaces a button with the same key, so keys stay unique, and puts it at the end of the array
// with its touch state cleared. Returns false when the pad is full.
bool TouchPad::AddButton(uint8_t key, uint32_t mask, float x, float y, uint8_t sprite, int32_t marginRow) {
    RemoveButton(key);
    if (m_count >= m_capacity) {
        return false;
    }
    UpdateOffset();
    const FRect& m = kHitMargins[marginRow >= 0 && marginRow < 4 ? marginRow : 0];
    const float off = (float)g_offset;
    TouchButton& b = m_buttons[m_count];
    b.mask = mask;
    b.x = x;
    b.y = y;
    b.state = 0;
    b.key = key;
    b.sprite = sprite;
    // The hit rectangle includes the offset while x does not, so a changed screen width needs a
    // new layout. Upright Swim at (272, 384) with margin row 1 covers 236 to 308 by 348 to 420
    // when the offset is 0. Left and top stop at 0.
    b.hit = FRect{std::max(0.0f, x - HALF_BUTTON + m.left + off), std::max(0.0f, y - HALF_BUTTON + m.top),
                  x + HALF_BUTTON + m.right + off, y + HALF_BUTTON + m.bottom};
    ++m_count;
    return true;
}

void TouchPad::RemoveButton(uint8_t key) {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_buttons[i].key != key) {
            continue;
        }
        // Closes the gap in order, which keeps the drawing order of the others but moves them to
        // new indices.
        for (int32_t j = i; j + 1 < m_count; ++j) {
            m_buttons[j] = m_buttons[j + 1];
        }
        --m_count;
        m_buttons[m_count] = TouchButton();
        return;
    }
}

// Releases the buttons without removing them. As m_previous is cleared too, a finger still resting
// on an enabled button triggers it again in the next Update.
void TouchPad::ClearButtons() {
    m_held = m_trigger = m_previous = 0;
    for (TouchButton& b : m_buttons) {
        b.state = 0;
    }
}

// The pointer leads into the pad's own array, so after AddButton or RemoveButton it may show a
// different button.
const TouchButton* TouchPad::GetButton(int32_t index) const {
    return index >= 0 && index < m_count ? &m_buttons[index] : nullptr;
}

const TouchButton* TouchPad::FindButton(uint8_t key) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_buttons[i].key == key) {
            return &m_buttons[i];
        }
    }
    return nullptr;
}
