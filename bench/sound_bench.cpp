// Sound: mixing the looping effects, and rendering every sample noise design.
//   x_realtime: seconds of audio per second of work. Goals: mixing 59 voices at most 10 ms per second of
//   audio (100 x), rendering every design at 1000 x.
#include "engine/data_file.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "sound/vormel_noise.h"

#include "bench_goal.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, not an error; the design loop below relies
// on this to pass over names without a design file.
std::vector<uint8_t> ReadBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// g_resourceFolder is a bare pointer into this string, so the string is static to outlive the
// call.
void UseSampleResources() {
    static std::string folder = BRINNOCK_SAMPLE_RESOURCE;
    g_resourceFolder = folder.data();
}

// audioSeconds is the audio of one iteration, while seconds covers all of them. With 1.0 s of
// audio, 200 iterations in 2 s give 100 x. Here a larger figure is better, unlike the frame
// shares.
void ReportRate(benchmark::State& state, double audioSeconds, double seconds, double goal) {
    Bench_Goal(state, "x_realtime", audioSeconds * (double)state.iterations() / seconds, goal, false);
}

void BM_MixFiftyNineLoopingVoices(benchmark::State& state) {
    UseSampleResources();
    Headless_Reset();
    SeBank bank(SE_SLOT_COUNT);
    SeBank_LoadGameEffects(bank);
    for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
        // The factor differs for each slot: slot 1 gets 0.525 and slot 59 would get 1.975.
        bank.SetFrequencyNow(slot, 0.5f + (float)slot / 40.0f); // every voice interpolates
        bank.SetVolumeNow(slot, 0.8f);
        bank.LoopNow(slot);
    }
    // Two 16-bit samples per frame, so the buffer holds one second of stereo. Each Mix call fills
    // it once, which is why 1.0 is reported as the audio per iteration.
    std::vector<int16_t> out((size_t)PLAT_AUDIO_RATE * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        AudioMixer_Mix(out.data(), PLAT_AUDIO_RATE);
        benchmark::DoNotOptimize(out.data());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    ReportRate(state, 1.0, spent.count(), 100.0);
    bank.StopAllLoops();
}
BENCHMARK(BM_MixFiftyNineLoopingVoices)->Unit(benchmark::kMillisecond);

void BM_RenderEverySampleDesign(benchmark::State& state) {
    UseSampleResources();
    // The files are read into memory before the clock starts, so disk time stays out of the rate.
    std::vector<std::vector<uint8_t>> designs;
    for (const char* name : g_seSlotNames) {
        char path[DATA_PATH_MAX];
        if (!*name || !DataFile_BuildPath(path, "se", (std::string(name) + ".vmnoise").c_str())) {
            continue;
        }
        std::vector<uint8_t> bytes = ReadBytes(path);
        if (!bytes.empty()) { // the effects made as WAV files have no design
            designs.push_back(std::move(bytes));
        }
    }
    vormelNoise noise(SeBank::NoiseRead, SeBank::NoiseWrite, SeBank::NoiseSeek, SeBank::NoiseTell);
    // Init runs once, outside the measured loop. The return must come before that loop, as the run
    // has already been marked as skipped.
    if (!noise.Init() || designs.empty()) {
        state.SkipWithError("no designs");
        return;
    }
    double audioSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Reset on each pass, so that after the loop it holds one pass only; ReportRate multiplies
        // by the iterations itself.
        audioSeconds = 0;
        for (std::vector<uint8_t>& bytes : designs) {
            // Opens the bytes in memory as a stream for the generator. Empty files were left out
            // above, so the size is never zero.
            FILE* fp = fmemopen(bytes.data(), bytes.size(), "rb");
            void* samples = nullptr;
            uint32_t size = 0;
            if (fp && noise.Generate(fp, &samples, &size)) {
                // size is in bytes and a stereo 16-bit frame takes 4, so 4 * PLAT_AUDIO_RATE bytes
                // count as one second. A design that fails adds its time but no audio, which
                // lowers the rate.
                audioSeconds += size / 4.0 / PLAT_AUDIO_RATE;
            }
            // The samples belong to the caller after Generate. The pointer starts as null for each
            // design, so freeing it is harmless when nothing was made.
            std::free(samples);
            if (fp) {
                std::fclose(fp);
            }
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["designs"] = (double)designs.size();
    ReportRate(state, audioSeconds, spent.count(), 1000.0);
}
BENCHMARK(BM_RenderEverySampleDesign)->Unit(benchmark::kMillisecond);

} // namespace
