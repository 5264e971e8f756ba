// A headless game frame of the title scene, as a share of the 17 ms frame ("frame_share"):
//   TitleFrame: the whole game started from a copy of the sample Resource folder, then one frame of the
//               title (picture, texts, menu, pad) at magnification 2 with widescreen (goal: 0.05)
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "game/game_main.h"
#include "platform/headless/headless.h"

#include "bench_goal.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double FRAME_SECONDS = 0.017;
namespace fs = std::filesystem;

void TitleFrame(benchmark::State& state) {
    Headless_Reset();
    const fs::path root = fs::temp_directory_path() / ("brinnock-bench-title-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(BRINNOCK_SAMPLE_RESOURCE, root / "Resource", fs::copy_options::recursive);
    fs::create_directories(root / "temp");
    std::string resource = (root / "Resource").string();
    std::string temp = (root / "temp").string();
    char* savedResource = g_resourceFolder;
    char* savedTemp = g_tempFolder;
    g_resourceFolder = resource.data();
    g_tempFolder = temp.data();
    g_magnification = 2;
    g_widescreen = 1;
    g_mobileUi = 1;
    MainWindow_RegisterClass(nullptr, "Main", MainWindow_WndProc);
    g_hwnd = Plat_CreateWindow("Main", "bench", 0, 0);
    Game_InitSystem();
    Game_ShowLoading();
    Game_Start();
    MainWindow_ApplyScreenMode(0);
    for (int i = 0; i < 5; ++i) {
        Game_Frame(); // the title picture is loaded in the first one
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Game_Frame());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    Bench_Goal(state, "frame_share", spent.count() / (double)state.iterations() / FRAME_SECONDS, 0.05);
    Game_End();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    g_resourceFolder = savedResource;
    g_tempFolder = savedTemp;
    fs::remove_all(root);
}
BENCHMARK(TitleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
