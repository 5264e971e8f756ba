// Option-page costs:
//   PlaylistRead2048:  reading a playlist of 2048 entries into the sound test's selector, as a share of the
//                      17 ms frame ("frame_share"; goal: at most 0.25)
//   LanguagesRead2048: reading 2048 languages into the language page's list, the same share and goal
#include "engine/data_file.h"
#include "engine/lang_setting.h"
#include "game/scene_acts.h"

#include "bench_goal.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace
