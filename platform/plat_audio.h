// Sound output: a software mixer of static PCM buffers, played through the back end's audio device.
//
// The mixer always exists, with or without an output device: buffers can be made, played and stopped
// either way, and without a device nothing is heard. It mixes 44100 Hz, 2 channels, 16 bits.
#pragma once

#include <cstdint>

constexpr int PLAT_AUDIO_BUFFERS = 64;
constexpr int PLAT_AUDIO_RATE = 44100;
constexpr int PLAT_AUDIO_CHANNELS = 2;
constexpr int32_t PLAT_AUDIO_ATTENUATION_MIN = -10000; // hundredths of a decibel
constexpr int32_t PLAT_AUDIO_PAN_MAX = 10000;

// The mixer as a device handle (never null); buffers belong to it.
struct PlatAudioDevice;
PlatAudioDevice* Plat_AudioDevice();

// Opens the output device of the back end (once; later calls answer as the first). False when there
// is none: the mixer then runs on without being heard.
bool Plat_AudioOpen();
// Closes the output device (the mixer and its buffers stay).
void Plat_AudioClose();

// Makes buffer `slot` (0 to 63) from plain PCM: 1 or 2 channels, 8-bit unsigned or 16-bit signed
// little-endian samples, any positive rate. A partial last frame is dropped. A buffer already in the
// slot is replaced. False when a value is out of range or memory runs out (the slot is then empty).
bool PlatAudio_CreateBuffer(int slot, const void* samples, uint32_t byteCount, int channels, int rate,
                            int bits);
void PlatAudio_ReleaseBuffer(int slot);

// Each does nothing for an empty slot or a number outside 0 to 63.
// Rewinds and plays once; at the end the buffer stops with its position back at 0.
void PlatAudio_PlayOnce(int slot);
// Plays looping from the current position (a one-shot that is playing turns into a loop as it is).
void PlatAudio_PlayLoop(int slot);
// Stops; the position stays.
void PlatAudio_Stop(int slot);
// Playback rate in Hz (0: the buffer's own rate); negative values are ignored.
void PlatAudio_SetFrequency(int slot, int32_t hertz);
// Hundredths of a decibel, clamped to -10000 to 0; the gain is 10^(attenuation / 2000).
void PlatAudio_SetAttenuation(int slot, int32_t attenuation);
// -10000 (left) to 10000 (right): the other side is attenuated by that many hundredths of a decibel.
void PlatAudio_SetPan(int slot, int32_t pan);

// Output frames mixed so far: the clock of everything timed by the sound output.
uint64_t PlatAudio_GetClock();
