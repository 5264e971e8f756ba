// Field costs:
//   FieldFrame: one field frame (update, drawing, the flush) with the game's pools of 65535, 24 and 32,
//               500 active NPCs and a view full of tiles at magnification 2, as a share of the 17 ms frame
//               ("frame_share"; goal: at most 0.05)
//   FieldLoad:  Field::Load of a 1024 x 1024 pack against one plain read of the same file
//               ("x_plain_read"; goal: at most 3)
//   DriverFrame: the unit work of a crowded field frame (Field::Update): 2,000 active NPCs acting and
//               meeting the 24 shots and a map of floors, slopes and currents, the player meeting the
//               whole NPC pool, as a share of the 17 ms frame ("frame_share"; goal: at most 0.10)
#include "app/main_window.h"
#include "bench_goal.h"
#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "game/status_bar.h"
#include "platform/headless/headless.h"
#include "platform/plat_files.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_SECONDS = 0.017;

intptr_t BenchWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Plat_DefWindowProc(window, message, wParam, lParam);
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

void PutString(std::vector<uint8_t>& out, const char* s) {
    out.push_back((uint8_t)std::strlen(s));
    out.insert(out.end(), s, s + std::strlen(s));
}

// A pack of the sample reef tileset, every tile a solid cell, with no NPCs.
std::vector<uint8_t> Pack(uint16_t w, uint16_t h) {
    std::vector<uint8_t> out;
    for (const char* s : {"Bench", "reef", "", "", "", ""}) {
        PutString(out, s);
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    PutU16(out, w);
    PutU16(out, h);
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        out.push_back((uint8_t)(0x10 + i % 7));
    }
    PutU16(out, 0);
    return out;
}

// A pack of the sample reef tileset: open water crossed every 8 rows by a sand floor with a slope
// pair, and every 17 columns by a rising current.
std::vector<uint8_t> MixedPack(uint16_t w, uint16_t h) {
    std::vector<uint8_t> out;
    for (const char* s : {"Mixed", "reef", "", "", "", ""}) {
        PutString(out, s);
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    PutU16(out, w);
    PutU16(out, h);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t t = 0;
            if (y % 8 == 7) {
                t = 0x10; // sand
            } else if (y % 8 == 6 && x % 11 < 2) {
                t = (uint8_t)(0x0c + x % 11); // floor slopes
            } else if (x % 17 == 5) {
                t = 0x23; // current up
            }
            out.push_back(t);
        }
    }
    PutU16(out, 0);
    return out;
}

// A program folder of its own with the sample tileset, a screen at magnification 2 and the objects the
// field works with; removed again on destruction.
class BenchWorld {
public:
    BenchWorld() {
        Headless_Reset();
        char templ[] = "/tmp/brinnock-bench-XXXXXX";
        m_root = mkdtemp(templ) ? templ : "";
        const fs::path resource = fs::path(m_root) / "Resource";
        fs::create_directories(resource / "field");
        fs::create_directories(resource / "text_EN");
        for (const char* f : {"reef.bmp", "reef.qvattr"}) {
            fs::copy_file(fs::path(BRINNOCK_SAMPLE_RESOURCE) / "field" / f, resource / "field" / f);
        }
        m_resource = resource.string();
        m_saved = g_resourceFolder;
        g_resourceFolder = m_resource.data();
        Plat_RegisterClass("FieldBench", BenchWindowProc);
        g_hwnd = Plat_CreateWindow("FieldBench", "bench", 640, 960);
        g_pixelGrid = 0;
        Screen_Create(320, 480, 320, 240);
        Surface_SetMagnification(2);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
        g_draw = new QvDraw(QVDRAW_TEXTURE_SLOTS, QVDRAW_RECT_LISTS);
        for (int32_t slot = 0; slot < QVDRAW_TEXTURE_SLOTS; ++slot) {
            g_draw->CreateTexture(slot, slot == 4 ? (320 / 16 + 1) * 31 : 4095, 320, 240);
        }
        g_draw->SetGrid(4, 16, 16);
        for (int32_t list = 0; list < QVDRAW_RECT_LISTS; ++list) {
            g_draw->CreateRectList(list, 64, 0, 0, 0, 255);
        }
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
        g_gameFlags = new QvFlag(GAME_FLAG_COUNT, 0);
        g_statusBar = new StatusBar;
        g_eveReader = new EveReader(24, 3, 66060288);
        g_camera = new Camera;
        g_field = new Field(65535, 24, 32);
        g_field->SetView(0);
    }
    ~BenchWorld() {
        delete g_field;
        g_field = nullptr;
        delete g_camera;
        g_camera = nullptr;
        delete g_eveReader;
        g_eveReader = nullptr;
        delete g_statusBar;
        g_statusBar = nullptr;
        delete g_gameFlags;
        g_gameFlags = nullptr;
        delete g_langSetting;
        g_langSetting = nullptr;
        delete g_draw;
        g_draw = nullptr;
        Screen_Release();
        Plat_DestroyWindow(g_hwnd);
        g_hwnd = nullptr;
        g_resourceFolder = m_saved;
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void WritePack(const char* name, const std::vector<uint8_t>& bytes) const {
        const fs::path resource(m_resource);
        FILE* fp = std::fopen((resource / "field" / (std::string(name) + ".qvpack")).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
        fp = std::fopen((resource / "text_EN" / (std::string(name) + ".qveve")).c_str(), "wb");
        std::fputs("*'In'\n<exit\n*=\n", fp);
        std::fclose(fp);
    }

private:
    std::string m_root;
    std::string m_resource;
    char* m_saved = nullptr;
};

void FieldFrame(benchmark::State& state) {
    BenchWorld world;
    world.WritePack("bench", Pack(200, 100));
    Field& field = *g_field;
    if (!field.Load("bench", nullptr, nullptr)) {
        state.SkipWithError("the bench pack does not load");
        return;
    }
    // 500 NPCs spread over the map, of the kinds of ten rows.
    for (int32_t i = 0; i < 500; ++i) {
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.row = (uint16_t)(i % 10);
        r.x = (float)(i * 37 % 3200);
        r.y = (float)(i * 53 % 1600);
        FldUnitDriver_SpawnFirstFree(field.npcDrivers.data(), field.npcCount, r);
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
    state.counters["frame_share"] = spent.count() / (double)state.iterations() / FRAME_SECONDS;
    state.counters["active_npcs"] = field.CountActiveNpcs();
}

void FieldLoad(benchmark::State& state) {
    BenchWorld world;
    const std::vector<uint8_t> pack = Pack(1024, 1024);
    world.WritePack("big", pack);
    Field& field = *g_field;
    if (!field.Load("big", nullptr, nullptr)) { // the tileset is read once, as for every later load
        state.SkipWithError("the big pack does not load");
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
    world.WritePack("mixed", MixedPack(200, 100));
    Field& field = *g_field;
    if (!field.Load("mixed", nullptr, nullptr)) {
        state.SkipWithError("the mixed pack does not load");
        return;
    }
    // 2,000 NPCs of ten kinds spread over the map, every fourth one solid.
    for (int32_t i = 0; i < 2000; ++i) {
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.row = (uint16_t)(i % 10);
        r.x = (float)(i * 37 % 3200);
        r.y = (float)(i * 53 % 1600);
        FldUnitDriver_SpawnFirstFree(field.npcDrivers.data(), field.npcCount, r);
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
    Bench_Goal(state, "frame_share", spent / (double)state.iterations() / FRAME_SECONDS, 0.10);
    state.counters["active_npcs"] = field.CountActiveNpcs();
}

} // namespace

BENCHMARK(DriverFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FieldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FieldLoad)->Unit(benchmark::kMillisecond);
