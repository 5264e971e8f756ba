/*
 * Wraps a fixed two-line list box that appears when a line is set and keeps updating while hidden.
 */
#include "units/float_msg.h"

#include "game/list_menu.h"

FloatMsg* g_floatMsg = nullptr;

FloatMsg::FloatMsg() : m_box(new ListMenu) {
    m_box->CreateFixed(LIST_MENU_STATIC, false, FLOAT_MSG_TEXT_SIZE, 2, false);
}

// Defined here because the unique_ptr needs the complete ListMenu to delete it.
FloatMsg::~FloatMsg() = default;

void FloatMsg::SetPos(float x, float y) {
    m_x = x;
    m_y = y;
}

bool FloatMsg::SetLine(int32_t line, const char* text) {
    if (line < 0 || line > 1) {
        return false;
    }
    m_box->SetItem(line, text, 0);
    m_box->SetActive(true);
    m_visible = 1;
    return true;
}

void FloatMsg::Update() {
    m_box->Update(nullptr);
}

void FloatMsg::Draw() {
    if (m_visible) {
        m_box->Draw(m_x, m_y);
    }
}
