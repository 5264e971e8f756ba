// Set-ups the benchmarks share: a program folder of their own with files of the sample Resource folder,
// the screen on a headless window at magnification 2, the drawing object, the whole game started
// headless, packs of the sample reef tileset and the field's objects.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

constexpr double BENCH_FRAME_SECONDS = 0.017; // one frame at 60 per second, rounded up

// A temporary folder "/tmp/<prefix>-XXXXXX" with "Resource" below it, set as the resource folder; its
// `folders` made and the sample's `files` (paths below Resource) copied in. Removed on destruction, the
// old resource folder set again.
class BenchFolder {
public:
    BenchFolder(const char* prefix, std::initializer_list<const char*> folders,
                std::initializer_list<const char*> files);
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    // Writes a file below Resource.
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    void WriteText(const std::string& relative, const char* text) const;

private:
    std::string m_root;
    std::string m_resource;
    char* m_saved = nullptr;
};

// The whole game on the headless back end, started as the program starts it from a copy of the sample
// Resource folder (and a temp folder) below "/tmp/<prefix>-XXXXXX", at magnification 2 with widescreen
// and the touch pad. Ended, its window freed, the old folders set again and the copy removed on
// destruction.
class BenchGame {
public:
    explicit BenchGame(const char* prefix);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

private:
    std::string m_root, m_resource, m_temp;
    char* m_savedResource = nullptr;
    char* m_savedTemp = nullptr;
};
// Runs the state's iterations as game frames; the seconds one took on average.
double Bench_GameFrames(benchmark::State& state);

// A window and the screen on it at magnification 2 in the upright view, and their removal.
void Bench_OpenScreen();
void Bench_CloseScreen();
// g_draw with every texture slot holding 4095 items of 320 x 240 (slot 4, the tiles, `tileItems`).
void Bench_MakeDraw(int32_t tileItems = 4095);

// A pack of the sample reef tileset: the title, `w` x `h` tiles of `tile(x, y)`, no NPCs.
template <typename F>
std::vector<uint8_t> Bench_ReefPack(const char* title, uint16_t w, uint16_t h, F&& tile);
void Bench_PutU16(std::vector<uint8_t>& out, uint32_t v);
void Bench_PutString(std::vector<uint8_t>& out, const char* s);

template <typename F>
std::vector<uint8_t> Bench_ReefPack(const char* title, uint16_t w, uint16_t h, F&& tile) {
    std::vector<uint8_t> out;
    for (const char* s : {title, "reef", "", "", "", ""}) {
        Bench_PutString(out, s);
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    Bench_PutU16(out, w);
    Bench_PutU16(out, h);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            out.push_back(tile(x, y));
        }
    }
    Bench_PutU16(out, 0);
    return out;
}
