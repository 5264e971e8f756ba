// Headless game frames of the scenes, as a share of the 17 ms frame ("frame_share"), the whole game
// started from a copy of the sample Resource folder at magnification 2 with widescreen:
//   TitleFrame: one frame of the title (picture, texts, menu, pad) (goal: 0.05)
//   ItemFrame:  one frame of the item screen over a new game, five items held (goal: 0.05)
#include "field/eve_reader.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"

#include "bench_env.h"
#include "bench_goal.h"

#include <benchmark/benchmark.h>

namespace {

void SceneFrame(benchmark::State& state, bool items) {
    BenchGame game("brinnock-bench-title");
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
    Bench_Goal(state, "frame_share", Bench_GameFrames(state) / BENCH_FRAME_SECONDS, 0.05);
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
