// Noise designs: up to four units, each an oscillator with pitch and volume modulators, an envelope
// and a pan; the ".vmnoise" file format with its reader and writer.
#pragma once

#include "sound/vorl_data.h"

#include <vector>

constexpr uint32_t NOISE_VERSION = 20120418;
constexpr int NOISE_MAX_UNITS = 4;
constexpr int NOISE_MAX_POINTS = 3;
constexpr int32_t NOISE_MAX_SAMPLES = 480000;
constexpr int NOISE_WAVE_TYPES = 17;

// Block flags of a unit in the file.
enum : uint32_t {
    NOISE_BLOCK_ENVELOPE = 0x04,
    NOISE_BLOCK_PAN = 0x08,
    NOISE_BLOCK_MAIN = 0x10,
    NOISE_BLOCK_FREQUENCY = 0x20,
    NOISE_BLOCK_VOLUME = 0x40,
    NOISE_BLOCK_ALL = 0x7C,
};

enum : int32_t {
    NOISE_WAVE_NONE = 0,
    NOISE_WAVE_SINE = 1,
    NOISE_WAVE_SAW = 2,
    NOISE_WAVE_SQUARE = 3,
    NOISE_WAVE_RANDOM = 4,
    NOISE_WAVE_SAW_SOFT = 5,
    NOISE_WAVE_SQUARE_SOFT = 6,
    NOISE_WAVE_TRIANGLE = 7,
    NOISE_WAVE_RANDOM_HOLD = 8,
    NOISE_WAVE_PULSE_3 = 9,
    NOISE_WAVE_PULSE_4 = 10,
    NOISE_WAVE_PULSE_8 = 11,
    NOISE_WAVE_PULSE_16 = 12,
    NOISE_WAVE_STEPS_3 = 13,
    NOISE_WAVE_STEPS_4 = 14,
    NOISE_WAVE_STEPS_6 = 15,
    NOISE_WAVE_STEPS_8 = 16,
};

struct vorlEnvPoint {
    int32_t duration = 0; // milliseconds of the ramp that ends here, 0 to 10000
    int32_t volume = 0;   // percent, 0 to 100
};

struct vorlNoiseOsc {
    int32_t waveType = NOISE_WAVE_NONE; // 0 to 16
    float frequency = 0;                // hertz, 0 to 44100
    float volume = 0;                   // percent, 0 to 200
    float offset = 0;                   // percent of a cycle, 0 to 100
    uint8_t reverse = 0;
};

struct vorlNoiseUnit {
    uint8_t enabled = 0;
    std::vector<vorlEnvPoint> points; // 0 to 3
    int32_t pan = 0;                  // -100 left to 100 right
    vorlNoiseOsc main;
    vorlNoiseOsc frequency;
    vorlNoiseOsc volume;
};

class vorlPulse_Noise : public vorlData {
public:
    vorlPulse_Noise(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell);
    ~vorlPulse_Noise() override;

    // 0 or an error code; after an error the design holds no units. Values are not clamped.
    int Read(void* descriptor);
    // Writes the enabled units; *runningSize (when given) grows by the bytes written.
    bool Write(void* descriptor, int32_t* runningSize);
    // Every value into its range (done before rendering).
    void Clamp();

    int32_t GetSampleCount() const { return m_sampleCount; }
    void SetSampleCount(int32_t count) { m_sampleCount = count; }
    float GetSeconds() const { return (float)m_sampleCount / 44100.0f; }
    int32_t GetUnitCount() const { return (int32_t)m_units.size(); }
    vorlNoiseUnit* GetUnit(int32_t i);
    const vorlNoiseUnit* GetUnit(int32_t i) const;
    void Release();
    // Zeroed units, each with that many zeroed points.
    bool Allocate(int32_t units, int32_t points);
    bool Copy(const vorlPulse_Noise& other);
    // -1 without an other, 0 when equal, 1 when anything differs.
    int Compare(const vorlPulse_Noise* other) const;

private:
    int ReadUnit(void* descriptor, vorlNoiseUnit& unit);
    int ReadOsc(void* descriptor, vorlNoiseOsc& osc);
    bool WriteUnit(void* descriptor, const vorlNoiseUnit& unit, int32_t* size);
    bool WriteOsc(void* descriptor, const vorlNoiseOsc& osc, int32_t* size);

    int32_t m_sampleCount = 0;
    std::vector<vorlNoiseUnit> m_units;
};
