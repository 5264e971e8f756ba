/*
 * Runs one screen effect at a time as a small state machine. A Start method sets the state and
 * restarts the step, Update advances it and works out the opacity, and Draw only reads the result
 * and pushes one rectangle over the whole size. A finished fade-out goes on to the covered state
 * and stays there, while a fade-in or a flash ends idle.
 */
#include "engine/fade.h"

#include "engine/qv_draw.h"

#include <algorithm>

Fade* g_fade = nullptr;

namespace {
constexpr int32_t FADE_DURATION = 64;
constexpr int32_t FLASH_DURATION = 12;
constexpr uint8_t FLASH_GREY = 176;
} // namespace

Fade::Fade(int32_t rectList) : m_rectList(rectList) {}

void Fade::SetSize(int32_t, float width, float height) {
    m_width = width;
    m_height = height;
}

void Fade::Start(int32_t state, int32_t duration) {
    m_state = state;
    m_step = 0;
    m_duration = duration;
}

void Fade::StartFadeOut() {
    Start(FADE_OUT, FADE_DURATION);
}
void Fade::StartFadeIn() {
    Start(FADE_IN, FADE_DURATION);
}
void Fade::StartFlash() {
    Start(FADE_FLASH, FLASH_DURATION);
}

void Fade::StartColorFlash(uint8_t red, uint8_t green, uint8_t blue) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    Start(FADE_COLOR_FLASH, FLASH_DURATION);
}

void Fade::Cover() {
    m_state = FADE_COVERED;
}
void Fade::Hold() {
    m_state = FADE_COVERED;
}
void Fade::Stop() {
    m_state = FADE_IDLE;
}

void Fade::Update() {
    if (m_state == FADE_IN || m_state == FADE_OUT) {
        // With the increment in the switch a fade moves 5 steps per update, so 64 steps take 13
        // updates.
        m_step += 4;
    }
    m_step = std::min(m_step, m_duration);
    const int32_t remaining = m_duration - m_step;
    // Keeps the divisions below from dividing by zero.
    const int32_t duration = std::max(m_duration, 1);
    switch (m_state) {
    case FADE_IN:
        if (++m_step >= m_duration) {
            m_state = FADE_IDLE;
        }
        m_amount = (uint8_t)std::min(255, remaining * 255 / duration);
        break;
    case FADE_OUT:
        if (++m_step >= m_duration) {
            m_state = FADE_COVERED;
        }
        // The last update can overshoot: step 65 of 64 gives 258, which would wrap in a byte
        // without the limit.
        m_amount = (uint8_t)std::min(255, m_step * 255 / duration);
        break;
    case FADE_COVERED:
        m_amount = 255;
        break;
    case FADE_FLASH:
    case FADE_COLOR_FLASH:
        if (++m_step >= m_duration) {
            m_state = FADE_IDLE;
        }
        break;
    default:
        break;
    }
}

void Fade::Draw() const {
    if (!g_draw) {
        return;
    }
    const FRect cover{0.0f, 0.0f, m_width, m_height};
    switch (m_state) {
    case FADE_IN:
    case FADE_OUT:
    case FADE_COVERED:
        // A cover takes amount 255 at its first update; until then the amount of before stays.
        g_draw->PushRectColor(m_rectList, cover, m_red, m_green, m_blue, m_amount);
        break;
    case FADE_FLASH:
        // Blinks in pairs of updates: of the 12 steps, 2, 3, 6, 7, 10 and 11 are drawn.
        if ((m_step / 2) % 2 == 1) {
            g_draw->PushRectColor(m_rectList, cover, FLASH_GREY, FLASH_GREY, FLASH_GREY, 255);
        }
        break;
    case FADE_COLOR_FLASH:
        if ((m_step / 2) % 2 == 1) {
            g_draw->PushRectColor(m_rectList, cover, m_red, m_green, m_blue, 255);
        }
        break;
    default:
        break;
    }
}
