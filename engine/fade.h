// Covering the game view: fades out and in by edge bands closing towards the centre, a held cover, and
// flashes.
#pragma once

#include <cstdint>

enum : int32_t {
    FADE_IDLE = 0,
    FADE_IN = 1,
    FADE_OUT = 2,
    FADE_COVERED = 3,
    FADE_FLASH = 4,
    FADE_COLOR_FLASH = 5,
};

class Fade {
public:
    explicit Fade(int32_t rectList);

    void SetSize(int32_t unused, float width, float height);
    void StartFadeOut();
    void StartFadeIn();
    void StartFlash();
    void StartColorFlash(uint8_t red, uint8_t green, uint8_t blue);
    void Cover();
    void Hold();
    void Stop();
    bool IsIdle() const { return m_state == FADE_IDLE || m_state == FADE_COVERED; }
    void Update();
    void Draw() const;

    int32_t GetState() const { return m_state; }
    uint8_t GetAmount() const { return m_amount; }

private:
    void Start(int32_t state, int32_t duration);

    int32_t m_step = 0;
    int32_t m_duration = 0;
    uint8_t m_red = 16, m_green = 16, m_blue = 32, m_amount = 255;
    float m_width = 0, m_height = 0;
    int32_t m_state = FADE_IDLE;
    int32_t m_rectList = 1;
};

extern Fade* g_fade;
