// The floating message: two lines of text that an event script places over the field view and leaves
// there while play goes on.
#pragma once

#include <cstdint>
#include <memory>

class ListMenu;

constexpr int32_t FLOAT_MSG_TEXT_SIZE = 64; // 63 bytes and the terminator

class FloatMsg {
public:
    FloatMsg();
    ~FloatMsg();
    FloatMsg(const FloatMsg&) = delete;
    FloatMsg& operator=(const FloatMsg&) = delete;

    // Hidden; the texts stay.
    void Hide() { m_visible = 0; }
    void SetPos(float x, float y);
    // Line 0 or 1: sets its text and shows the message. False for any other line.
    bool SetLine(int32_t line, const char* text);
    void Update();
    void Draw();

    bool IsVisible() const { return m_visible != 0; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    const ListMenu* GetBox() const { return m_box.get(); }

private:
    uint8_t m_visible = 0;
    std::unique_ptr<ListMenu> m_box;
    float m_x = 0, m_y = 0;
};

extern FloatMsg* g_floatMsg;
