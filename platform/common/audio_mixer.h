// The software mixer behind plat_audio.h, shared by both back ends. The calls of plat_audio.h become
// AudioCall records that the back end applies in call order, safely against the thread that mixes;
// the back end pulls the mixed output with AudioMixer_Mix.
#pragma once

#include "platform/plat_audio.h"

#include <cstdint>
#include <memory>
#include <vector>

// One buffer's samples as the mixer keeps them: floats on the 16-bit scale, interleaved, with one guard frame
// after the last (a copy of frame 0 while looping, silence otherwise) so that interpolation never looks past
// it.
struct AudioMixBuffer {
    std::vector<float> samples;
    uint32_t frames = 0;
    int channels = 1;
    int32_t rate = PLAT_AUDIO_RATE;
};

enum AudioCallKind : uint8_t {
    AUDIO_CALL_CREATE,
    AUDIO_CALL_RELEASE,
    AUDIO_CALL_PLAY_ONCE,
    AUDIO_CALL_PLAY_LOOP,
    AUDIO_CALL_STOP,
    AUDIO_CALL_FREQUENCY,
    AUDIO_CALL_ATTENUATION,
    AUDIO_CALL_PAN,
};

struct AudioCall {
    AudioCallKind kind = AUDIO_CALL_STOP;
    int slot = 0;
    int32_t value = 0;                      // frequency, attenuation or pan; frames for CREATE
    std::unique_ptr<AudioMixBuffer> buffer; // CREATE: taken by the mixer when applied
};

// Implemented by each back end: AudioMixer_Apply under whatever keeps the mixing thread out.
void AudioBackend_Submit(AudioCall& call);

// Converts PCM (see PlatAudio_CreateBuffer) into a mixer buffer; null when the format is not supported.
std::unique_ptr<AudioMixBuffer> AudioMixer_Prepare(const void* samples, uint32_t byteCount, int channels,
                                                   int rate, int bits);
void AudioMixer_Apply(AudioCall& call);
// Mixes `frames` stereo frames into out (2 × frames samples) and advances the clock.
void AudioMixer_Mix(int16_t* out, int frames);
// Every buffer released, the clock back at 0.
void AudioMixer_Reset();

// A voice as it stands (for tests; read where no other thread mixes).
struct AudioVoiceState {
    bool exists = false;
    bool playing = false;
    bool looping = false;
    double position = 0; // frames
    uint32_t frames = 0;
    int32_t frequency = 0;
    int32_t attenuation = 0;
    int32_t pan = 0;
};
AudioVoiceState AudioMixer_GetVoice(int slot);
