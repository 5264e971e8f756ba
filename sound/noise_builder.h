// The noise builder: renders noise designs into PCM buffers from 17 one-cycle wave tables, a table of
// pseudo-random samples and a table of pitch ratios.
#pragma once

#include "sound/vorl_data.h"
#include "sound/vorl_noise.h"

#include <array>
#include <vector>

class vorlPulse_PCM;

constexpr int NOISE_CYCLE = 441;         // samples in one cycle of every wave table (100 Hz at 44100 Hz)
constexpr int NOISE_RANDOM_SIZE = 44100; // samples in the random table
constexpr int NOISE_RATIO_STEPS = 3072;  // 16 octaves of 192 steps

// Pitch ratios 2^(i / 192 - 8).
class vorlPulse_Frequency : public vorlData {
public:
    vorlPulse_Frequency(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell);
    bool Build();
    // index ((value + 24576) * 16) / 256, clamped to the table: 0 gives 1.0, 16 units are one step.
    float GetRatio(int32_t value) const;
    float GetRatioByKey(int32_t key) const;
    const float* GetTable(int32_t* count) const;
    // The n-th root of 2, digit by digit from 10^0 to 10^-16.
    static double FindRoot(int n);

private:
    std::vector<float> m_table;
};

struct vorlPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Draws one cycle from control points: overtones (harmonic number, amplitude) or a polyline.
class vorlPulse_Oscillator : public vorlData {
public:
    vorlPulse_Oscillator() = default;
    void SetUp(const vorlPoint* points, int32_t count, int32_t volume, int32_t sampleCount, int32_t range);
    double GetOvertone(int32_t i) const;
    double GetPolyline(int32_t i) const;

private:
    std::vector<vorlPoint> m_points;
    int32_t m_volume = 128;
    int32_t m_sampleCount = 1;
    int32_t m_range = 1;
};

class vorlPulse_NoiseBuilder : public vorlData {
public:
    vorlPulse_NoiseBuilder(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell);
    ~vorlPulse_NoiseBuilder() override;

    bool Init();
    // A new buffer owned by the caller, or null (not initialised, bad format, out of memory).
    // The design is clamped first.
    vorlPulse_PCM* Build(vorlPulse_Noise* design, int32_t channels, int32_t rate, int32_t bits);

    void RandomReset();
    int16_t RandomNext();
    const int16_t* GetWaveTable(int32_t type) const;
    const vorlPulse_Frequency* GetFrequency() const { return m_frequency; }

private:
    uint8_t m_initialised = 0;
    std::array<int16_t*, NOISE_WAVE_TYPES> m_tables{};
    uint16_t m_random[2] = {0, 0};
    vorlPulse_Frequency* m_frequency = nullptr;
};
