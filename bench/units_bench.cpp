// Unit costs:
//   UnitsFrame: the unit work of a busy field frame (Field::UpdateWith without drawing) with the sample
//               kind tables: the player steering, stroking and firing, the partner following and firing,
//               24 shots of every moving kind and 32 effects, kept full; as a share of the 17 ms frame
//               ("frame_share"; goal: at most 0.01) and heap allocations per frame ("allocs"; goal 0)
//   NpcSwimFrame: the same frame with 1024 NPCs of the swimming, hazard, enemy-shot and boss kinds kept
//               active round the player and the 24 shots; goal: at most 0.02 of the frame, no allocation
//   NpcControlFrame: the field frame and its drawing with 2,000 NPCs of the controllers, emitters,
//               break blocks and scene props kept active and four unit triggers without a target, in
//               the game's 65535-slot pool; goal: at most 0.03 of the frame, no allocation
#include "alloc_count.h"
#include "app/main_window.h"
#include "bench_env.h"
#include "bench_goal.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "platform/headless/headless.h"
#include "support/field_objects.h"
#include "units/mpc.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An open pool of the sample reef tileset, 64 x 32 tiles of water with rock round it.
std::vector<uint8_t> PoolPack() {
    constexpr uint16_t W = 64, H = 32;
    return Bench_ReefPack("Pool", W, H, [](uint32_t x, uint32_t y) {
        return (uint8_t)(x == 0 || y == 0 || x == W - 1 || y == H - 1 ? 0x01 : 0x00);
    });
}

// The sample kind tables and the pool, and a field of `npcs` NPCs.
class UnitsWorld : public BenchFieldWorld {
public:
    explicit UnitsWorld(int32_t npcs = 64)
        : BenchFieldWorld("brinnock-units-bench", "pool", PoolPack(), npcs) {}
};

// The world's pool loaded and a new game's player placed in it; false (and the run skipped) when the
// tables or the pool do not load.
bool StartPool(benchmark::State& state, const UnitsWorld& world, Field& field) {
    if (!world.Ready() || !field.Load("pool", nullptr, nullptr)) {
        state.SkipWithError("the sample tables or the pool do not load");
        return false;
    }
    field.Reset();
    g_mpcLife = g_mpcLifeMax = 8;
    field.PlacePlayer(400, 200);
    return true;
}

// Runs the measured work once, adding its seconds and heap allocations.
template <typename F>
void Timed(double& seconds, uint64_t& allocs, F&& work) {
    const uint64_t a0 = Bench_AllocCount();
    const auto t0 = Clock::now();
    work();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocs += Bench_AllocCount() - a0;
}

// The allocations counter, the goal for the frame's share and the goal of no allocation.
void FrameGoals(benchmark::State& state, double seconds, uint64_t allocs, double goal) {
    const double iterations = (double)state.iterations();
    state.counters["allocs"] = (double)allocs / iterations;
    Bench_Goal(state, "frame_share", seconds / iterations / BENCH_FRAME_SECONDS, goal);
    if (allocs != 0) {
        state.SetLabel("goal allocs == 0: NOT MET");
    }
}

// Refills the shot pool with moving kinds (no owner: they count against nobody) and the effect pool.
void Refill(Field& field, int32_t frame) {
    static const uint16_t rows[] = {0, 3, 4, 6, 8, 11, 1, 7};
    int32_t n = 0;
    for (FldUnitDriver& d : field.shotDrivers) {
        if (!d.IsActive()) {
            UnitRequest r{};
            r.pool = UNIT_KIND_BLLT;
            r.row = rows[(frame + n++) % 8];
            r.x = 200.0f + (float)(n * 13 % 400);
            r.y = 100.0f + (float)(n * 29 % 300);
            r.dir = n & 1;
            r.param = (uint8_t)(n % 3);
            d.Spawn(r);
        }
    }
    for (FldUnitDriver& d : field.effectDrivers) {
        if (!d.IsActive()) {
            UnitRequest r{};
            r.pool = UNIT_KIND_SRT;
            r.row = (uint16_t)(n++ % SRT_ROW_COUNT);
            r.x = 300.0f;
            r.y = 200.0f;
            d.Spawn(r);
        }
    }
}

void UnitsFrame(benchmark::State& state) {
    UnitsWorld world;
    Field& field = *g_field;
    if (!StartPool(state, world, field)) {
        return;
    }
    field.SetPartner(1);
    field.Equip(1, 4);
    int32_t frame = 0;
    int32_t shots = 0, effects = 0;
    double seconds = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        Refill(field, frame);
        // Steering back and forth, a stroke every 16 frames, a Shot press every 8.
        const uint32_t held = ((frame / 60) % 2 ? KEY_LEFT : KEY_RIGHT) | (frame % 16 < 4 ? KEY_SWIM : 0) |
                              (frame % 8 < 2 ? KEY_SHOT : 0);
        const uint32_t trigger = (frame % 16 == 0 ? KEY_SWIM : 0) | (frame % 8 == 0 ? KEY_SHOT : 0);
        Timed(seconds, allocs, [&] { field.UpdateWith(FldInput{held, trigger}, 0, false); });
        g_mpcLife = 8; // the hero stays alive
        ++frame;
        for (const FldUnit& u : field.shots) {
            shots += (u.flags & UNIT_ACTIVE) != 0;
        }
        for (const FldUnit& u : field.effects) {
            effects += (u.flags & UNIT_ACTIVE) != 0;
        }
    }
    const double iterations = (double)state.iterations();
    state.counters["shots"] = shots / iterations;
    state.counters["effects"] = effects / iterations;
    FrameGoals(state, seconds, allocs, 0.01);
}

// Keeps every NPC slot filled with the swimming, hazard, enemy-shot and boss kinds, spread over the pool.
void RefillNpcs(Field& field, int32_t frame) {
    static const uint16_t rows[] = {27, 28, 31, 36, 37, 59, 62, 64, 67, 14, 18,
                                    26, 45, 46, 47, 48, 39, 40, 41, 42, 43, 44};
    int32_t n = frame;
    for (size_t i = 0; i < field.npcDrivers.size(); ++i) {
        FldUnitDriver& d = field.npcDrivers[i];
        if (!d.IsActive()) {
            UnitRequest r{};
            r.pool = UNIT_KIND_NPC;
            r.row = rows[(size_t)n++ % (sizeof rows / sizeof rows[0])];
            r.x = 40.0f + (float)(i * 37 % 960);
            r.y = 40.0f + (float)(i * 53 % 440);
            r.dir = (int32_t)(i & 1);
            r.param = (uint8_t)(i % 4);
            d.Spawn(r);
        }
    }
}

void NpcSwimFrame(benchmark::State& state) {
    constexpr int32_t NPCS = 1024;
    UnitsWorld world(NPCS);
    Field& field = *g_field;
    if (!StartPool(state, world, field)) {
        return;
    }
    field.Equip(1, 4);
    int32_t frame = 0;
    int32_t npcs = 0;
    double seconds = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        Refill(field, frame);
        RefillNpcs(field, frame);
        const uint32_t held = ((frame / 60) % 2 ? KEY_LEFT : KEY_RIGHT) | (frame % 8 < 2 ? KEY_SHOT : 0);
        const uint32_t trigger = frame % 8 == 0 ? KEY_SHOT : 0;
        Timed(seconds, allocs, [&] { field.UpdateWith(FldInput{held, trigger}, 0, false); });
        g_mpcLife = 8;
        ++frame;
        for (const FldUnit& u : field.npcs) {
            npcs += (u.flags & UNIT_ACTIVE) != 0;
        }
    }
    const double iterations = (double)state.iterations();
    state.counters["npcs"] = npcs / iterations;
    FrameGoals(state, seconds, allocs, 0.02);
}

// Keeps the first 2,000 slots filled with the controller and prop kinds, four of them unit triggers that
// look for a kind no unit has.
void RefillControls(Field& field, int32_t count) {
    static const uint16_t rows[] = {1, 3, 4, 5, 22, 34, 69, 70, 71, 73, 51, 52, 53, 54, 55, 56, 57, 58};
    static const uint8_t params[] = {0, 1, 0, 0, 3, 0, 9, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2};
    for (int32_t i = 0; i < count; ++i) {
        FldUnitDriver& d = field.npcDrivers[(size_t)i];
        if (d.IsActive()) {
            continue;
        }
        const size_t k = (size_t)i % (sizeof rows / sizeof rows[0]);
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.row = i < 4 ? 72 : rows[k];
        r.param = i < 4 ? 6 : params[k];
        r.x = 40.0f + (float)(i * 37 % 960);
        r.y = 40.0f + (float)(i * 53 % 440);
        r.dir = (int32_t)(i & 1);
        d.Spawn(r);
    }
}

void NpcControlFrame(benchmark::State& state) {
    constexpr int32_t POOL = 65535, NPCS = 2000;
    UnitsWorld world(POOL);
    Field& field = *g_field;
    if (!StartPool(state, world, field)) {
        return;
    }
    int32_t frame = 0;
    int32_t npcs = 0;
    double seconds = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        RefillControls(field, NPCS);
        g_draw->ClearQueues();
        Timed(seconds, allocs, [&] {
            field.UpdateWith(FldInput{0, 0}, 0, false);
            field.Draw();
        });
        g_mpcLife = 8;
        ++frame;
        for (int32_t i = 0; i < field.npcEnd; ++i) {
            npcs += (field.npcs[(size_t)i].flags & UNIT_ACTIVE) != 0;
        }
    }
    const double iterations = (double)state.iterations();
    state.counters["npcs"] = npcs / iterations;
    FrameGoals(state, seconds, allocs, 0.03);
}

} // namespace

BENCHMARK(UnitsFrame);
BENCHMARK(NpcSwimFrame);
BENCHMARK(NpcControlFrame);
