// The pointers that are down now (mouse touches, held buttons of event scripts and the virtual touches
// that keys and the joystick make), and the emulation that turns keys and the joystick into touches.
#pragma once

#include <array>
#include <cstdint>

struct PointerEntry {
    float pressX = 0, pressY = 0; // where the pointer went down
    float x = 0, y = 0;           // where it is now
    int32_t id = 0;               // the list's id counter at its press
};

// Virtual-touch rows: one per place of the pad that a key or the joystick can press.
constexpr int32_t POINTER_MAX = 5;
constexpr int32_t VIRTUAL_TOUCH_ROWS = 15;
// Rows bound by the button assignment (Up, Down, Left, Right, the four action places and Menu).
constexpr int32_t VIRTUAL_TOUCH_BOUND_ROWS = 9;

class PointerList {
public:
    PointerList(int32_t width, int32_t height);
    ~PointerList();
    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;

    // False when five pointers are down already (the press is still counted). `id`, when given, receives
    // the new pointer's id (-1 for a refused press).
    bool Press(float x, float y, int32_t* id = nullptr);
    // The nearest pointer moves to (x, y). False when none is down.
    bool Move(float x, float y);
    // The pointer with that id moves to (x, y). False when it is not down.
    bool MoveId(int32_t id, float x, float y);
    // Lifts the nearest pointer. False when none is down.
    bool Release(float x, float y);
    // Lifts the pointer with that id (counted as a release). False when it is not down.
    bool ReleaseId(int32_t id);
    bool Cancel(float x, float y);
    // Pointer `index` (oldest first), or null when there is no such pointer.
    const PointerEntry* GetPoint(int32_t index) const;
    // The nearest pointer by |dx| + |dy|; ties and an empty list give the older one (0).
    int32_t FindNearest(float x, float y) const;
    int32_t GetCount() const { return m_count; }
    int32_t GetPresses() const { return m_presses; }
    int32_t GetReleases() const { return m_releases; }
    int32_t GetCancels() const { return m_cancels; }
    // Tells lists apart: every list made gets a new number (ids of two lists may be equal).
    uint32_t GetSerial() const { return m_serial; }

    // Centres of the virtual-touch rows (shared by every list; they live for the whole run).
    static void SetNormalTouchPos(int32_t row, float x, float y);
    static void SetRotatedTouchPos(int32_t row, float x, float y);

    // One frame of key or joystick emulation: at most one virtual touch goes down or up.
    void EmulateKeys(bool rotated);
    // Lifts every virtual touch that is down, in both layouts (the layout is about to change; a key still
    // held goes down again at its place in the new layout).
    void ReleaseVirtualTouches();

private:
    bool Remove(float x, float y);
    void RemoveAt(int32_t index);
    int32_t FindId(int32_t id) const;

    std::array<PointerEntry, POINTER_MAX> m_entries{};
    int32_t m_count = 0;
    int32_t m_nextId = 0;
    int32_t m_width;
    int32_t m_height;
    int32_t m_presses = 0;
    int32_t m_releases = 0;
    int32_t m_cancels = 0;
    uint32_t m_serial = 0;
};

// One virtual-touch row: its centre, the key bound to it and whether its touch is down.
struct VirtualTouch {
    float x, y;
    int32_t key;
    uint8_t active;
    int32_t pointerId = -1; // the pointer its press made; -1 when none (or the press was refused)
};

// Row 0 to 14 of the upright or the turned table (default centres until changed); null for other rows.
const VirtualTouch* PointerList_GetVirtualTouch(bool rotated, int32_t row);
// Back to the default centres, no key, nothing down.
void PointerList_ResetVirtualTouches();

extern PointerList* g_pointerList;
