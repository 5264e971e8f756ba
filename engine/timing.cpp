/*
 * Turns tick counts into seconds, keeps a frame counter, does angle arithmetic and steps a 16-bit
 * generator.
 */
#include "engine/timing.h"

#include "engine/data_file.h"
#include "platform/plat_time.h"

#include <cmath>

TickTimer* g_tickTimer = nullptr;
PlayCounter* g_playCounter = nullptr;

TickTimer::TickTimer() : m_stamp(Plat_GetTickCount()) {}

// The unsigned subtraction survives a wrap of the counter: stamp 4294967290 and now 10 give 16 ms,
// so 0.016.
float TickTimer::Elapsed() {
    uint32_t now = Plat_GetTickCount();
    float seconds = (float)(uint32_t)(now - m_stamp) / 1000.0f;
    m_stamp = now;
    return seconds;
}

bool PlayCounter::Read(FILE* fp) {
    return File_ReadS32(fp, &m_value);
}

bool PlayCounter::Write(FILE* fp) const {
    return File_WriteS32(fp, m_value);
}

double Angle_FromVector(double x, double y) {
    const double pi = 3.1415926535;
    const double h = pi * 2 / 4;
    if (x == 0 && y == 0) {
        return 0;
    }
    if (x == 0) {
        return y > 0 ? h : 3 * h;
    }
    if (y == 0) {
        return x < 0 ? 2 * h : 0;
    }
    // atan covers only -pi/2 to pi/2, so the quadrant picks the offset: (-1, 1) gives -0.785 + pi
    // = 2.356.
    double t = std::atan(y / x);
    if (x < 0) {
        return t + 2 * h;
    }
    return y > 0 ? t : t + 4 * h;
}

double Angle_Diff(double a, double b) {
    const double pi = 3.141592653589;
    const double twoPi = 6.283185307178;
    double r = b - a;
    if (a < b) {
        if (r >= pi) {
            r -= twoPi;
        }
    } else if (a - b >= pi) {
        r += twoPi;
    }
    return r;
}

uint16_t Random16_Step(uint16_t state[2]) {
    uint16_t t = (uint16_t)(state[0] + state[1]);
    state[1] = state[0];
    state[0] = (uint16_t)((t << 8) | (t >> 8));
    return state[0];
}

uint16_t Random16::Next(int16_t low, int16_t high) {
    int32_t value = Random16_Step(m_state);
    // Low 10 and high 14 give a range of 5, so a step value of 23 returns 13.
    int32_t range = (int32_t)high - (int32_t)low + 1;
    if (range == 0) {
        return (uint16_t)low;
    }
    return (uint16_t)(low + value % range);
}
