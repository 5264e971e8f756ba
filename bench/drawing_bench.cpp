// Drawing costs against plain memory copies of the same bytes, reported as ratios ("x_memcpy").
//   Present/m:     the whole back buffer at magnification m presented (goal: within 2x of memcpy)
//   KeyedBlit/n:   an n x n sprite at magnification 2 copied with its colour key (goal: within 3x of memcpy
//                  of the same rows)
//   Flush1000:     1,000 queued 16 x 16 sprites drawn at magnification 2
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/screen.h"
#include "engine/sprite_queue.h"
#include "engine/surface.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

intptr_t BenchWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Plat_DefWindowProc(window, message, wParam, lParam);
}

// A headless window with the upright 320 x 480 screen at the given magnification, and a sprite sheet in
// slot 2 whose every other pixel is the key colour.
void MakeScreen(int32_t magnification) {
    Headless_Reset();
    Plat_RegisterClass("Bench", BenchWindowProc);
    g_hwnd = Plat_CreateWindow("Bench", "bench", 320, 480);
    g_pixelGrid = 0;
    Screen_Create(320, 480, 320, 240);
    Surface_SetMagnification(magnification);
    Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD);
    Surface_MakeSlot(64, 64, 2, false);
    int32_t pitch = 0;
    PlatSurface* sheet = Surface_SlotSurface(2);
    uint32_t* p = Plat_LockSurface(sheet, &pitch);
    for (int32_t y = 0; y < Plat_SurfaceHeight(sheet); ++y) {
        for (int32_t x = 0; x < Plat_SurfaceWidth(sheet); ++x) {
            p[(size_t)y * (size_t)pitch + (size_t)x] = (x + y) % 2 ? 0x336699u : 0u;
        }
    }
}

size_t BufferPixels() {
    return (size_t)Plat_SurfaceWidth(g_backBuffer.get()) * (size_t)Plat_SurfaceHeight(g_backBuffer.get());
}

void DropScreen() {
    Screen_Release();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
}

// Seconds per call of `work`, the best of several rounds.
template <typename F>
double SecondsPerCall(F&& work, int calls) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i) {
            work();
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / calls);
    }
    return best;
}

void Present(benchmark::State& state) {
    const int32_t m = (int32_t)state.range(0);
    MakeScreen(m);
    const size_t bytes = BufferPixels() * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    const double copy = SecondsPerCall(
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        },
        20);
    Surface_Present(); // the first present sizes the recorded frame
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Surface_Present();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["x_memcpy"] = total / (double)state.iterations() / copy;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
    DropScreen();
}

void KeyedBlit(benchmark::State& state) {
    const int32_t n = (int32_t)state.range(0);
    MakeScreen(2);
    const int32_t rowPixels = n * 2;
    std::vector<uint32_t> from((size_t)rowPixels * (size_t)rowPixels, 1), to(from.size());
    const double copy = SecondsPerCall(
        [&] {
            for (int32_t y = 0; y < rowPixels; ++y) {
                std::memcpy(to.data() + (size_t)y * rowPixels, from.data() + (size_t)y * rowPixels,
                            (size_t)rowPixels * 4);
            }
            benchmark::DoNotOptimize(to.data());
        },
        2000);
    const PlatRect src{0, 0, n, n};
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Surface_BlitView(40.5f, 30.0f, src, 2);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["x_memcpy"] = total / (double)state.iterations() / copy;
    DropScreen();
}

void Flush1000(benchmark::State& state) {
    MakeScreen(2);
    // Sprites from the sample font sheet: glyphs over its key colour.
    static char resource[] = BRINNOCK_SAMPLE_RESOURCE;
    g_resourceFolder = resource;
    Tex tex(1000);
    if (!tex.Load(5, "img", "font", false)) {
        state.SkipWithError("no sample font sheet");
        DropScreen();
        return;
    }
    for (int i = 0; i < 1000; ++i) {
        tex.PushRect((float)(i * 7 % 300 + 8), (float)(i * 13 % 460 + 8), FRect{8, 12, 24, 28});
    }
    for (auto _ : state) {
        tex.Draw();
    }
    state.counters["sprites_per_s"] =
        benchmark::Counter((double)state.iterations() * 1000, benchmark::Counter::kIsRate);
    DropScreen();
}

} // namespace

BENCHMARK(Present)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyedBlit)->Arg(16)->Arg(64)->Unit(benchmark::kNanosecond);
BENCHMARK(Flush1000)->Unit(benchmark::kMicrosecond);
