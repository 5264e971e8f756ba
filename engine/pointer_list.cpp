#include "engine/pointer_list.h"

#include "app/win_input.h"
#include "engine/joystick.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "game/buttons.h"

#include <algorithm>
#include <cmath>

PointerList* g_pointerList = nullptr;

namespace {

constexpr VirtualTouch kUprightDefaults[VIRTUAL_TOUCH_ROWS] = {
    {88, 264, 0, 0},  {88, 377, 0, 0},  {30, 320, 0, 0},  {148, 320, 0, 0}, {272, 384, 0, 0},
    {200, 432, 0, 0}, {216, 280, 0, 0}, {200, 360, 0, 0}, {48, 456, 0, 0},  {104, 456, 0, 0},
    {294, 456, 0, 0}, {24, 24, 0, 0},   {288, 256, 0, 0}, {106, 100, 0, 0}, {212, 100, 0, 0},
};
constexpr VirtualTouch kTurnedDefaults[VIRTUAL_TOUCH_ROWS] = {
    {152, 440, 0, 0}, {224, 440, 0, 0}, {280, 432, 0, 0}, {280, 336, 0, 0}, {280, 40, 0, 0},
    {280, 112, 0, 0}, {280, 184, 0, 0}, {224, 40, 0, 0},  {136, 32, 0, 0},  {24, 440, 0, 0},
    {80, 440, 0, 0},  {24, 24, 0, 0},   {80, 32, 0, 0},   {100, 374, 0, 0}, {100, 268, 0, 0},
};

VirtualTouch g_uprightTouches[VIRTUAL_TOUCH_ROWS];
VirtualTouch g_turnedTouches[VIRTUAL_TOUCH_ROWS];
bool g_touchesMade = false;

// The emulation's own copy of the button assignment, read from the file on every frame.
ButtonsRecord g_emulationRecord;

// Rows are reached through this function so that the defaults are in place before the first read
// or change. Filling them later would wipe centres that were already set.
VirtualTouch* Touches(bool rotated) {
    if (!g_touchesMade) {
        PointerList_ResetVirtualTouches();
    }
    return rotated ? g_turnedTouches : g_uprightTouches;
}

// Widescreen widens the screen by 160 units.
int32_t WideExtra() {
    // A width of 320 gives 0 and a width of 480 gives 160.
    return g_screenDims[0] - 320;
}

bool IsRowValid(int32_t row) {
    return row >= 0 && row < VIRTUAL_TOUCH_ROWS;
}

// Whether the joystick holds the input bound by `code` (a joystick code of "buttons.bin"). Codes past the
// 32 buttons are bound to nothing.
bool IsJoystickCodeDown(const JoyState& joy, uint8_t code) {
    switch (code) {
    case 0:
        return joy.up != 0;
    case 1:
        return joy.down != 0;
    case 2:
        return joy.left != 0;
    case 3:
        return joy.right != 0;
    default:
        // The range test must come before the shift: it keeps the shift count at 31 or less, as a
        // 32-bit value requires. Code JOY_CODE_BUTTON + 5 tests bit 5.
        return code < JOY_CODE_BUTTON + 32 && (joy.buttons >> (code - JOY_CODE_BUTTON) & 1u) != 0;
    }
}

} // namespace

const VirtualTouch* PointerList_GetVirtualTouch(bool rotated, int32_t row) {
    return IsRowValid(row) ? &Touches(rotated)[row] : nullptr;
}

void PointerList_ResetVirtualTouches() {
    std::copy(std::begin(kUprightDefaults), std::end(kUprightDefaults), g_uprightTouches);
    std::copy(std::begin(kTurnedDefaults), std::end(kTurnedDefaults), g_turnedTouches);
    g_touchesMade = true;
}

PointerList::PointerList(int32_t width, int32_t height) : m_width(width), m_height(height) {
    static uint32_t lists = 0;
    m_serial = ++lists;
    // A new list has no pointers: no virtual touch is down, whatever an earlier list held.
    for (bool rotated : {false, true}) {
        for (int32_t row = 0; row < VIRTUAL_TOUCH_ROWS; ++row) {
            Touches(rotated)[row].active = 0;
            Touches(rotated)[row].pointerId = -1;
        }
    }
}

PointerList::~PointerList() {
    m_count = 0;
}

bool PointerList::Press(float x, float y, int32_t* id) {
    ++m_presses;
    if (id) {
        *id = -1;
    }
    if (m_count >= POINTER_MAX) {
        return false;
    }
    m_entries[m_count] = PointerEntry{x, y, x, y, m_nextId};
    if (id) {
        *id = m_nextId;
    }
    ++m_count;
    ++m_nextId;
    return true;
}

bool PointerList::Move(float x, float y) {
    // FindNearest answers 0 for an empty list too, so the count has to be tested first.
    if (m_count == 0) {
        return false;
    }
    PointerEntry& e = m_entries[FindNearest(x, y)];
    e.x = x;
    e.y = y;
    return true;
}

bool PointerList::MoveId(int32_t id, float x, float y) {
    const int32_t i = FindId(id);
    if (i < 0) {
        return false;
    }
    m_entries[i].x = x;
    m_entries[i].y = y;
    return true;
}

int32_t PointerList::FindId(int32_t id) const {
    for (int32_t i = 0; id >= 0 && i < m_count; ++i) {
        if (m_entries[i].id == id) {
            return i;
        }
    }
    return -1;
}

void PointerList::RemoveAt(int32_t index) {
    for (int32_t i = index; i + 1 < m_count; ++i) {
        m_entries[i] = m_entries[i + 1];
    }
    --m_count;
    m_entries[m_count] = PointerEntry();
}

bool PointerList::Remove(float x, float y) {
    if (m_count == 0) {
        return false;
    }
    RemoveAt(FindNearest(x, y));
    return true;
}

bool PointerList::ReleaseId(int32_t id) {
    ++m_releases;
    const int32_t i = FindId(id);
    if (i < 0) {
        return false;
    }
    RemoveAt(i);
    return true;
}

bool PointerList::Release(float x, float y) {
    ++m_releases;
    return Remove(x, y);
}

bool PointerList::Cancel(float x, float y) {
    ++m_cancels;
    return Remove(x, y);
}

const PointerEntry* PointerList::GetPoint(int32_t index) const {
    return index >= 0 && index < m_count ? &m_entries[index] : nullptr;
}

int32_t PointerList::FindNearest(float x, float y) const {
    // The search starts from width + height, so a pointer that far away or farther is not chosen
    // and the result stays 0. On a 320 by 480 list the limit is 800. The strict comparison below
    // lets the older of two equally near pointers win.
    float best = (float)(m_width + m_height);
    int32_t result = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        float d = std::fabs(x - m_entries[i].x) + std::fabs(y - m_entries[i].y);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

void PointerList::SetNormalTouchPos(int32_t row, float x, float y) {
    if (!IsRowValid(row)) {
        return;
    }
    VirtualTouch& t = Touches(false)[row];
    t.x = x + (float)(WideExtra() / 2);
    t.y = y;
}

void PointerList::SetRotatedTouchPos(int32_t row, float x, float y) {
    if (!IsRowValid(row)) {
        return;
    }
    // The turned layout runs only at width 320: its centres never take the widescreen offset.
    VirtualTouch& t = Touches(true)[row];
    t.x = x;
    t.y = y;
}

void PointerList::EmulateKeys(bool rotated) {
    VirtualTouch* table = Touches(rotated);
    if (!Buttons_Read(&g_emulationRecord)) {
        Buttons_Defaults(&g_emulationRecord);
    }

    // Which row changes this frame, and whether it goes down.
    int32_t changed = -1;
    bool down = false;
    JoyState joy;
    if (Joy_Read(&joy)) {
        for (int32_t row = 0; row < VIRTUAL_TOUCH_BOUND_ROWS && changed < 0; ++row) {
            bool pressed = IsJoystickCodeDown(joy, g_emulationRecord.pad[row]);
            if (pressed != (table[row].active != 0)) {
                changed = row;
                down = pressed;
            }
        }
    } else {
        for (int32_t row = 0; row < VIRTUAL_TOUCH_ROWS && changed < 0; ++row) {
            table[row].key = g_touchPad ? g_touchPad->GetButtonKey(row) : 0;
            bool pressed = WinInput_IsKeyDown(table[row].key);
            if (pressed != (table[row].active != 0)) {
                changed = row;
                down = pressed;
            }
        }
    }
    if (changed < 0) {
        return;
    }

    // Upright rows take the horizontal widescreen offset, turned rows from 4 on the vertical one (rows 0
    // to 3 of the turned table hold it already).
    VirtualTouch& t = table[changed];
    float x = t.x + (rotated ? 0.0f : (float)(WideExtra() / 2));
    float y = t.y + (rotated && changed >= 4 ? (float)WideExtra() : 0.0f);
    if (down) {
        // A refused press still marks the row, so that its release comes next; that release lifts nothing.
        Press(x, y, &t.pointerId);
        t.active = 1;
    } else {
        // Only the row's own pointer goes up, wherever it is now and whoever else is near it.
        if (t.pointerId >= 0) {
            ReleaseId(t.pointerId);
        }
        t.active = 0;
        t.pointerId = -1;
    }
}

void PointerList::ReleaseVirtualTouches() {
    for (bool rotated : {false, true}) {
        for (int32_t row = 0; row < VIRTUAL_TOUCH_ROWS; ++row) {
            VirtualTouch& t = Touches(rotated)[row];
            if (t.active && t.pointerId >= 0) {
                ReleaseId(t.pointerId);
            }
            t.active = 0;
            t.pointerId = -1;
        }
    }
}
