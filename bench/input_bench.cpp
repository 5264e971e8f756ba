// The input steps of one game frame, as a share of the 17 ms frame ("frame_share"):
//   InputFrame: the key emulation (which reads "buttons.bin"), the hit test of five pointers against
//               the upright pad, and the pad drawn at magnification 2 (goal: below 0.05 of a frame)
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/pointer_list.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "platform/headless/headless.h"

#include "bench_goal.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr double FRAME_SECONDS = 0.017;

intptr_t BenchWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Plat_DefWindowProc(window, message, wParam, lParam);
}

void InputFrame(benchmark::State& state) {
    Headless_Reset();
    Plat_RegisterClass("InputBench", BenchWindowProc);
    g_hwnd = Plat_CreateWindow("InputBench", "bench", 320, 480);
    Screen_Create(320, 480, 320, 240);
    Surface_SetMagnification(2);
    Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD);
    char* savedResource = g_resourceFolder;
    static char resource[] = BRINNOCK_SAMPLE_RESOURCE;
    g_resourceFolder = resource;
    {
        TouchPad pad(320, 480, 0);
        PointerList pointers(320, 480);
        g_touchPad = &pad;
        pad.Relayout(false);
        pad.SetWindowHeight(480);
        pad.SetEnabledButtons(0x7F);
        const float places[5][2] = {{88, 272}, {40, 320}, {272, 384}, {200, 432}, {216, 280}};
        for (const auto& p : places) {
            pointers.Press(p[0], p[1]);
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            pointers.EmulateKeys(false);
            pad.Update(&pointers, false);
            pad.Draw();
            benchmark::DoNotOptimize(pad.GetHeld());
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        Bench_Goal(state, "frame_share", spent.count() / (double)state.iterations() / FRAME_SECONDS, 0.05);
        g_touchPad = nullptr;
    }
    g_resourceFolder = savedResource;
    Screen_Release();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
}

} // namespace

BENCHMARK(InputFrame)->Unit(benchmark::kMicrosecond);
