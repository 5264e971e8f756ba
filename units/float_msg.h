// The floating two-line message.
//
// Stand-in: the field hides it on every field load; it shows nothing yet.
#pragma once

class FloatMsg {
public:
    FloatMsg() = default;
    void Hide() { m_visible = false; }
    bool IsVisible() const { return m_visible; }
    void Update();
    void Draw();

private:
    bool m_visible = false;
};

extern FloatMsg* g_floatMsg;
