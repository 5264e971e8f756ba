/*
 * Moves a view across a field after a target held as two pointers, so each frame reads whatever
 * was last written there. SetField fixes the limits that Update clamps to, and GetViewOrigin turns
 * the position into the top-left corner by subtracting the anchor. The target's values are not
 * copied, so they must outlive their use here, also while they are only the previous pair.
 */
#include "engine/camera.h"

#include "app/main_window.h"
#include "engine/rand.h"

Camera* g_camera = nullptr;

namespace {

constexpr float WIDE_VIEW_WIDTH = 480.0f;

// One axis of following: a distance of more than one pixel shrinks by an eighth.
void Follow(float& position, float target) {
    // From 0 towards 16 the first step is 2; within one pixel the position rests.
    float d = target - position;
    if (d < -1.0f || d > 1.0f) {
        position += d / 8.0f;
    }
}

float Jitter() {
    return (float)(Rand_Next() % 3 - 1);
}

} // namespace

void Camera::SetField(float viewWidth, float viewHeight, uint8_t lowAnchor, float fieldWidth,
                      float fieldHeight) {
    m_lowAnchor = lowAnchor;
    m_anchorX = viewWidth / 2;
    m_anchorY = lowAnchor ? viewHeight * 2 / 5 : viewHeight / 2;
    m_maxX = fieldWidth - viewWidth + m_anchorX;
    m_maxY = fieldHeight - viewHeight + m_anchorY;
    if (g_widescreen && fieldWidth < WIDE_VIEW_WIDTH) {
        m_maxX = fieldWidth * 0.5f;
    }
}

void Camera::SetTarget(float* x, float* y, uint8_t jump) {
    m_previousX = m_targetX;
    m_previousY = m_targetY;
    m_targetX = x;
    m_targetY = y;
    JumpIf(jump);
}

void Camera::JumpIf(uint8_t jump) {
    if (jump && HasTarget()) {
        m_x = *m_targetX;
        m_y = *m_targetY;
    }
}

void Camera::DetachTarget() {
    m_previousX = m_targetX;
    m_previousY = m_targetY;
    m_targetX = nullptr;
    m_targetY = nullptr;
}

void Camera::RestoreTarget(uint8_t jump) {
    m_targetX = m_previousX;
    m_targetY = m_previousY;
    JumpIf(jump);
}

void Camera::Update() {
    if (!HasTarget()) {
        return;
    }
    Follow(m_x, *m_targetX);
    Follow(m_y, *m_targetY);
    if (m_anchorX > m_x) {
        m_x = m_anchorX;
    }
    if (m_anchorY > m_y) {
        m_y = m_anchorY;
    }
    // The upper limit is applied last, so it wins when it lies below the anchor: in widescreen a
    // 480 view on a 384 field has anchor 240 and limit 192, which puts the left edge at -48.
    if (m_x > m_maxX) {
        m_x = m_maxX;
    }
    if (m_y > m_maxY) {
        m_y = m_maxY;
    }
    if (m_shake != 0) {
        --m_shake;
    }
}

void Camera::GetViewOrigin(float* x, float* y) const {
    float ox = m_x - m_anchorX;
    float oy = m_y - m_anchorY;
    if (m_shake != 0) {
        ox += Jitter();
        oy += Jitter();
    }
    if (x) {
        *x = ox;
    }
    if (y) {
        *y = oy;
    }
}
