// A block of interleaved PCM samples with its format; conversions and RIFF/WAVE reading and writing.
#pragma once

#include "sound/vorl_data.h"

class vorlPulse_PCM : public vorlData {
public:
    vorlPulse_PCM(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell);
    ~vorlPulse_PCM() override;

    // 0, VORL_ERR_FORMAT (bits other than 8 or 16), VORL_ERR_RANGE (channels below 1 or a negative
    // count) or VORL_ERR_MEMORY. The block is filled with silence.
    int Create(int32_t channels, int32_t rate, int32_t bits, int32_t samples);
    void Release();

    void* GetData() { return m_samples; }
    const void* GetSamples() const { return m_samples; }
    int64_t GetByteSize() const;
    // Hands the block to the caller (free it with free); the counts stay.
    void* Detach();

    int32_t GetChannels() const { return m_channels; }
    int32_t GetRate() const { return m_rate; }
    int32_t GetBits() const { return m_bits; }
    int32_t GetHead() const { return m_head; }
    int32_t GetBody() const { return m_body; }
    int32_t GetTail() const { return m_tail; }
    float GetSeconds() const;

    bool Convert(int32_t channels, int32_t rate, int32_t bits);
    bool ConvertChannels(int32_t channels);
    bool ConvertBits(int32_t bits);
    bool ConvertRate(int32_t rate);
    bool ScaleVolume(double factor);
    // Frames first to end of the body into target (created with this format).
    bool CopyRange(vorlPulse_PCM& target, int32_t first, int32_t end) const;
    bool CopyFrom(const vorlPulse_PCM& other);

    int ReadWav(void* descriptor);
    bool WriteWav(void* descriptor, const char* text);

private:
    int32_t FrameBytes() const { return m_channels * m_bits / 8; }
    int32_t Frames() const { return m_head + m_body + m_tail; }
    // Replaces the block, keeping the format fields as the caller sets them.
    void Adopt(uint8_t* block);

    int32_t m_channels = 0;
    int32_t m_rate = 0;
    int32_t m_bits = 0;
    int32_t m_head = 0;
    int32_t m_body = 0;
    int32_t m_tail = 0;
    uint8_t* m_samples = nullptr;
};
