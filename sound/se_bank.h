// The sound-effect bank: numbered slots of sound buffers, filled from WAV files or noise designs in
// the resource folder "se". Slots 1 to 6 are also the step sequencer's instruments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class vormelNoise;

constexpr uint32_t SE_SLOT_COUNT = 60;
constexpr int SE_NAME_MAX = 18;
constexpr int SE_FIRST_EFFECT = 7; // below: the sequencer's instruments

// Kinds of SeBank::CreateWave.
enum : int32_t {
    SE_WAVE_PULSE = 0,
    SE_WAVE_TRIANGLE = 1,
    SE_WAVE_RAMP = 2,
};

struct SeSlot {
    uint8_t looping = 0;
    char name[SE_NAME_MAX + 1] = {}; // set only for slots made from a noise design
    float lastVolume = 0;
    float lastRatio = 0;
};

class SeBank {
public:
    explicit SeBank(uint32_t slotCount);
    ~SeBank();
    SeBank(const SeBank&) = delete;
    SeBank& operator=(const SeBank&) = delete;

    // Every operation ignores a slot outside 0 to the slot count minus 1.
    bool Load(const char* name, int32_t slot, bool quiet);
    bool CreateWave(int32_t slot, int32_t kind, float shape);

    void Play(int32_t slot);
    void PlayNow(int32_t slot);
    void Loop(int32_t slot);
    void LoopNow(int32_t slot);
    void StopLoop(int32_t slot);
    void StopAllLoops();
    void Stop(int32_t slot);
    void SetVolume(int32_t slot, float volume);
    void SetVolumeNow(int32_t slot, float volume);
    void SetFrequency(int32_t slot, float ratio);
    void SetFrequencyNow(int32_t slot, float ratio);
    void SetMute(bool mute) { m_mute = mute ? 1 : 0; }
    bool IsMuted() const { return m_mute != 0; }
    // Kept for the settings and the volume scene; the bank itself never reads it.
    float GetEffectVolume() const { return m_effectVolume; }
    void SetEffectVolume(float volume) { m_effectVolume = volume; }

    int32_t FindSlot(const char* name);
    void PlayByName(const char* name);
    void LoopByName(const char* name);
    void StopLoopByName(const char* name);

    uint32_t GetSlotCount() const { return m_slotCount; }
    const SeSlot* GetSlot(int32_t slot) const;

    // File callbacks of the noise library over FILE* streams.
    static bool NoiseRead(void* stream, void* buffer, size_t size, size_t count);
    static bool NoiseWrite(void* stream, const void* buffer, size_t size, size_t count);
    static bool NoiseSeek(void* stream, int origin, int32_t offset);
    static bool NoiseTell(void* stream, int32_t* position);

private:
    bool LoadNoise(const char* name, int32_t slot, bool quiet);
    SeSlot* SlotAt(int32_t slot);

    std::vector<SeSlot> m_slots;
    std::unique_ptr<vormelNoise> m_noise;
    uint8_t m_mute = 0;
    uint32_t m_slotCount = 0;
    float m_effectVolume = 1.0f;
};

extern SeBank* g_seBank;

// The game's effects: the file name of each slot (slot 0 has none) and the order of loading.
extern const char* const g_seSlotNames[SE_SLOT_COUNT];
extern const uint8_t g_seLoadOrder[SE_SLOT_COUNT - 1];
// Fills slots 1 to 59 in that order; slots 1 and 2 quietly, each made as a triangle cycle when it
// does not load.
void SeBank_LoadGameEffects(SeBank& bank);
