/*
 * Turns a design stream into a bare sample block in the chosen quality. Init must succeed before
 * Generate, which reads the design, has the builder render it to PCM and detaches the result for
 * the caller. SetQuality affects later Generate calls only.
 */
#include "sound/vormel_noise.h"

#include "sound/noise_builder.h"
#include "sound/vorl_noise.h"
#include "sound/vorl_pcm.h"

#include <memory>
#include <new>

vormelNoise::vormelNoise(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell) {
    SetIo(read, write, seek, tell);
}

vormelNoise::~vormelNoise() {
    delete m_builder;
}

bool vormelNoise::Init() {
    if (m_builder) {
        return true;
    }
    auto* builder = new (std::nothrow) vorlPulse_NoiseBuilder(m_read, m_write, m_seek, m_tell);
    // The builder is stored only once its own Init has succeeded, so a non-null m_builder means
    // ready, and a failed Init can be tried again.
    if (!builder || !builder->Init()) {
        delete builder;
        return false;
    }
    m_builder = builder;
    return true;
}

bool vormelNoise::Generate(void* descriptor, void** samples, uint32_t* byteSize) {
    if (!m_builder) {
        return false;
    }
    std::unique_ptr<vorlPulse_Noise> design(new (std::nothrow)
                                                vorlPulse_Noise(m_read, m_write, m_seek, m_tell));
    if (!design || design->Read(descriptor) != VORL_OK) {
        return false;
    }
    std::unique_ptr<vorlPulse_PCM> pcm(m_builder->Build(design.get(), m_channels, m_rate, m_bits));
    if (!pcm) {
        return false;
    }
    if (byteSize) {
        *byteSize = (uint32_t)pcm->GetByteSize();
    }
    // Detaching keeps the block alive when pcm is destroyed at the end of this method.
    void* block = pcm->Detach();
    if (samples) {
        *samples = block;
    } else {
        vorlMem_Free(&block);
    }
    return true;
}

// All three values are checked before one is stored, so a refused call keeps the previous quality.
bool vormelNoise::SetQuality(int32_t channels, int32_t rate, int32_t bits) {
    bool rateOk = rate == 11025 || rate == 22050 || rate == 44100 || rate == 48000;
    if ((channels != 1 && channels != 2) || !rateOk || (bits != 8 && bits != 16)) {
        return false;
    }
    m_channels = channels;
    m_rate = rate;
    m_bits = bits;
    return true;
}

void vormelNoise::GetQuality(int32_t* channels, int32_t* rate, int32_t* bits) const {
    if (channels) {
        *channels = m_channels;
    }
    if (rate) {
        *rate = m_rate;
    }
    if (bits) {
        *bits = m_bits;
    }
}
