// Drawing costs against plain memory copies of the same bytes, reported as ratios ("x_memcpy"). Both
// sides are timed alike, in rounds that take turns, and the best round of each is compared.
//   Present/m:     the whole back buffer at magnification m presented (goal: within 2x of memcpy)
//   KeyedBlit/n:   an n x n sprite at magnification 2 copied with its colour key onto the back buffer,
//   against
//                  memcpy of the same rows from the same picture to the same place (goal: within 1.5x for
//                  64 x 64, 2x for 16 x 16)
//   Flush1000:     1,000 queued 16 x 16 sprites drawn at magnification 2 (goal: a tenth of a 17 ms frame)
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/screen.h"
#include "engine/sprite_queue.h"
#include "engine/surface.h"
#include "platform/headless/headless.h"

#include "bench_goal.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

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

constexpr int ROUNDS = 3; // rounds of each side per benchmark iteration
constexpr double FRAME_SECONDS = 0.017;

// Runs `copy` and `work` in rounds that take turns, `calls` calls a round, as long as the benchmark runs;
// the ratio of their best rounds.
template <typename Copy, typename Work>
double BestRatio(benchmark::State& state, Copy&& copy, Work&& work, int calls) {
    double bestCopy = 1e9;
    double bestWork = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            bestCopy = std::min(bestCopy, Bench_SecondsPerCall(copy, calls));
            bestWork = std::min(bestWork, Bench_SecondsPerCall(work, calls));
        }
    }
    state.counters["memcpy_ns"] = bestCopy * 1e9;
    state.counters["ns"] = bestWork * 1e9;
    return bestWork / bestCopy;
}

void Present(benchmark::State& state) {
    const int32_t m = (int32_t)state.range(0);
    MakeScreen(m);
    const size_t bytes = BufferPixels() * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    Surface_Present(); // the first present sizes the recorded frame
    const double ratio = BestRatio(
        state,
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        },
        [] { Surface_Present(); }, 4);
    Bench_Goal(state, "x_memcpy", ratio, 2.0);
    state.SetBytesProcessed((int64_t)state.iterations() * ROUNDS * 4 * (int64_t)bytes);
    DropScreen();
}

void KeyedBlit(benchmark::State& state) {
    const int32_t n = (int32_t)state.range(0);
    MakeScreen(2);
    // The sprite goes to (40.5, 30) of the view: device column 81, row 60 of the back buffer.
    const int32_t side = n * 2;
    const int32_t left = 81, top = 60;
    int32_t srcPitch = 0, dstPitch = 0;
    const uint32_t* from = Plat_LockSurfaceRead(Surface_SlotSurface(2), &srcPitch);
    uint32_t* to = Plat_LockSurface(g_backBuffer.get(), &dstPitch) + (size_t)top * (size_t)dstPitch + left;
    const PlatRect src{0, 0, n, n};
    const double ratio = BestRatio(
        state,
        [&] {
            for (int32_t y = 0; y < side; ++y) {
                std::memcpy(to + (size_t)y * (size_t)dstPitch, from + (size_t)y * (size_t)srcPitch,
                            (size_t)side * 4);
            }
            benchmark::DoNotOptimize(to);
        },
        [&] { Surface_BlitView(40.5f, 30.0f, src, 2); }, n >= 64 ? 50 : 500);
    Bench_Goal(state, "x_memcpy", ratio, n >= 64 ? 1.5 : 2.0);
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
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, Bench_SecondsPerCall([&] { tex.Draw(); }, 1));
    }
    Bench_Goal(state, "frame_share", best / FRAME_SECONDS, 0.1);
    DropScreen();
}

} // namespace

BENCHMARK(Present)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyedBlit)->Arg(16)->Arg(64)->Unit(benchmark::kNanosecond);
BENCHMARK(Flush1000)->Unit(benchmark::kMicrosecond);
