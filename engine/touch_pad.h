// The touch pad: on-screen buttons hit-tested against the pointer list once per frame, giving the
// frame's held and newly pressed button masks, laid out upright or turned and drawn over the frame.
#pragma once

#include "engine/sprite_queue.h"

#include <array>
#include <cstdint>

class PointerList;

// Button bits; the names are those the event scripts use.
constexpr uint32_t KEY_LEFT = 0x1;
constexpr uint32_t KEY_UP = 0x2;
constexpr uint32_t KEY_RIGHT = 0x4;
constexpr uint32_t KEY_DOWN = 0x8;
constexpr uint32_t KEY_SWIM = 0x10;
constexpr uint32_t KEY_SHOT = 0x20;
constexpr uint32_t KEY_ITEM = 0x40;
constexpr uint32_t KEY_PAUSE = 0x80;
constexpr uint32_t KEY_ROTATE = 0x100;
constexpr uint32_t KEY_CON_L = 0x200;
constexpr uint32_t KEY_CON_R = 0x400;
constexpr uint32_t KEY_CONF = 0x800;
constexpr uint32_t KEY_DEBUG = 0x1000;
constexpr uint32_t KEY_MENU = 0x2000;
constexpr uint32_t KEY_MAP = 0x4000;

// Positions of the pad's tables (13 rows) and the key table (one key per virtual-touch row).
constexpr int32_t TOUCH_POSITION_ROWS = 13;
constexpr int32_t TOUCH_KEY_ROWS = 15;
constexpr int32_t TOUCH_PAD_CAPACITY = 32;

struct TouchButton {
    uint32_t mask = 0; // 0: a free entry
    float x = 0, y = 0;
    uint8_t state = 0; // 0x01 while a pointer touches it this frame
    uint8_t key = 0;   // identity, 0 to 14
    uint8_t sprite = 0;
    FRect hit{};
};

class TouchPad {
public:
    TouchPad(float width, float height, uint8_t alwaysOn);
    ~TouchPad();
    TouchPad(const TouchPad&) = delete;
    TouchPad& operator=(const TouchPad&) = delete;

    uint32_t SetEnabledButtons(uint32_t mask);
    uint32_t GetEnabledButtons() const { return m_enabled; }
    uint32_t GetHeld() const { return m_held; }
    uint32_t GetTrigger() const { return m_trigger; }
    // The last pointer seen this frame, in pad coordinates; false when there was none.
    bool GetTouchPos(float* x, float* y) const;
    int32_t GetStyle() const { return m_style; }
    int32_t GetLayout() const { return m_layout; }
    // Style 0 to 3 (the places of the four action buttons); others are ignored.
    void SetStyle(int32_t style, bool rotated);
    // Layout 0 to 2 (the direction buttons; 2 is the stick); others are ignored.
    void SetLayout(int32_t layout, bool rotated);
    void Relayout(bool rotated);
    void LayoutNormal();
    void LayoutRotated();
    void Update(const PointerList* pointers, bool rotated);
    void Draw();
    void SetWindowHeight(int32_t height);
    void SetButtonKey(int32_t row, int32_t key);
    int32_t GetButtonKey(int32_t row) const;
    bool AddButton(uint8_t key, uint32_t mask, float x, float y, uint8_t sprite, int32_t marginRow);
    void RemoveButton(uint8_t key);
    void ClearButtons();

    int32_t GetButtonCount() const { return m_count; }
    // Button `index` in use, or null.
    const TouchButton* GetButton(int32_t index) const;
    // The button in use with that identity, or null.
    const TouchButton* FindButton(uint8_t key) const;

private:
    uint32_t m_held = 0, m_trigger = 0, m_previous = 0;
    int32_t m_count = 0;
    int32_t m_capacity = TOUCH_PAD_CAPACITY;
    uint32_t m_enabled = 0;
    RectList m_hitBoxes;
    Tex m_sprites;
    float m_lastX = 0, m_lastY = 0;
    float m_stickX = 0, m_stickY = 0;
    float m_width, m_height;
    uint8_t m_stickMode = 0;
    uint8_t m_cycleMode = 0;
    float m_stickCentreX = 0, m_stickCentreY = 0;
    int32_t m_layout = 0;
    int32_t m_style = 0;
    std::array<FRect, 3> m_backgrounds{};
    std::array<TouchButton, TOUCH_PAD_CAPACITY> m_buttons{};
};

extern TouchPad* g_touchPad;

// The pad's key table (one key per virtual-touch row, shared by every pad) back to no keys.
void TouchPad_ResetKeys();
// How many times any pad's enabled buttons were set in this run.
uint32_t TouchPad_GetEnableCount();
