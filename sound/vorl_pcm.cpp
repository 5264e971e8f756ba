/*
 * Keeps a block of PCM sound, converts its channels, sample width and rate, scales its volume, and
 * reads and writes it as WAV. Samples are interleaved; 8-bit ones are unsigned around 128, 16-bit
 * ones signed with the low byte first. Create makes a block with its format, and each conversion
 * fills a new block, passes it to Adopt and then updates the fields that describe it. Block and
 * fields have to change together, because sizes and sample positions are computed from the fields.
 */
#include "sound/vorl_pcm.h"

#include "sound/wav_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Block sizes are computed in 64 bits and checked against this before they are narrowed.
constexpr int64_t MAX_BLOCK_BYTES = INT32_MAX;

// The index counts samples, not bytes or frames. The cast restores the sign: bytes FF FF give -1,
// not 65535.
int32_t Get16(const uint8_t* block, size_t i) {
    return (int16_t)(block[2 * i] | block[2 * i + 1] << 8);
}

// Stores the low 16 bits without a range check, so callers pass values that already fit.
void Put16(uint8_t* block, size_t i, int32_t v) {
    block[2 * i] = (uint8_t)(v & 0xFF);
    block[2 * i + 1] = (uint8_t)((v >> 8) & 0xFF);
}

// The block comes zeroed; null when the size is out of range or the memory cannot be had.
uint8_t* AllocBlock(int64_t bytes) {
    void* block = nullptr;
    if (bytes < 0 || bytes > MAX_BLOCK_BYTES || !vorlMem_Alloc(&block, (size_t)bytes)) {
        return nullptr;
    }
    return static_cast<uint8_t*>(block);
}

} // namespace

vorlPulse_PCM::vorlPulse_PCM(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell) {
    SetIo(read, write, seek, tell);
}

vorlPulse_PCM::~vorlPulse_PCM() {
    Release();
}

// Clears the format too, so an emptied object reports no size.
void vorlPulse_PCM::Release() {
    vorlMem_Free(reinterpret_cast<void**>(&m_samples));
    m_channels = m_rate = m_bits = 0;
    m_head = m_body = m_tail = 0;
}

// Takes ownership of the block and frees the old one, so a conversion must be done reading
// m_samples by now. The format fields are left to the caller.
void vorlPulse_PCM::Adopt(uint8_t* block) {
    vorlMem_Free(reinterpret_cast<void**>(&m_samples));
    m_samples = block;
}

// `samples` counts frames, one sample for each channel: 1000 frames of 16-bit stereo take 4000
// bytes. The old sound is gone even when this fails.
int vorlPulse_PCM::Create(int32_t channels, int32_t rate, int32_t bits, int32_t samples) {
    Release();
    if (bits != 8 && bits != 16) {
        return VORL_ERR_FORMAT;
    }
    if (channels < 1 || samples < 0) {
        return VORL_ERR_RANGE;
    }
    int64_t bytes = (int64_t)samples * channels * bits / 8;
    uint8_t* block = AllocBlock(bytes);
    if (!block) {
        return VORL_ERR_MEMORY;
    }
    if (bits == 8) {
        // Silence is 128 in 8-bit sound; for 16 bits the zeroed block is silent already.
        std::memset(block, 128, (size_t)bytes);
    }
    m_samples = block;
    m_channels = channels;
    m_rate = rate;
    m_bits = bits;
    m_body = samples;
    return VORL_OK;
}

int64_t vorlPulse_PCM::GetByteSize() const {
    return (int64_t)Frames() * m_channels * m_bits / 8;
}

// The caller now owns the block and has to free it. The format and frame counts stay, so they
// still describe it.
void* vorlPulse_PCM::Detach() {
    void* block = m_samples;
    m_samples = nullptr;
    return block;
}

float vorlPulse_PCM::GetSeconds() const {
    return m_rate ? (float)Frames() / (float)m_rate : 0.0f;
}

// Stops at the first step that fails; the steps done before it are not undone.
bool vorlPulse_PCM::Convert(int32_t channels, int32_t rate, int32_t bits) {
    return ConvertChannels(channels) && ConvertBits(bits) && ConvertRate(rate);
}

// Mono to stereo doubles each sample, stereo to mono takes the mean. Frame counts do not change,
// and on failure the sound stays as it was.
bool vorlPulse_PCM::ConvertChannels(int32_t channels) {
    if (!m_samples) {
        return false;
    }
    if (channels == m_channels) {
        return true;
    }
    if ((channels != 1 && channels != 2) || (m_channels != 1 && m_channels != 2)) {
        return false;
    }
    size_t frames = (size_t)Frames();
    uint8_t* block = AllocBlock((int64_t)frames * channels * m_bits / 8);
    if (!block) {
        return false;
    }
    for (size_t f = 0; f < frames; ++f) {
        if (channels == 2) {
            if (m_bits == 8) {
                block[2 * f] = block[2 * f + 1] = m_samples[f];
            } else {
                Put16(block, 2 * f, Get16(m_samples, f));
                Put16(block, 2 * f + 1, Get16(m_samples, f));
            }
        } else if (m_bits == 8) {
            // The sum is an int, so it cannot overflow a byte: 100 and 103 give 101.
            block[f] = (uint8_t)((m_samples[2 * f] + m_samples[2 * f + 1]) >> 1);
        } else {
            Put16(block, f, (Get16(m_samples, 2 * f) + Get16(m_samples, 2 * f + 1)) / 2);
        }
    }
    Adopt(block);
    m_channels = channels;
    return true;
}

bool vorlPulse_PCM::ConvertBits(int32_t bits) {
    if (!m_samples) {
        return false;
    }
    if (bits == m_bits) {
        return true;
    }
    if (bits != 8 && bits != 16) {
        return false;
    }
    size_t count = (size_t)Frames() * (size_t)m_channels;
    uint8_t* block = AllocBlock((int64_t)count * bits / 8);
    if (!block) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (bits == 8) {
            // Division cuts toward zero: 32767 gives 127 + 128 = 255, and -32768 gives 0.
            block[i] = (uint8_t)(Get16(m_samples, i) / 256 + 128);
        } else {
            // The 8-bit range maps to -32768 up to 32512, as 255 gives 127 * 256.
            Put16(block, i, ((int32_t)m_samples[i] - 128) * 256);
        }
    }
    Adopt(block);
    m_bits = bits;
    return true;
}

// Repeats or drops whole frames without interpolation. Unlike the other two conversions, a failure
// after the first checks empties the sound.
bool vorlPulse_PCM::ConvertRate(int32_t rate) {
    if (!m_samples) {
        return false;
    }
    if (rate == m_rate) {
        return true;
    }
    int64_t frameBytes = FrameBytes();
    if (rate <= 0 || m_rate <= 0 || frameBytes <= 0) {
        Release();
        return false;
    }
    // Rounds the byte count up, then cuts to whole frames. From 44100 to 22050, 1001 frames of 4
    // bytes make 2002 bytes and so 500 frames; with 1-byte frames they make 501.
    auto scaled = [&](int32_t count) {
        int64_t bytes = ((int64_t)count * frameBytes * rate + m_rate - 1) / m_rate;
        return bytes / frameBytes;
    };
    int64_t head = scaled(m_head);
    int64_t body = scaled(m_body);
    int64_t tail = scaled(m_tail);
    int64_t total = head + body + tail;
    // The frame counts are stored as int32_t, so the total has to fit as well as the bytes.
    uint8_t* block = total <= INT32_MAX ? AllocBlock(total * frameBytes) : nullptr;
    if (!block) {
        Release();
        return false;
    }
    int64_t oldFrames = Frames();
    for (int64_t i = 0; i < total; ++i) {
        // The three parts are rounded separately, so the total can run past the source. One 1-byte
        // frame in each part at half the rate still gives 3 frames, and the last would come from
        // frame 4; the limit makes it frame 2.
        int64_t from = std::min<int64_t>(i * m_rate / rate, oldFrames - 1);
        if (from >= 0) {
            std::memcpy(block + i * frameBytes, m_samples + from * frameBytes, (size_t)frameBytes);
        }
    }
    Adopt(block);
    m_rate = rate;
    m_head = (int32_t)head;
    m_body = (int32_t)body;
    m_tail = (int32_t)tail;
    return true;
}

// Works in place. Clamping happens while the value is still a double, so loud samples stop at the
// limit instead of wrapping.
bool vorlPulse_PCM::ScaleVolume(double factor) {
    if (!m_samples || (m_bits != 8 && m_bits != 16)) {
        return false;
    }
    size_t count = (size_t)Frames() * (size_t)m_channels;
    for (size_t i = 0; i < count; ++i) {
        if (m_bits == 8) {
            // Scaled around the 128 midpoint: 200 at factor 2 is 72 * 2 + 128 = 272, stored as
            // 255.
            double v = std::trunc(((int32_t)m_samples[i] - 128) * factor + 128);
            m_samples[i] = (uint8_t)std::clamp(v, 0.0, 255.0);
        } else {
            double v = std::trunc(Get16(m_samples, i) * factor);
            Put16(m_samples, i, (int32_t)std::clamp(v, -32768.0, 32767.0));
        }
    }
    return true;
}

// Copies frames from `first` up to but not including `end`. A sound with head or tail frames is
// refused, and a bad range is found before the target is touched. An empty source empties the
// target and counts as success.
bool vorlPulse_PCM::CopyRange(vorlPulse_PCM& target, int32_t first, int32_t end) const {
    if (m_head != 0 || m_tail != 0) {
        return false;
    }
    if (!m_samples) {
        target.Release();
        return true;
    }
    if (first < 0 || end < first || end > m_body) {
        return false;
    }
    if (target.Create(m_channels, m_rate, m_bits, end - first) != VORL_OK) {
        return false;
    }
    size_t frameBytes = (size_t)FrameBytes();
    std::memcpy(target.m_samples, m_samples + (size_t)first * frameBytes, (size_t)(end - first) * frameBytes);
    return true;
}

bool vorlPulse_PCM::CopyFrom(const vorlPulse_PCM& other) {
    // Needed because Create frees this object's block before the copy.
    if (&other == this) {
        return true;
    }
    CopyIo(other);
    if (!other.m_samples) {
        Release();
        return true;
    }
    // Create puts all frames into the body, whatever the split was in the other sound.
    if (Create(other.m_channels, other.m_rate, other.m_bits, other.Frames()) != VORL_OK) {
        return false;
    }
    std::memcpy(m_samples, other.m_samples, (size_t)GetByteSize());
    return true;
}

// Expects the format chunk first, then walks the chunks until "data". A file without one ends with
// a failed read and VORL_ERR_IO.
int vorlPulse_PCM::ReadWav(void* descriptor) {
    Release();
    char head[16];
    if (!Read(descriptor, head, 1, 16)) {
        return VORL_ERR_IO;
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0 ||
        std::memcmp(head + 12, "fmt ", 4) != 0) {
        return VORL_ERR_FORMAT;
    }
    uint32_t formatSize = 0;
    uint16_t tag = 0, channels = 0, align = 0, bits = 0, extra = 0;
    uint32_t rate = 0, bytesPerSecond = 0;
    // `extra` lies outside a 16-byte format chunk and then holds bytes of the next one. That does
    // no harm, as the seek below goes back to offset 12, where the walk starts with the format
    // chunk again.
    if (!ReadU32(descriptor, &formatSize) || !ReadU16(descriptor, &tag) || !ReadU16(descriptor, &channels) ||
        !ReadU32(descriptor, &rate) || !ReadU32(descriptor, &bytesPerSecond) ||
        !ReadU16(descriptor, &align) || !ReadU16(descriptor, &bits) || !ReadU16(descriptor, &extra)) {
        return VORL_ERR_IO;
    }
    if (!Wav_FormatOk(tag, channels, rate, align, bits)) {
        return VORL_ERR_FORMAT;
    }
    int32_t fileSize = 0;
    if (!Seek(descriptor, 0, 12) || !GetSize(descriptor, &fileSize)) {
        return VORL_ERR_IO;
    }
    for (;;) {
        char tagBytes[4];
        uint32_t size = 0;
        int32_t at = 0;
        if (!Read(descriptor, tagBytes, 1, 4) || !ReadU32(descriptor, &size) || !Tell(descriptor, &at)) {
            Release();
            return VORL_ERR_IO;
        }
        // Besides catching a cut-off file, this keeps the size within int32_t for the seek below.
        if ((int64_t)size > (int64_t)fileSize - at) {
            Release();
            return VORL_ERR_IO;
        }
        if (std::memcmp(tagBytes, "data", 4) == 0) {
            if (!Wav_DataOk(size, align)) {
                return VORL_ERR_IO;
            }
            // Bytes to frames: 4000 bytes of 16-bit stereo are 32000 / 16 / 2 = 1000.
            int code = Create(channels, (int32_t)rate, bits, (int32_t)((int64_t)size * 8 / bits / channels));
            if (code != VORL_OK) {
                return code;
            }
            if (!Read(descriptor, m_samples, 1, (size_t)GetByteSize())) {
                Release();
                return VORL_ERR_IO;
            }
            return VORL_OK;
        }
        if (!Seek(descriptor, 1, (int32_t)size)) {
            return VORL_ERR_IO;
        }
        // RIFF pads odd chunks to an even length, but the pad byte is not taken for granted: the
        // next bytes are read to decide. If 4 were read, the seek is -3 with a pad byte and -4
        // without; near the end of the file fewer are read.
        if (size & 1) {
            uint8_t next[WAV_PAD_PROBE];
            const int64_t left = (int64_t)fileSize - at - size;
            const size_t count = (size_t)std::clamp<int64_t>(left, 0, WAV_PAD_PROBE);
            if ((count && !Read(descriptor, next, 1, count)) ||
                !Seek(descriptor, 1, (Wav_TakesPadByte(next, count) ? 1 : 0) - (int32_t)count)) {
                return VORL_ERR_IO;
            }
        }
    }
}

// Writes straight through without seeking, so every size is worked out beforehand. After a failure
// the part already written remains.
bool vorlPulse_PCM::WriteWav(void* descriptor, const char* text) {
    if (!m_samples) {
        return false;
    }
    uint32_t dataBytes = (uint32_t)GetByteSize();
    uint32_t length = text ? (uint32_t)std::strlen(text) : 0;
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 26 for the format chunk, 12
    // for "fact" and 8 for the data header make 50. The text adds 20 bytes of list headers and its
    // length.
    uint32_t riffSize = dataBytes + 50 + (length ? length + 20 : 0);
    bool ok = Write(descriptor, "RIFF", 1, 4) && WriteU32(descriptor, riffSize) &&
              Write(descriptor, "WAVE", 1, 4) && Write(descriptor, "fmt ", 1, 4) &&
              WriteU32(descriptor, 18) && WriteU16(descriptor, 1) &&
              WriteU16(descriptor, (uint16_t)m_channels) && WriteU32(descriptor, (uint32_t)m_rate) &&
              WriteU32(descriptor, (uint32_t)(m_rate * m_bits * m_channels / 8)) &&
              WriteU16(descriptor, (uint16_t)(m_bits * m_channels / 8)) &&
              WriteU16(descriptor, (uint16_t)m_bits) && WriteU16(descriptor, 0);
    if (ok && length) {
        ok = Write(descriptor, "LIST", 1, 4) && WriteU32(descriptor, length + 12) &&
             Write(descriptor, "INFO", 1, 4) && Write(descriptor, "ISFT", 1, 4) &&
             WriteU32(descriptor, length) && Write(descriptor, text, 1, length);
    }
    return ok && Write(descriptor, "fact", 1, 4) && WriteU32(descriptor, 4) &&
           WriteU32(descriptor, (uint32_t)Frames()) && Write(descriptor, "data", 1, 4) &&
           WriteU32(descriptor, dataBytes) && Write(descriptor, m_samples, 1, dataBytes);
}
