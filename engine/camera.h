// Which part of the field the view shows: follows a target point one eighth of the way per frame,
// stays inside the field, and can shake by a pixel.
#pragma once

#include <cstdint>

class Camera {
public:
    Camera() = default;

    // Anchors the target in the view (at the middle, or two fifths down with the low anchor) and sets
    // the largest positions for the field's size. In widescreen a field narrower than 480 is centred.
    void SetField(float viewWidth, float viewHeight, uint8_t lowAnchor, float fieldWidth, float fieldHeight);
    // The current target becomes the previous one; with jump the position takes the target at once.
    void SetTarget(float* x, float* y, uint8_t jump);
    void DetachTarget();
    // Follows the previous target again (it stays the previous one too).
    void RestoreTarget(uint8_t jump);
    void SetShake(int32_t frames) { m_shake = frames; }
    // One frame of following; nothing without a target (the shake does not count down either).
    void Update();
    // The field point at the view's top-left corner, jittered by -1, 0 or 1 on each axis while shaking.
    void GetViewOrigin(float* x, float* y) const;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    int32_t GetShake() const { return m_shake; }

private:
    bool HasTarget() const { return m_targetX && m_targetY; }
    // With jump set and a target present, the position takes the target's values.
    void JumpIf(uint8_t jump);

    float* m_targetX = nullptr;
    float* m_targetY = nullptr;
    float* m_previousX = nullptr;
    float* m_previousY = nullptr;
    uint8_t m_lowAnchor = 0;
    float m_maxX = 0, m_maxY = 0;
    float m_x = 0, m_y = 0;
    float m_anchorX = 0, m_anchorY = 0; // also the smallest position
    int32_t m_shake = 0;
};

extern Camera* g_camera;
