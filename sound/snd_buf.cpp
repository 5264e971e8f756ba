/*
 * Keeps a table of which sound buffers are filled and forwards calls to the platform audio layer
 * only when a device is set and the slot has a buffer. Samples come straight from memory or from a
 * WAV source that is checked and read chunk by chunk; both ways end in MakeBuffer, which records
 * whether the slot is now filled. The device is either borrowed or opened here, and that decides
 * whether SndBuf_ReleaseAll closes it.
 */
#include "sound/snd_buf.h"

#include "sound/wav_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

struct SndBufState {
    PlatAudioDevice* device = nullptr;
    bool ownDevice = false;
    std::array<bool, SNDBUF_SLOTS> filled{};
};

SndBufState& S() {
    // Built on the first call, so it is ready even if another static initialiser gets here first.
    static SndBufState state;
    return state;
}

bool InRange(int slot) {
    return slot >= 0 && slot < SNDBUF_SLOTS;
}

bool Playable(int slot) {
    // The range test must come before the table is indexed.
    return S().device && InRange(slot) && S().filled[(size_t)slot];
}

uint16_t Le16(const uint8_t* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    // Each byte is widened before the shift, because a high byte shifted by 24 as a plain int
    // could run into the sign bit. Building the value from bytes also makes it independent of the
    // host's byte order.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Where the source stands and how long it is.
bool SourceSpan(DataSource* source, int64_t* position, int64_t* size) {
    if (!source->isFile) {
        *position = source->position;
        *size = source->size;
        return true;
    }
    // A file is measured by seeking to its end, then put back where it was so that reading can go
    // on.
    long here = std::ftell(source->fp);
    if (here < 0 || std::fseek(source->fp, 0, SEEK_END) != 0) {
        return false;
    }
    long end = std::ftell(source->fp);
    if (end < 0 || std::fseek(source->fp, here, SEEK_SET) != 0) {
        return false;
    }
    *position = here;
    *size = end;
    return true;
}

// An attenuation or a rate from a float, clamped before it becomes an integer.
int32_t ClampToInt(float value, int32_t low, int32_t high) {
    // Written as a negation so that NaN also ends up at the low limit. Converting a float that
    // does not fit the integer would be undefined.
    if (!(value >= (float)low)) {
        return low;
    }
    return value >= (float)high ? high : (int32_t)value;
}

bool MakeBuffer(const void* samples, uint32_t byteCount, int channels, int rate, int bits, int slot) {
    bool ok = PlatAudio_CreateBuffer(slot, samples, byteCount, channels, rate, bits);
    S().filled[(size_t)slot] = ok;
    return ok;
}

} // namespace

void SndBuf_UseDevice(PlatAudioDevice* device) {
    S().device = device;
    // A borrowed device is not closed by SndBuf_ReleaseAll, and stays set after it.
    S().ownDevice = false;
}

bool SndBuf_CreateDevice(PlatWindow*) {
    Plat_AudioOpen();
    for (int slot = 0; slot < SNDBUF_SLOTS; ++slot) {
        SndBuf_Release(slot);
    }
    S().device = Plat_AudioDevice();
    S().ownDevice = true;
    return S().device != nullptr;
}

void SndBuf_ReleaseAll() {
    // Buffers are released first, while the device is still open.
    for (int slot = 0; slot < SNDBUF_SLOTS; ++slot) {
        SndBuf_Release(slot);
    }
    if (S().ownDevice) {
        Plat_AudioClose();
        S().device = nullptr;
        S().ownDevice = false;
    }
}

void SndBuf_Release(int slot) {
    if (InRange(slot) && S().filled[(size_t)slot]) {
        PlatAudio_ReleaseBuffer(slot);
        S().filled[(size_t)slot] = false;
    }
}

bool SndBuf_CreateFromPcm(const void* samples, uint32_t byteCount, int channels, int sampleRate,
                          int bitsPerSample, int slot) {
    // Tested before the slot number, so without a device even a slot out of range answers true.
    if (!S().device) {
        return true;
    }
    if (!InRange(slot)) {
        return false;
    }
    return MakeBuffer(samples, byteCount, channels, sampleRate, bitsPerSample, slot);
}

bool SndBuf_ParseWav(DataSource* source, SndWav* out) {
    uint8_t head[44];
    if (!source || !out || !DataSource_Read(head, 1, sizeof head, source)) {
        return false;
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0 ||
        std::memcmp(head + 12, "fmt ", 4) != 0) {
        return false;
    }
    // Fixed offsets work because the format chunk was just required to be the first one, at byte
    // 12; its fields start at byte 20.
    out->formatTag = Le16(head + 20);
    out->channels = Le16(head + 22);
    out->sampleRate = Le32(head + 24);
    out->bytesPerSecond = Le32(head + 28);
    out->blockAlign = Le16(head + 32);
    out->bitsPerSample = Le16(head + 34);
    out->extraSize = Le16(head + 36);
    if (!Wav_FormatOk(out->formatTag, out->channels, out->sampleRate, out->blockAlign, out->bitsPerSample)) {
        return false;
    }
    // Back to the first chunk: the walk below passes over the format chunk by its stored length,
    // so a longer one is handled as well.
    if (!DataSource_Seek(source, 12, 0)) {
        return false;
    }
    // Each round moves on by at least the 8 bytes of a chunk header, so a file without a data
    // chunk ends in a failed read.
    for (;;) {
        uint8_t chunk[8];
        int64_t position = 0;
        int64_t size = 0;
        if (!DataSource_Read(chunk, 1, sizeof chunk, source) || !SourceSpan(source, &position, &size)) {
            return false;
        }
        // Held in 64 bits so that a length of 2^31 or more does not turn negative in the
        // comparisons.
        int64_t length = Le32(chunk + 4);
        int64_t left = size - position;
        if (std::memcmp(chunk, "data", 4) == 0) {
            // The length is compared with what is left before any memory is taken, so a false
            // length cannot cause a huge allocation.
            if (!Wav_DataOk((uint32_t)length, out->blockAlign) || length > left) {
                return false;
            }
            try {
                out->data.assign((size_t)length, 0);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return DataSource_Read(out->data.data(), 1, (size_t)length, source);
        }
        if (length > left || !DataSource_Seek(source, (int32_t)length, 1)) {
            return false;
        }
        // After an odd length a pad byte may or may not follow. The next bytes are read, judged,
        // and stepped back over: with 8 bytes read, the source moves by -7 if there is a pad byte
        // and by -8 if there is none.
        if (length & 1) {
            uint8_t next[WAV_PAD_PROBE];
            const size_t count = (size_t)std::min<int64_t>(WAV_PAD_PROBE, left - length);
            if (!DataSource_Read(next, 1, count, source) ||
                !DataSource_Seek(source, (Wav_TakesPadByte(next, count) ? 1 : 0) - (int32_t)count, 1)) {
                return false;
            }
        }
    }
}

bool SndBuf_CreateFromWav(const char* path, const char* resourceType, int slot) {
    if (!S().device || !InRange(slot)) {
        return false;
    }
    DataSource source;
    if (!DataSource_Open(nullptr, path, resourceType, &source)) {
        return false;
    }
    SndWav wav;
    bool ok = SndBuf_ParseWav(&source, &wav);
    // Closed before the result is looked at, so both outcomes release the source. A failed parse
    // leaves the slot as it was.
    DataSource_Close(&source);
    if (!ok) {
        return false;
    }
    return MakeBuffer(wav.data.data(), (uint32_t)wav.data.size(), wav.channels, (int)wav.sampleRate,
                      wav.bitsPerSample, slot);
}

void SndBuf_PlayOnce(int slot) {
    if (Playable(slot)) {
        PlatAudio_PlayOnce(slot);
    }
}

void SndBuf_PlayLoop(int slot) {
    if (Playable(slot)) {
        PlatAudio_PlayLoop(slot);
    }
}

void SndBuf_Stop(int slot) {
    if (Playable(slot)) {
        PlatAudio_Stop(slot);
    }
}

void SndBuf_SetVolume(int slot, float volume) {
    if (Playable(slot)) {
        // A volume of 0.5 gives -500. Anything above 1 is held at 0, so a louder request stays at
        // full volume.
        PlatAudio_SetAttenuation(slot, ClampToInt(1000.0f * volume - 1000.0f, PLAT_AUDIO_ATTENUATION_MIN, 0));
    }
}

void SndBuf_SetFrequency(int slot, float ratio) {
    if (Playable(slot)) {
        // A ratio of 0.5 gives 22050; a negative one is raised to 0.
        PlatAudio_SetFrequency(slot, ClampToInt(ratio * (float)PLAT_AUDIO_RATE, 0, INT32_MAX / 2));
    }
}
