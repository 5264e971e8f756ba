// Headless game frames of the scenes, as a share of the 17 ms frame ("frame_share"), the whole game
// started from a copy of the sample Resource folder at magnification 2 with widescreen:
//   TitleFrame: one frame of the title (picture, texts, menu, pad) (goal: 0.05)
//   ItemFrame:  one frame of the item screen over a new game, five items held (goal: 0.05)
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "field/eve_reader.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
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

void SceneFrame(benchmark::State& state, bool items) {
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
    if (items) {
        Prof_NewGame();
        Scene_Change(SCENE_FIELD, 0);
        g_eveReader->End();
        for (int32_t item : {16, 6, 1, 8, 17}) {
            g_itemPlayer->AddItem(item);
        }
        Scene_Change(SCENE_ITEM, 0);
    }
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
void TitleFrame(benchmark::State& state) {
    SceneFrame(state, false);
}
BENCHMARK(TitleFrame)->Unit(benchmark::kMicrosecond);

void ItemFrame(benchmark::State& state) {
    SceneFrame(state, true);
}
BENCHMARK(ItemFrame)->Unit(benchmark::kMicrosecond);

} // namespace
