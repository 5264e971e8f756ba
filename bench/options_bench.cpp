// Option-page costs:
//   PlaylistRead2048:  reading a playlist of 2048 entries into the sound test's selector, as a share of the
//                      17 ms frame ("frame_share"; goal: at most 0.25)
//   LanguagesRead2048: reading 2048 languages into the language page's list, the same share and goal
//   SoundTestFrame:    one headless game frame of the sound test in mode 2 (selector and panel) with the
//                      tune "opening" playing, started from a copy of the sample Resource folder at
//                      magnification 2 with widescreen, the same share (goal: at most 0.05)
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/lang_setting.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "platform/headless/headless.h"
#include "sound/tune_player.h"
#include "support/pad_script.h"

#include "bench_goal.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double FRAME_SECONDS = 0.017;

// A resource folder with the file, set as the resource folder while the benchmark runs.
struct BenchFolder {
    std::string root;
    std::string resource;
    char* saved = nullptr;
    explicit BenchFolder(const std::string& relative, const std::string& text) {
        char templ[] = "/tmp/brinnock-bench-XXXXXX";
        root = mkdtemp(templ) ? templ : "/tmp";
        resource = root + "/Resource";
        fs::create_directories(resource + "/text_EN");
        fs::create_directories(resource + "/profile");
        std::ofstream(resource + "/" + relative) << text;
        saved = g_resourceFolder;
        g_resourceFolder = resource.data();
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
    }
    ~BenchFolder() {
        delete g_langSetting;
        g_langSetting = nullptr;
        g_resourceFolder = saved;
        fs::remove_all(root);
    }
};

void PlaylistRead2048(benchmark::State& state) {
    std::string text = "/ a comment\n";
    for (int i = 0; i < PLAYLIST_ROWS; ++i) {
        text += "Piece number " + std::to_string(i) + ",piece" + std::to_string(i) + ".zuk\n";
    }
    BenchFolder folder("text_EN/!playlist.txt", text);
    SceneSouTest_Init();
    double seconds = 0;
    for (auto _ : state) {
        seconds = Bench_SecondsPerCall([] { benchmark::DoNotOptimize(SceneSouTest_LoadPlaylist()); }, 4);
    }
    SceneSouTest_Free();
    Bench_Goal(state, "frame_share", seconds / FRAME_SECONDS, 0.25);
}
BENCHMARK(PlaylistRead2048)->Unit(benchmark::kMicrosecond);

void LanguagesRead2048(benchmark::State& state) {
    std::string text = "/ name,folder\n";
    for (int i = 0; i < LANGUAGE_ROWS; ++i) {
        text += "Language " + std::to_string(i) + ",text_" + std::to_string(i) + "\n";
    }
    BenchFolder folder("languages.txt", text);
    SceneLanguage_Init();
    double seconds = 0;
    for (auto _ : state) {
        seconds = Bench_SecondsPerCall([] { benchmark::DoNotOptimize(SceneLanguage_LoadList()); }, 4);
    }
    SceneLanguage_Free();
    Bench_Goal(state, "frame_share", seconds / FRAME_SECONDS, 0.25);
}
BENCHMARK(LanguagesRead2048)->Unit(benchmark::kMicrosecond);

// A button pressed for a frame and let go for one, on the touch pad.
void PressButton(uint32_t mask) {
    PadScript_Hold(mask);
    Game_Frame();
    PadScript_Hold(0);
    Game_Frame();
}

void SoundTestFrame(benchmark::State& state) {
    Headless_Reset();
    const fs::path root =
        fs::temp_directory_path() / ("brinnock-bench-soundtest-" + std::to_string(getpid()));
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
    PadScript_Reset();
    Scene_Change(SCENE_SOUNDTEST, 0);
    for (int i = 0; i < 3; ++i) {
        Game_Frame();
    }
    PressButton(KEY_SHOT); // mode 1 -> 2
    for (int i = 0; i < 3; ++i) {
        PressButton(KEY_DOWN); // "opening"
    }
    PressButton(KEY_SWIM);
    const bool ready = SceneSouTest_GetMode() == 2 && g_tunePlayer && !g_tunePlayer->IsStopped() &&
                       std::strcmp(g_tunePlayer->GetName(), "opening") == 0;
    if (!ready) {
        state.SkipWithError("the sound test is not in mode 2 with \"opening\" playing");
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Game_Frame());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (ready && g_tunePlayer->IsStopped()) {
        state.SkipWithError("the tune stopped while the frames ran");
    } else if (ready) {
        Bench_Goal(state, "frame_share", spent.count() / (double)state.iterations() / FRAME_SECONDS, 0.05);
    }
    PadScript_Reset();
    Game_End();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    g_resourceFolder = savedResource;
    g_tempFolder = savedTemp;
    fs::remove_all(root);
}
BENCHMARK(SoundTestFrame)->Unit(benchmark::kMicrosecond);

} // namespace
