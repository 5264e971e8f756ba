// stand-in: see float_msg.h.
#include "units/float_msg.h"

void FloatMsg::SetPos(float, float) {}

bool FloatMsg::SetLine(int32_t line, const char*) {
    if (line < 0 || line > 1) {
        return false;
    }
    // The text is dropped; the flag alone makes IsVisible answer true.
    m_visible = true;
    return true;
}
