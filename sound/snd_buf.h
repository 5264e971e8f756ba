// Sound buffers: a table of 64 slots over the sound output's static buffers.
#pragma once

#include "engine/data_file.h"
#include "platform/plat_audio.h"

#include <cstdint>
#include <vector>

constexpr int SNDBUF_SLOTS = PLAT_AUDIO_BUFFERS;

struct PlatWindow;

// A WAV file as read by SndBuf_ParseWav.
struct SndWav {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    std::vector<uint8_t> data;
};

// Takes a device that belongs to somebody else (it is never released here).
void SndBuf_UseDevice(PlatAudioDevice* device);
// Opens a device of the module's own and empties the slots.
bool SndBuf_CreateDevice(PlatWindow* window);
// Releases every buffer and, when it is the module's own, the device.
void SndBuf_ReleaseAll();
void SndBuf_Release(int slot);

// Without a device: true and nothing made. False for a slot outside 0 to 63 or a buffer that
// cannot be made (the slot is then empty).
bool SndBuf_CreateFromPcm(const void* samples, uint32_t byteCount, int channels, int sampleRate,
                          int bitsPerSample, int slot);
// type null: path names a file; otherwise a program resource. False without a device.
bool SndBuf_CreateFromWav(const char* path, const char* resourceType, int slot);
// Reads a PCM WAV (1 or 2 channels, 8 or 16 bits) from the source.
bool SndBuf_ParseWav(DataSource* source, SndWav* out);

// Each does nothing without a device, for an empty slot or a number outside 0 to 63.
void SndBuf_PlayOnce(int slot);
void SndBuf_PlayLoop(int slot);
void SndBuf_Stop(int slot);
// Attenuation trunc(1000 * volume - 1000) hundredths of a decibel: 1 is full, 0 is -10 dB.
void SndBuf_SetVolume(int slot, float volume);
// Playback rate trunc(ratio * 44100) Hz.
void SndBuf_SetFrequency(int slot, float ratio);
