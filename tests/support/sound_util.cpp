/*
 * Gives sound tests an in-memory stream behind read, write, seek and tell callbacks, builders for
 * little-endian binary data and WAV files, and a way to collect the effects played. The builder
 * methods return the writer itself, so calls can be chained.
 */
#include "support/sound_util.h"

#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"

#include <cstring>

bool MemStream_Read(void* stream, void* buffer, size_t size, size_t count) {
    auto* s = static_cast<MemStream*>(stream);
    size_t n = size * count;
    // All or nothing: a short read fails and leaves the position alone. Comparing with the
    // remaining bytes avoids overflow in position + n.
    if (s->position > s->bytes.size() || s->bytes.size() - s->position < n) {
        return false;
    }
    if (n) {
        std::memcpy(buffer, s->bytes.data() + s->position, n);
    }
    s->position += n;
    return true;
}

bool MemStream_Write(void* stream, const void* buffer, size_t size, size_t count) {
    auto* s = static_cast<MemStream*>(stream);
    if (s->failWrites) {
        return false;
    }
    size_t n = size * count;
    // Writing past the end grows the stream; writing inside it overwrites in place.
    if (s->bytes.size() < s->position + n) {
        s->bytes.resize(s->position + n);
    }
    if (n) {
        std::memcpy(s->bytes.data() + s->position, buffer, n);
    }
    s->position += n;
    return true;
}

bool MemStream_Seek(void* stream, int origin, int32_t offset) {
    auto* s = static_cast<MemStream*>(stream);
    // Origins 0, 1 and 2 count from the start, the current position and the end. A target beyond
    // the end is accepted, but one below zero is not.
    int64_t base = origin == 0 ? 0 : origin == 1 ? (int64_t)s->position : (int64_t)s->bytes.size();
    int64_t target = base + offset;
    if (origin < 0 || origin > 2 || target < 0) {
        return false;
    }
    s->position = (size_t)target;
    return true;
}

bool MemStream_Tell(void* stream, int32_t* position) {
    *position = (int32_t) static_cast<MemStream*>(stream)->position;
    return true;
}

ByteWriter& ByteWriter::Tag(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

ByteWriter& ByteWriter::U8(uint32_t v) {
    bytes.push_back((uint8_t)v);
    return *this;
}

// Low byte first: 0x1234 is stored as 34 12.
ByteWriter& ByteWriter::U16(uint32_t v) {
    return U8(v).U8(v >> 8);
}
ByteWriter& ByteWriter::U32(uint32_t v) {
    return U16(v).U16(v >> 16);
}

ByteWriter& ByteWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

// Seven bits per byte, lowest group first, with the top bit set on all but the last byte: 300
// becomes AC 02.
ByteWriter& ByteWriter::VarInt(uint32_t v) {
    while (v >= 0x80) {
        U8((v & 0x7F) | 0x80);
        v >>= 7;
    }
    return U8(v);
}

ByteWriter& ByteWriter::Bytes(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

std::vector<uint8_t> MakeWav(int tag, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                             const std::vector<uint8_t>& chunksBeforeData) {
    ByteWriter w;
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data header, plus the contents. `chunksBeforeData` must bring its own chunk headers.
    uint32_t riff = (uint32_t)(4 + 24 + chunksBeforeData.size() + 8 + data.size());
    w.Tag("RIFF").U32(riff).Tag("WAVE").Tag("fmt ").U32(16);
    w.U16((uint32_t)tag)
        .U16((uint32_t)channels)
        .U32((uint32_t)rate)
        .U32((uint32_t)(rate * channels * bits / 8));
    w.U16((uint32_t)(channels * bits / 8)).U16((uint32_t)bits);
    w.Bytes(chunksBeforeData).Tag("data").U32((uint32_t)data.size()).Bytes(data);
    return w.bytes;
}

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    ByteWriter w;
    for (int16_t s : samples) {
        w.U16((uint16_t)s);
    }
    return w.bytes;
}

std::vector<int> SoundUtil_TakePlayed() {
    std::vector<int> slots;
    for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
        if (c.kind == AUDIO_CALL_PLAY_ONCE) {
            slots.push_back(c.slot);
        }
    }
    // Clears calls of every kind, not just the ones returned.
    Headless_ClearAudioCalls();
    return slots;
}
