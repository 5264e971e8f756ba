/*
 * Builds the surroundings a benchmark runs in and takes them down again. BenchFolder and BenchGame
 * point the global folder pointers into their own strings and put the old pointers back on
 * destruction, so nested objects must end in reverse order. BenchGame and Bench_OpenScreen both
 * store their window in g_hwnd, so only one of them can be in use at a time.
 */
#include "bench_env.h"

#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "game/game_main.h"
#include "platform/headless/headless.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

intptr_t BenchWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Plat_DefWindowProc(window, message, wParam, lParam);
}

// A new folder "/tmp/<prefix>-XXXXXX"; empty when none was made.
std::string MakeTempRoot(const char* prefix) {
    // mkdtemp overwrites the six X characters in place, so the string then holds the real folder
    // name.
    std::string templ = std::string("/tmp/") + prefix + "-XXXXXX";
    return mkdtemp(templ.data()) ? templ : "";
}

} // namespace

BenchFolder::BenchFolder(const char* prefix, std::initializer_list<const char*> folders,
                         std::initializer_list<const char*> files) {
    m_root = MakeTempRoot(prefix);
    const fs::path resource = fs::path(m_root) / "Resource";
    for (const char* folder : folders) {
        fs::create_directories(resource / folder);
    }
    for (const char* file : files) {
        // copy_file makes no folders, so the folder of each file must be among `folders`.
        fs::copy_file(fs::path(BRINNOCK_SAMPLE_RESOURCE) / file, resource / file);
    }
    m_resource = resource.string();
    m_saved = g_resourceFolder;
    // The global points into m_resource's own buffer, so that string must not change while this
    // object lives.
    g_resourceFolder = m_resource.data();
}

BenchFolder::~BenchFolder() {
    g_resourceFolder = m_saved;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void BenchFolder::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    FILE* fp = std::fopen((fs::path(m_resource) / relative).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
}

void BenchFolder::WriteText(const std::string& relative, const char* text) const {
    FILE* fp = std::fopen((fs::path(m_resource) / relative).c_str(), "wb");
    std::fputs(text, fp);
    std::fclose(fp);
}

BenchGame::BenchGame(const char* prefix) {
    Headless_Reset();
    m_root = MakeTempRoot(prefix);
    const fs::path root = m_root;
    fs::copy(BRINNOCK_SAMPLE_RESOURCE, root / "Resource", fs::copy_options::recursive);
    fs::create_directories(root / "temp");
    m_resource = (root / "Resource").string();
    m_temp = (root / "temp").string();
    m_savedResource = g_resourceFolder;
    m_savedTemp = g_tempFolder;
    g_resourceFolder = m_resource.data();
    g_tempFolder = m_temp.data();
    g_magnification = 2;
    g_widescreen = 1;
    g_mobileUi = 1;
    MainWindow_RegisterClass(nullptr, "Main", MainWindow_WndProc);
    g_hwnd = Plat_CreateWindow("Main", "bench", 0, 0);
    Game_InitSystem();
    Game_ShowLoading();
    Game_Start();
    MainWindow_ApplyScreenMode(0);
}

BenchGame::~BenchGame() {
    // The game ends while its window and temporary folders are still in place; the copy on disk
    // goes last.
    Game_End();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    g_resourceFolder = m_savedResource;
    g_tempFolder = m_savedTemp;
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

double Bench_GameFrames(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Game_Frame());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The clock runs around the whole loop, so 200 frames in 1 second give 0.005.
    return spent.count() / (double)state.iterations();
}

void Bench_OpenScreen() {
    Plat_RegisterClass("Bench", BenchWindowProc);
    g_hwnd = Plat_CreateWindow("Bench", "bench", 640, 960);
    g_pixelGrid = 0;
    Screen_Create(320, 480, 320, 240);
    Surface_SetMagnification(2);
    Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
}

void Bench_CloseScreen() {
    // The screen is released before the window it was opened on.
    Screen_Release();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
}

void Bench_MakeDraw(int32_t tileItems) {
    g_draw = new QvDraw(QVDRAW_TEXTURE_SLOTS, QVDRAW_RECT_LISTS);
    for (int32_t slot = 0; slot < QVDRAW_TEXTURE_SLOTS; ++slot) {
        g_draw->CreateTexture(slot, slot == 4 ? tileItems : 4095, 320, 240);
    }
}

void Bench_PutU16(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first: 300 (0x012C) is stored as 0x2C, 0x01. Bits above the lowest 16 are dropped.
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

void Bench_PutString(std::vector<uint8_t>& out, const char* s) {
    // One length byte, then the characters without a terminator: "reef" becomes 4, r, e, e, f, and
    // an empty string a single 0. The length byte limits a string to 255 bytes.
    out.push_back((uint8_t)std::strlen(s));
    out.insert(out.end(), s, s + std::strlen(s));
}
