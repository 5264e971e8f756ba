// The front of the noise library: renders a noise-design stream into one block of samples.
#pragma once

#include "sound/vorl_data.h"

class vorlPulse_NoiseBuilder;

class vormelNoise : public vorlData {
public:
    vormelNoise(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell);
    ~vormelNoise() override;

    // Makes and initialises the builder once.
    bool Init();
    // Reads a design from the descriptor and renders it; the caller frees *samples with free.
    bool Generate(void* descriptor, void** samples, uint32_t* byteSize);
    // Channels 1 or 2; rate 11025, 22050, 44100 or 48000; bits 8 or 16.
    bool SetQuality(int32_t channels, int32_t rate, int32_t bits);
    void GetQuality(int32_t* channels, int32_t* rate, int32_t* bits) const;

private:
    vorlPulse_NoiseBuilder* m_builder = nullptr;
    int32_t m_channels = 2;
    int32_t m_rate = 44100;
    int32_t m_bits = 16;
};
