// Frame timing, the play counter, aiming angles and a small 16-bit generator.
#pragma once

#include <cstdint>
#include <cstdio>

// Seconds between two calls, from the tick count.
class TickTimer {
public:
    TickTimer();
    // Seconds since the last stamp (wrap-safe), then stamps now.
    float Elapsed();

private:
    uint32_t m_stamp;
};

// The game frames played; saved in the save profile as 4 bytes, little-endian.
class PlayCounter {
public:
    explicit PlayCounter(int32_t step) : m_step(step) {}
    void Tick() { m_value += m_step; }
    int32_t GetValue() const { return m_value; }
    void Reset() { m_value = 0; }
    // False when the stream is null or the value is short; the value is then unchanged.
    bool Read(FILE* fp);
    bool Write(FILE* fp) const;

private:
    int32_t m_step;
    int32_t m_value = 0;
};

extern TickTimer* g_tickTimer;
extern PlayCounter* g_playCounter;

// Direction of (x, y) in radians, 0 up to 2 pi, growing from +x towards +y.
double Angle_FromVector(double x, double y);
// The turn from a to b, between -pi and pi.
double Angle_Diff(double a, double b);

// The project's fixed seed pair of the 16-bit generator (row shuffle, noise random table).
constexpr uint16_t RANDOM16_SEED0 = 0x5A17;
constexpr uint16_t RANDOM16_SEED1 = 0x3C61;

// One step of the add-and-byte-swap generator over state[0] (newest) and state[1]:
// t = state[0] + state[1] (16 bits), state[1] = state[0], state[0] = t with its bytes swapped.
// Returns the new state[0].
uint16_t Random16_Step(uint16_t state[2]);

class Random16 {
public:
    Random16(uint16_t state0, uint16_t state1) : m_state{state0, state1} {}
    // One step, mapped into low to high: low + value mod (high - low + 1); low when that divisor is 0.
    uint16_t Next(int16_t low, int16_t high);

private:
    uint16_t m_state[2];
};
