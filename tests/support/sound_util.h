// Helpers of the sound tests: an in-memory stream for the noise library and little file builders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A growable byte stream behind the four noise-library callbacks; the descriptor is a MemStream*.
struct MemStream {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    bool failWrites = false;
};
bool MemStream_Read(void* stream, void* buffer, size_t size, size_t count);
bool MemStream_Write(void* stream, const void* buffer, size_t size, size_t count);
bool MemStream_Seek(void* stream, int origin, int32_t offset);
bool MemStream_Tell(void* stream, int32_t* position);

// Appends little-endian fields and tags.
struct ByteWriter {
    std::vector<uint8_t> bytes;
    ByteWriter& Tag(const std::string& text);
    ByteWriter& U8(uint32_t v);
    ByteWriter& U16(uint32_t v);
    ByteWriter& U32(uint32_t v);
    ByteWriter& F32(float v);
    ByteWriter& VarInt(uint32_t v);
    ByteWriter& Bytes(const std::vector<uint8_t>& more);
};

// A RIFF/WAVE file: "fmt " of 16 bytes (tag, channels, rate, bits), the chunks in between, then "data".
std::vector<uint8_t> MakeWav(int tag, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                             const std::vector<uint8_t>& chunksBeforeData = {});
// 16-bit little-endian sample bytes.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples);

// The slots the headless audio output played once since the last call, in order; the record is cleared.
std::vector<int> SoundUtil_TakePlayed();
