// The SDL audio device: 44100 Hz, 2 channels, 16 bits, fed by the software mixer.
#include "platform/common/audio_mixer.h"
#include "platform/sdl/sdl_internal.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int DEVICE_FRAMES = 512; // about 12 ms per callback
constexpr int CLOCK_BLOCK = 1024;

// The device lock: the callback mixes under it, and every call of the game thread is applied under it.
std::mutex g_lock;
SDL_AudioDeviceID g_device = 0;
bool g_tried = false;

// Without a device the mixer still runs at the real-time rate, unheard, so that whatever is timed by
// the sound output (tune ends, fades) keeps its pace.
std::thread* g_clockThread = nullptr;
std::atomic<bool> g_clockRunning{false};

void SDLCALL MixCallback(void*, Uint8* stream, int length) {
    std::lock_guard<std::mutex> lock(g_lock);
    AudioMixer_Mix(reinterpret_cast<int16_t*>(stream), length / (int)(PLAT_AUDIO_CHANNELS * sizeof(int16_t)));
}

void RunSilentClock() {
    std::vector<int16_t> scratch((size_t)CLOCK_BLOCK * PLAT_AUDIO_CHANNELS);
    Uint64 start = SDL_GetTicks64();
    uint64_t mixed = 0;
    while (g_clockRunning.load()) {
        uint64_t due = (SDL_GetTicks64() - start) * PLAT_AUDIO_RATE / 1000;
        while (mixed < due) {
            int n = (int)std::min<uint64_t>(CLOCK_BLOCK, due - mixed);
            std::lock_guard<std::mutex> lock(g_lock);
            AudioMixer_Mix(scratch.data(), n);
            mixed += (uint64_t)n;
        }
        SDL_Delay(10);
    }
}

} // namespace

bool Plat_AudioOpen() {
    if (g_tried) {
        return g_device != 0;
    }
    g_tried = true;
    if (Sdl_InitSubsystem(SDL_INIT_AUDIO)) {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = PLAT_AUDIO_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = PLAT_AUDIO_CHANNELS;
        want.samples = DEVICE_FRAMES;
        want.callback = MixCallback;
        g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (g_device) {
        SDL_PauseAudioDevice(g_device, 0);
        return true;
    }
    g_clockRunning = true;
    g_clockThread = new std::thread(RunSilentClock);
    return false;
}

void Plat_AudioClose() {
    if (g_device) {
        SDL_CloseAudioDevice(g_device);
        g_device = 0;
    }
    if (g_clockThread) {
        g_clockRunning = false;
        g_clockThread->join();
        delete g_clockThread;
        g_clockThread = nullptr;
    }
    g_tried = false;
}

void AudioBackend_Submit(AudioCall& call) {
    std::lock_guard<std::mutex> lock(g_lock);
    AudioMixer_Apply(call);
}
