/*
 * Mixes the playing voices into 16-bit stereo at one output rate. The PlatAudio functions pack
 * each request into an AudioCall and pass it to the back end, whose AudioMixer_Apply changes the
 * voices that AudioMixer_Mix later reads. Samples are converted before the call is submitted, so
 * applying it only moves a finished buffer into its slot. Nothing here locks the voices: the back
 * end must keep Apply and Mix apart. Only the clock is atomic and can be read from any thread.
 */
#include "platform/common/audio_mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Bounds the sum array on the stack: 2 * 1024 floats take 8192 bytes, however many frames are
// asked for.
constexpr int MIX_BLOCK = 1024;
constexpr uint64_t ONE = 1ull << 32; // positions are frames in 32.32 fixed point
// Turns the low 32 bits of a position into a fraction of a frame: 0x80000000 becomes 0.5.
constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

struct Voice {
    std::unique_ptr<AudioMixBuffer> buffer;
    bool playing = false;
    bool looping = false;
    uint64_t position = 0;
    int32_t frequency = 0; // 0: the buffer's own rate
    int32_t attenuation = 0;
    int32_t pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
};

struct Mixer {
    std::array<Voice, PLAT_AUDIO_BUFFERS> voices;
    // Counts the frames mixed so far, whether or not a voice was playing.
    std::atomic<uint64_t> clock{0};
};

// Never destroyed: an audio thread may still mix while the program exits.
Mixer& M() {
    static Mixer* mixer = new Mixer;
    return *mixer;
}

// A slot without a buffer counts as no voice, so play, stop and volume calls on it have no effect.
Voice* VoiceAt(int slot) {
    if (slot < 0 || slot >= PLAT_AUDIO_BUFFERS || !M().voices[(size_t)slot].buffer) {
        return nullptr;
    }
    return &M().voices[(size_t)slot];
}

// The unit is a hundredth of a decibel: 0 gives 1.0, -600 about 0.5 and -2000 gives 0.1.
float CentibelGain(int32_t attenuation) {
    return (float)std::pow(10.0, attenuation / 2000.0);
}

// Pan only lowers the far side and never raises the near one: a pan of 2000 leaves the right at
// full gain and cuts the left to a tenth. The gains are stored so that the power function runs on
// a change, not for each sample.
void UpdateGains(Voice& v) {
    float gain = CentibelGain(v.attenuation);
    v.gainLeft = gain * (v.pan > 0 ? CentibelGain(-v.pan) : 1.0f);
    v.gainRight = gain * (v.pan < 0 ? CentibelGain(v.pan) : 1.0f);
}

// The guard frame follows the play mode: frame 0 while looping, silence otherwise.
void SetGuard(Voice& v) {
    AudioMixBuffer& b = *v.buffer;
    // AudioMixer_Prepare allocates one frame more than the count, so this stays in range even for
    // an empty buffer.
    float* guard = b.samples.data() + (size_t)b.frames * (size_t)b.channels;
    for (int c = 0; c < b.channels; ++c) {
        guard[c] = v.looping ? b.samples[(size_t)c] : 0.0f;
    }
}

// The distance in source frames between two output frames, as 32.32 fixed point. A buffer at half
// the output rate gives 0x80000000. The rate is at least 1 hertz, so the step is never 0 and
// MixVoice can divide by it.
uint64_t StepOf(const Voice& v) {
    int64_t hertz = v.frequency > 0 ? v.frequency : v.buffer->rate;
    return (uint64_t)(((unsigned __int128)hertz << 32) / PLAT_AUDIO_RATE);
}

// Adds to the output instead of setting it, which is how voices are summed. The caller limits the
// count so that each position read lies before the end; the next frame is then at worst the guard
// frame.
template <int Channels>
void MixRun(const float* src, uint64_t& position, uint64_t step, float gainLeft, float gainRight, float* out,
            int count) {
    for (int k = 0; k < count; ++k) {
        size_t i = (size_t)(position >> 32) * Channels;
        float frac = (float)(uint32_t)position * FRACTION_SCALE;
        float left = src[i] + (src[i + Channels] - src[i]) * frac;
        float right = left;
        if constexpr (Channels == 2) {
            // Samples are interleaved, so i + 1 and i + 3 are the right channel of this frame and
            // of the next.
            right = src[i + 1] + (src[i + 3] - src[i + 1]) * frac;
        }
        out[2 * k] += left * gainLeft;
        out[2 * k + 1] += right * gainRight;
        position += step;
    }
}

void MixVoice(Voice& v, float* out, int frames) {
    const AudioMixBuffer& b = *v.buffer;
    uint64_t end = (uint64_t)b.frames << 32;
    uint64_t step = StepOf(v);
    int done = 0;
    while (v.playing && done < frames) {
        if (v.position >= end) {
            if (!v.looping) {
                v.playing = false;
                v.position = 0;
                break;
            }
            // With 10 frames, position 10.25 becomes 0.25. The remainder also copes with a step
            // longer than the whole buffer.
            v.position %= end; // a wrap carries the fraction
        }
        // Rounds up: at position 8.5 of 10 with a step of 1, two outputs fit, at 8.5 and 9.5.
        uint64_t left = (end - v.position + step - 1) / step; // outputs before the end is reached
        int count = (int)std::min<uint64_t>(left, (uint64_t)(frames - done));
        if (b.channels == 2) {
            MixRun<2>(b.samples.data(), v.position, step, v.gainLeft, v.gainRight, out + 2 * done, count);
        } else {
            MixRun<1>(b.samples.data(), v.position, step, v.gainLeft, v.gainRight, out + 2 * done, count);
        }
        done += count;
    }
    // A sound that ends exactly with this block is stopped now, so that its state does not read as
    // playing until the next mix.
    if (v.playing && !v.looping && v.position >= end) {
        v.playing = false;
        v.position = 0;
    }
}

} // namespace

PlatAudioDevice* Plat_AudioDevice() {
    return reinterpret_cast<PlatAudioDevice*>(&M());
}

std::unique_ptr<AudioMixBuffer> AudioMixer_Prepare(const void* samples, uint32_t byteCount, int channels,
                                                   int rate, int bits) {
    // A null pointer is accepted with a byte count of 0 and gives an empty buffer.
    if ((!samples && byteCount) || (channels != 1 && channels != 2) || rate <= 0 ||
        (bits != 8 && bits != 16)) {
        return nullptr;
    }
    uint32_t frameBytes = (uint32_t)(channels * bits / 8);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames and leave 2
    // bytes unused.
    uint32_t frames = byteCount / frameBytes;
    std::unique_ptr<AudioMixBuffer> b(new (std::nothrow) AudioMixBuffer);
    if (!b) {
        return nullptr;
    }
    try {
        b->samples.assign(((size_t)frames + 1) * (size_t)channels, 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    b->frames = frames;
    b->channels = channels;
    b->rate = rate;
    const auto* in = static_cast<const uint8_t*>(samples);
    size_t count = (size_t)frames * (size_t)channels;
    for (size_t i = 0; i < count; ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. 16-bit samples are put together from little-endian bytes, which needs no
        // alignment of the input.
        b->samples[i] =
            bits == 8 ? (int16_t)(((int)in[i] - 128) * 256) : (int16_t)(in[2 * i] | (in[2 * i + 1] << 8));
    }
    return b;
}

void AudioMixer_Apply(AudioCall& call) {
    if (call.slot < 0 || call.slot >= PLAT_AUDIO_BUFFERS) {
        return;
    }
    if (call.kind == AUDIO_CALL_CREATE || call.kind == AUDIO_CALL_RELEASE) {
        Voice& v = M().voices[(size_t)call.slot];
        // Creating and releasing both start from a fresh voice, so play state, frequency,
        // attenuation and pan do not carry over to the next buffer. A release simply brings no
        // buffer.
        v = Voice();
        v.buffer = std::move(call.buffer);
        if (v.buffer) {
            SetGuard(v);
        }
        return;
    }
    Voice* v = VoiceAt(call.slot);
    if (!v) {
        return;
    }
    switch (call.kind) {
    case AUDIO_CALL_PLAY_ONCE:
        // Playing once rewinds, while looping goes on from the current position, so a stopped
        // sound can be resumed as a loop.
        v->position = 0;
        v->looping = false;
        v->playing = true;
        SetGuard(*v);
        break;
    case AUDIO_CALL_PLAY_LOOP:
        v->looping = true;
        v->playing = true;
        SetGuard(*v);
        break;
    case AUDIO_CALL_STOP:
        v->playing = false;
        break;
    case AUDIO_CALL_FREQUENCY:
        // Negative values are ignored; 0 returns to the buffer's own rate.
        if (call.value >= 0) {
            v->frequency = call.value;
        }
        break;
    case AUDIO_CALL_ATTENUATION:
        v->attenuation = std::clamp(call.value, PLAT_AUDIO_ATTENUATION_MIN, (int32_t)0);
        UpdateGains(*v);
        break;
    case AUDIO_CALL_PAN:
        v->pan = std::clamp(call.value, -PLAT_AUDIO_PAN_MAX, PLAT_AUDIO_PAN_MAX);
        UpdateGains(*v);
        break;
    default:
        break;
    }
}

void AudioMixer_Mix(int16_t* out, int frames) {
    Mixer& m = M();
    float sum[2 * MIX_BLOCK];
    for (int done = 0; done < frames;) {
        int count = std::min(MIX_BLOCK, frames - done);
        std::memset(sum, 0, sizeof(float) * 2 * (size_t)count);
        for (Voice& v : m.voices) {
            // An empty buffer must not reach MixVoice, where a looping voice would take a
            // remainder by 0.
            if (v.playing && v.buffer && v.buffer->frames > 0) {
                MixVoice(v, sum, count);
            } else if (v.playing) {
                v.playing = false;
            }
        }
        for (int i = 0; i < 2 * count; ++i) {
            // Voices are summed as floats and clipped only here: two at 20000 make 40000, which is
            // written as 32767.
            float s = std::clamp(sum[i], -32768.0f, 32767.0f);
            out[2 * done + i] = (int16_t)std::lrint(s);
        }
        done += count;
        m.clock.fetch_add((uint64_t)count, std::memory_order_relaxed);
    }
}

// Changes the voices directly and not through AudioBackend_Submit, so no thread may be mixing
// meanwhile.
void AudioMixer_Reset() {
    Mixer& m = M();
    for (Voice& v : m.voices) {
        v = Voice();
    }
    m.clock.store(0);
}

AudioVoiceState AudioMixer_GetVoice(int slot) {
    AudioVoiceState s;
    Voice* v = VoiceAt(slot);
    if (!v) {
        return s;
    }
    s.exists = true;
    s.playing = v->playing;
    s.looping = v->looping;
    s.position = (double)v->position / (double)ONE;
    s.frames = v->buffer->frames;
    s.frequency = v->frequency;
    s.attenuation = v->attenuation;
    s.pan = v->pan;
    return s;
}

// --- plat_audio.h: every change goes through the back end in call order ---------------------------------

namespace {

void Submit(AudioCallKind kind, int slot, int32_t value = 0) {
    if (slot < 0 || slot >= PLAT_AUDIO_BUFFERS) {
        return;
    }
    AudioCall call;
    call.kind = kind;
    call.slot = slot;
    call.value = value;
    AudioBackend_Submit(call);
}

} // namespace

bool PlatAudio_CreateBuffer(int slot, const void* samples, uint32_t byteCount, int channels, int rate,
                            int bits) {
    if (slot < 0 || slot >= PLAT_AUDIO_BUFFERS) {
        return false;
    }
    AudioCall call;
    call.kind = AUDIO_CALL_CREATE;
    call.slot = slot;
    call.buffer = AudioMixer_Prepare(samples, byteCount, channels, rate, bits);
    // The result and the frame count are read before submitting, because the mixer takes the
    // buffer out of the call.
    bool ok = call.buffer != nullptr;
    call.value = ok ? (int32_t)call.buffer->frames : 0;
    // Samples that cannot be converted still empty the slot, so a later play does not bring back
    // the old sound.
    call.kind = ok ? AUDIO_CALL_CREATE : AUDIO_CALL_RELEASE;
    AudioBackend_Submit(call);
    return ok;
}

void PlatAudio_ReleaseBuffer(int slot) {
    Submit(AUDIO_CALL_RELEASE, slot);
}
void PlatAudio_PlayOnce(int slot) {
    Submit(AUDIO_CALL_PLAY_ONCE, slot);
}
void PlatAudio_PlayLoop(int slot) {
    Submit(AUDIO_CALL_PLAY_LOOP, slot);
}
void PlatAudio_Stop(int slot) {
    Submit(AUDIO_CALL_STOP, slot);
}
void PlatAudio_SetFrequency(int slot, int32_t hertz) {
    Submit(AUDIO_CALL_FREQUENCY, slot, hertz);
}
void PlatAudio_SetAttenuation(int slot, int32_t attenuation) {
    Submit(AUDIO_CALL_ATTENUATION, slot, attenuation);
}
void PlatAudio_SetPan(int slot, int32_t pan) {
    Submit(AUDIO_CALL_PAN, slot, pan);
}

uint64_t PlatAudio_GetClock() {
    return M().clock.load(std::memory_order_relaxed);
}
