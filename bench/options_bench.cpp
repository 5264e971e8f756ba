// Option-page costs:
//   PlaylistRead2048:  reading a playlist of 2048 entries into the sound test's selector, as a share of the
//                      17 ms frame ("frame_share"; goal: at most 0.25)
//   LanguagesRead2048: reading 2048 languages into the language page's list, the same share and goal
//   SoundTestFrame:    one headless game frame of the sound test in mode 2 (selector and panel) with the
//                      tune "opening" playing, started from a copy of the sample Resource folder at
//                      magnification 2 with widescreen, the same share (goal: at most 0.05)
#include "engine/lang_setting.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "sound/tune_player.h"
#include "support/pad_script.h"

#include "bench_env.h"
#include "bench_goal.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

namespace {

// A resource folder with the file and the English text folder set, while the benchmark runs.
struct TextFolder {
    BenchFolder folder;
    TextFolder(const char* relative, const std::string& text)
        : folder("brinnock-bench", {"text_EN", "profile"}, {}) {
        folder.WriteText(relative, text.c_str());
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
    }
    ~TextFolder() {
        delete g_langSetting;
        g_langSetting = nullptr;
    }
};

void PlaylistRead2048(benchmark::State& state) {
    std::string text = "/ a comment\n";
    for (int i = 0; i < PLAYLIST_ROWS; ++i) {
        text += "Piece number " + std::to_string(i) + ",piece" + std::to_string(i) + ".zuk\n";
    }
    TextFolder folder("text_EN/!playlist.txt", text);
    SceneSouTest_Init();
    double seconds = 0;
    for (auto _ : state) {
        seconds = Bench_SecondsPerCall([] { benchmark::DoNotOptimize(SceneSouTest_LoadPlaylist()); }, 4);
    }
    SceneSouTest_Free();
    Bench_Goal(state, "frame_share", seconds / BENCH_FRAME_SECONDS, 0.25);
}
BENCHMARK(PlaylistRead2048)->Unit(benchmark::kMicrosecond);

void LanguagesRead2048(benchmark::State& state) {
    std::string text = "/ name,folder\n";
    for (int i = 0; i < LANGUAGE_ROWS; ++i) {
        text += "Language " + std::to_string(i) + ",text_" + std::to_string(i) + "\n";
    }
    TextFolder folder("languages.txt", text);
    SceneLanguage_Init();
    double seconds = 0;
    for (auto _ : state) {
        seconds = Bench_SecondsPerCall([] { benchmark::DoNotOptimize(SceneLanguage_LoadList()); }, 4);
    }
    SceneLanguage_Free();
    Bench_Goal(state, "frame_share", seconds / BENCH_FRAME_SECONDS, 0.25);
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
    BenchGame game("brinnock-bench-soundtest");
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
    const double seconds = Bench_GameFrames(state);
    if (ready && g_tunePlayer->IsStopped()) {
        state.SkipWithError("the tune stopped while the frames ran");
    } else if (ready) {
        Bench_Goal(state, "frame_share", seconds / BENCH_FRAME_SECONDS, 0.05);
    }
    PadScript_Reset();
}
BENCHMARK(SoundTestFrame)->Unit(benchmark::kMicrosecond);

} // namespace
