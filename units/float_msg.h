// The floating two-line message.
//
// Stand-in: the field hides it on every field load, the event commands place and show it; it draws
// nothing yet.
#pragma once

#include <cstdint>

class FloatMsg {
public:
    FloatMsg() = default;
    void Hide() { m_visible = false; }
    bool IsVisible() const { return m_visible; }
    void SetPos(float x, float y);
    // Line 0 or 1; shows the message. False for another line.
    bool SetLine(int32_t line, const char* text);

private:
    bool m_visible = false;
};

extern FloatMsg* g_floatMsg;
