// The rules both WAV readers share (the sound buffers' and the PCM buffer's): the formats taken, the
// smallest data chunk, and where the chunk after an odd-sized one starts.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t WAV_MAX_RATE = 192000;
// How many bytes after an odd-sized chunk's data Wav_TakesPadByte looks at.
constexpr size_t WAV_PAD_PROBE = 5;

// PCM (tag 1), 1 or 2 channels, 8 or 16 bits, a block alignment of channels x bytes per sample and a
// rate of 1 to 192000 Hz.
bool Wav_FormatOk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits);
// A data chunk holds at least one whole frame.
bool Wav_DataOk(uint32_t size, uint16_t blockAlign);
// After a chunk of odd size some files hold a pad byte (the RIFF rule) and some start the next chunk at
// once (as vorlPulse_PCM::WriteWav writes). `next` holds the `count` bytes (up to 5) after the chunk's
// data: the pad byte is taken when the next chunk's id then reads as four printable characters and does
// not without it (a pad byte is never printable in the files that write one).
bool Wav_TakesPadByte(const uint8_t* next, size_t count);
