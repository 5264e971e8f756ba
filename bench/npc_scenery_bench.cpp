// Scenery costs:
//   SceneryFrame: 2,000 NPCs of the scenery, event and ally kinds with the sample kind tables in the game's
//                 65535-slot pool, acted (Field::UpdateWith) and drawn (Field::Draw) each frame, as a share
//                 of the 17 ms frame ("frame_share"; goal: at most 0.03) and heap allocations per frame
//                 ("allocs"; goal 0)
#include "alloc_count.h"
#include "app/main_window.h"
#include "bench_env.h"
#include "bench_goal.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "field/trail.h"
#include "platform/headless/headless.h"
#include "support/field_objects.h"
#include "units/mpc.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t NPCS = 2000;
constexpr uint16_t ROWS[] = {6,  7,  8,  10, 11, 12, 15, 16, 17, 19, 20, 25,
                             29, 30, 32, 49, 50, 60, 65, 66, 68, 76, 77};

// A pen of the sample reef tileset, 64 x 32 tiles of water over a sand floor, rock round it.
std::vector<uint8_t> PenPack() {
    constexpr uint16_t W = 64, H = 32;
    return Bench_ReefPack("Pen", W, H, [](uint32_t x, uint32_t y) {
        return (uint8_t)(x == 0 || y == 0 || x == W - 1 || y >= H - 2 ? 0x01 : 0x00);
    });
}

// The sample kind tables and the pen in a folder of their own, the drawing, the field's objects and a
// field with the game's 65535-slot pool.
class SceneryWorld {
public:
    SceneryWorld()
        : m_folder(
              "brinnock-scenery-bench", {"field", "text_EN"},
              {"field/reef.bmp", "field/reef.qvattr", "field/npc.tbl", "field/bllt.tbl", "field/srt.tbl"}) {
        Headless_Reset();
        m_folder.Write("field/pen.qvpack", PenPack());
        m_folder.WriteText("text_EN/pen.qveve", "*'Dead'\n<exit\n*=\n");
        Screen_Create(320, 480, 320, 240);
        Bench_MakeDraw();
        g_draw->SetGrid(4, 16, 16);
        FieldObjects_Make(1 << 16);
        g_field = new Field(65535, 24, 32);
        g_field->SetView(0);
        m_tables = FldUnitTable_Load();
    }
    ~SceneryWorld() {
        delete g_field;
        g_field = nullptr;
        FieldObjects_Free();
        delete g_draw;
        g_draw = nullptr;
        Screen_Release();
    }
    bool Ready() const { return m_tables; }

private:
    BenchFolder m_folder;
    bool m_tables = false;
};

void SceneryFrame(benchmark::State& state) {
    SceneryWorld world;
    Field& field = *g_field;
    if (!world.Ready() || !field.Load("pen", nullptr, nullptr)) {
        state.SkipWithError("the sample tables or the pen do not load");
        return;
    }
    field.Reset();
    g_mpcLife = g_mpcLifeMax = 8;
    field.PlacePlayer(300, 200);
    field.trail->Record(300, 200);
    // Spread over the pen, with flags of their own (half of them set) and events to touch.
    for (int32_t i = 0; i < NPCS; ++i) {
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.row = ROWS[i % (int32_t)(sizeof ROWS / sizeof ROWS[0])];
        r.x = 32.0f + (float)(i * 37 % 960);
        r.y = 32.0f + (float)(i * 53 % 440);
        r.dir = i & 1;
        r.param = (uint8_t)(r.row == 6 ? i % 5 : i % 2);
        r.flagNo = (uint16_t)(700 + i % 40);
        r.spawnFlags = (uint8_t)(i % 3 == 0 ? UNIT_EVENT : 0);
        FldUnitDriver_SpawnFirstFree(field.npcDrivers.data(), field.npcCount, r);
        if (i % 80 == 0) {
            g_gameFlags->Set(r.flagNo);
        }
    }
    int32_t frame = 0;
    double seconds = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        // Now and then an event switches a few of them and the pod's player presses Shot.
        const uint32_t held = frame % 40 < 3 ? KEY_SHOT : 0;
        const uint32_t trigger = frame % 40 == 0 ? KEY_SHOT : 0;
        if (frame % 120 == 0) {
            field.SwitchNpcs("Lamp", 1 + (frame / 120) % 2);
        }
        g_draw->ClearQueues();
        const uint64_t a0 = Bench_AllocCount();
        const auto t0 = Clock::now();
        field.UpdateWith(FldInput{held, trigger}, 0, false);
        field.Draw();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        allocs += Bench_AllocCount() - a0;
        g_mpcLife = 8;
        ++frame;
    }
    const double iterations = (double)state.iterations();
    state.counters["npcs"] = (double)field.CountActiveNpcs();
    state.counters["allocs"] = (double)allocs / iterations;
    Bench_Goal(state, "frame_share", seconds / iterations / BENCH_FRAME_SECONDS, 0.03);
    if (allocs != 0) {
        state.SetLabel("goal allocs == 0: NOT MET");
    }
}

} // namespace

BENCHMARK(SceneryFrame);
