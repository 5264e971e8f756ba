// Field costs:
//   FieldFrame: one field frame (update, drawing, the flush) with the game's pools of 65535, 24 and 32,
//               500 active NPCs and a view full of tiles at magnification 2, as a share of the 17 ms frame
//               ("frame_share"; goal: at most 0.05)
//   FieldLoad:  Field::Load of a 1024 x 1024 pack against one plain read of the same file
//               ("x_plain_read"; goal: at most 3)
//   DriverFrame: the unit work of a crowded field frame (Field::Update): 2,000 active NPCs acting and
//               meeting the 24 shots and a map of floors, slopes and currents, the player meeting the
//               whole NPC pool, as a share of the 17 ms frame ("frame_share"; goal: at most 0.10)
#include "bench_env.h"
#include "bench_goal.h"
#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/qv_draw.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "platform/headless/headless.h"
#include "support/field_objects.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A pack of the sample reef tileset, every tile a solid cell, with no NPCs.
std::vector<uint8_t> Pack(uint16_t w, uint16_t h) {
    return Bench_ReefPack("Bench", w, h,
                          [w](uint32_t x, uint32_t y) { return (uint8_t)(0x10 + ((size_t)y * w + x) % 7); });
}

// A pack of the sample reef tileset: open water crossed every 8 rows by a sand floor with a slope
// pair, and every 17 columns by a rising current.
std::vector<uint8_t> MixedPack(uint16_t w, uint16_t h) {
    return Bench_ReefPack("Mixed", w, h, [](uint32_t x, uint32_t y) {
        uint8_t t = 0;
        if (y % 8 == 7) {
            t = 0x10; // sand
        } else if (y % 8 == 6 && x % 11 < 2) {
            t = (uint8_t)(0x0c + x % 11); // floor slopes
        } else if (x % 17 == 5) {
            t = 0x23; // current up
        }
        return t;
    });
}

// A program folder of its own with the sample tileset, a screen at magnification 2 and the objects the
// field works with; removed again on destruction.
class BenchWorld {
public:
    BenchWorld() : m_folder("brinnock-bench", {"field", "text_EN"}, {"field/reef.bmp", "field/reef.qvattr"}) {
        Headless_Reset();
        Bench_OpenScreen();
        Bench_MakeDraw((320 / 16 + 1) * 31);
        g_draw->SetGrid(4, 16, 16);
        for (int32_t list = 0; list < QVDRAW_RECT_LISTS; ++list) {
            g_draw->CreateRectList(list, 64, 0, 0, 0, 255);
        }
        FieldObjects_Make(66060288);
        g_field = new Field(65535, 24, 32);
        g_field->SetView(0);
    }
    ~BenchWorld() {
        delete g_field;
        g_field = nullptr;
        FieldObjects_Free();
        delete g_draw;
        g_draw = nullptr;
        Bench_CloseScreen();
    }
    void WritePack(const char* name, const std::vector<uint8_t>& bytes) const {
        m_folder.Write("field/" + std::string(name) + ".qvpack", bytes);
        m_folder.WriteText("text_EN/" + std::string(name) + ".qveve", "*'In'\n<exit\n*=\n");
    }

private:
    BenchFolder m_folder;
};

// The pack written as Resource/field/<name>.qvpack and loaded; false (and the run skipped) when it does
// not load.
bool LoadPack(benchmark::State& state, const BenchWorld& world, const char* name,
              const std::vector<uint8_t>& pack) {
    world.WritePack(name, pack);
    if (!g_field->Load(name, nullptr, nullptr)) {
        state.SkipWithError(("the " + std::string(name) + " pack does not load").c_str());
        return false;
    }
    return true;
}

// NPC `i` of the kinds of ten rows, spread over the map.
void SpawnSpread(Field& field, int32_t i) {
    UnitRequest r{};
    r.pool = UNIT_KIND_NPC;
    r.row = (uint16_t)(i % 10);
    r.x = (float)(i * 37 % 3200);
    r.y = (float)(i * 53 % 1600);
    FldUnitDriver_SpawnFirstFree(field.npcDrivers.data(), field.npcCount, r);
}

void FieldFrame(benchmark::State& state) {
    BenchWorld world;
    Field& field = *g_field;
    if (!LoadPack(state, world, "bench", Pack(200, 100))) {
        return;
    }
    // 500 NPCs spread over the map, of the kinds of ten rows.
    for (int32_t i = 0; i < 500; ++i) {
        SpawnSpread(field, i);
    }
    float focusX = 800, focusY = 400;
    g_camera->SetTarget(&focusX, &focusY, 1);
    const auto start = Clock::now();
    for (auto _ : state) {
        g_draw->ClearQueues();
        field.Update(nullptr);
        g_camera->Update();
        field.Draw();
        for (int32_t slot : {1, 0, 2, 3, 4}) {
            g_draw->FlushTexture(slot);
        }
        for (int32_t list : {1, 0, 2}) {
            g_draw->FlushRectList(list);
        }
        benchmark::DoNotOptimize(field.GetMapDrawnCount());
    }
    const std::chrono::duration<double> spent = Clock::now() - start;
    state.counters["frame_share"] = spent.count() / (double)state.iterations() / BENCH_FRAME_SECONDS;
    state.counters["active_npcs"] = field.CountActiveNpcs();
}

void FieldLoad(benchmark::State& state) {
    BenchWorld world;
    const std::vector<uint8_t> pack = Pack(1024, 1024);
    Field& field = *g_field;
    if (!LoadPack(state, world, "big", pack)) { // the tileset is read once, as for every later load
        return;
    }
    std::vector<uint8_t> buffer(pack.size());
    double plain = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        InputFile in("field", "big.qvpack", "rb");
        in.Read(buffer.data(), 1, buffer.size());
        plain = std::min(plain, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    double load = 1e9;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(field.Load("big", nullptr, nullptr));
        load = std::min(load, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["x_plain_read"] = load / plain;
}

void DriverFrame(benchmark::State& state) {
    BenchWorld world;
    Field& field = *g_field;
    if (!LoadPack(state, world, "mixed", MixedPack(200, 100))) {
        return;
    }
    // 2,000 NPCs of ten kinds spread over the map, every fourth one solid.
    for (int32_t i = 0; i < 2000; ++i) {
        SpawnSpread(field, i);
        FldUnit& u = field.npcs[(size_t)i];
        u.hitW = u.hitH = 6;
        u.touchW = u.touchH = 8;
        u.lockLevel = 2;
        if (i % 4 == 0) {
            u.contactBits |= UNIT_CONTACT_SOLID;
        }
    }
    // Every shot sits on an NPC, so the contacts are met each frame.
    for (int32_t i = 0; i < field.shotCount; ++i) {
        UnitRequest r{};
        r.pool = UNIT_KIND_BLLT;
        r.row = 3;
        r.x = field.npcs[(size_t)i * 80].x;
        r.y = field.npcs[(size_t)i * 80].y;
        FldUnitDriver_SpawnFirstFree(field.shotDrivers.data(), field.shotCount, r);
        FldUnit& s = field.shots[(size_t)i];
        s.hitW = s.hitH = s.touchW = s.touchH = 3;
    }
    FldUnit& player = field.player;
    player.flags = UNIT_ACTIVE;
    player.mapMask = 1;
    player.contactBits = UNIT_CONTACT_HITS;
    player.hitW = player.hitH = 6;
    player.touchW = player.touchH = 6;
    player.x = field.npcs[4].x;
    player.y = field.npcs[4].y;
    double spent = 0;
    for (auto _ : state) {
        spent += Bench_SecondsPerCall([&] { field.Update(nullptr); }, 1);
    }
    Bench_Goal(state, "frame_share", spent / (double)state.iterations() / BENCH_FRAME_SECONDS, 0.10);
    state.counters["active_npcs"] = field.CountActiveNpcs();
}

} // namespace

BENCHMARK(DriverFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FieldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FieldLoad)->Unit(benchmark::kMillisecond);
