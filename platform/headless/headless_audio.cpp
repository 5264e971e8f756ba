// Headless sound: the mixer without a device; buffer calls are recorded for tests.
#include "platform/common/audio_mixer.h"
#include "platform/common/vormel.h"
#include "platform/headless/headless.h"

namespace {

std::vector<HeadlessAudioCall>& Calls() {
    static std::vector<HeadlessAudioCall> calls;
    return calls;
}

} // namespace

bool Plat_AudioOpen() {
    return false;
}
void Plat_AudioClose() {}

// The call is recorded before the mixer applies it, so the list keeps the order of submission.
void AudioBackend_Submit(AudioCall& call) {
    Calls().push_back(HeadlessAudioCall{call.kind, call.slot, call.value});
    AudioMixer_Apply(call);
}

// Refers to the live list: a later submit or clear changes what the caller sees.
const std::vector<HeadlessAudioCall>& Headless_AudioCalls() {
    return Calls();
}
void Headless_ClearAudioCalls() {
    Calls().clear();
}

// Samples are interleaved for two channels, so 3 frames give 6 values; zero or negative counts
// give an empty vector.
std::vector<int16_t> Headless_PullAudio(int frames) {
    std::vector<int16_t> out((size_t)(frames > 0 ? frames : 0) * 2);
    AudioMixer_Mix(out.data(), frames > 0 ? frames : 0);
    return out;
}

void Headless_ResetAudio() {
    vormel_Reset();
    AudioMixer_Reset();
    Calls().clear();
}
