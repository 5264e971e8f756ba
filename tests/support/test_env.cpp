/*
 * Gives each test a clean start: a throwaway program folder on disk, folder globals that point
 * into it, and game globals put back to fixed values. SetUp clears what an earlier test left
 * before it makes the folder, and TearDown releases the screen and the error record before the
 * folder goes. The language fixture wraps its own object around both steps. The folder globals are
 * heap strings, made and freed through the two string helpers here, so ownership passes from one
 * folder object to the next. The main window is not part of the fixtures; a test that makes it
 * also frees it.
 */
#include "support/test_env.h"

#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/pointer_list.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/fld_unit.h"
#include "game/buttons.h"
#include "game/debug_overlay.h"
#include "game/game_main.h"
#include "game/profile.h"
#include "game/scene_profile.h"
#include "platform/headless/headless.h"
#include "platform/plat_files.h"
#include "support/field_env.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The folder globals are released with delete[], so the copy has to come from new[]; the extra
// byte holds the terminating zero.
char* CopyString(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// Setting the pointer to null lets the next call run on the same global, since delete[] on null
// does nothing.
void FreeString(char*& p) {
    delete[] p;
    p = nullptr;
}

} // namespace

// A file that cannot be opened gives an empty vector, the same as an empty file; ResourceExists
// tells the two apart.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

TestProgramFolder::TestProgramFolder(bool withSampleResources) {
    std::string templ = (fs::temp_directory_path() / "brinnock-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        // The failure is recorded and the constructor returns with m_path empty, which makes the
        // destructor skip the removal.
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    m_path = buf.data();
    if (withSampleResources) {
        fs::copy(BRINNOCK_SAMPLE_RESOURCE, fs::path(m_path) / "Resource", fs::copy_options::recursive);
    } else {
        fs::create_directories(fs::path(m_path) / "Resource" / "profile");
    }
    fs::create_directories(fs::path(m_path) / "temp");
    Plat_SetProgramFolder(m_path);
    // The strings of an earlier owner are freed before they are replaced; the data folder stays
    // null.
    FreeString(g_resourceFolder);
    FreeString(g_tempFolder);
    FreeString(g_dataFolder);
    g_resourceFolder = CopyString(m_path + "/Resource");
    g_tempFolder = CopyString(m_path + "/temp");
}

TestProgramFolder::~TestProgramFolder() {
    FreeString(g_resourceFolder);
    FreeString(g_tempFolder);
    FreeString(g_dataFolder);
    Plat_SetProgramFolder("");
    if (!m_path.empty()) {
        // With an error code, a file that cannot be removed does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
}

std::string TestProgramFolder::Resource(const std::string& relative) const {
    return relative.empty() ? m_path + "/Resource" : m_path + "/Resource/" + relative;
}

void TestProgramFolder::WriteResource(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    WriteFileBytes(Resource(relative), bytes);
}

void TestProgramFolder::WriteResourceText(const std::string& relative, const std::string& text) const {
    WriteResource(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> TestProgramFolder::ReadResource(const std::string& relative) const {
    return ReadFileBytes(Resource(relative));
}

bool TestProgramFolder::ResourceExists(const std::string& relative) const {
    return fs::exists(Resource(relative));
}

void HeadlessTest::SetUp() {
    // The surface module keeps the window it was started on: an earlier test's screen goes first.
    Screen_Release();
    Headless_Reset();
    // Input state that outlives its objects: keys, virtual touches and the pad's key table.
    WinInput_Reset();
    PointerList_ResetVirtualTouches();
    TouchPad_ResetKeys();
    // State that lives for the whole run and that a game start keeps: the debug overlay, the capture's
    // blink phase, the profile slot and cursor, the spawn serial and the player block.
    DebugOverlay_Reset();
    KeyCapture_ResetAll();
    g_profSlot = 0;
    g_slotCursor = 0;
    g_unitSerial = 1;
    ResetPlayerBlock();
    // The screen mode and the layout as at program start (the turned layout survives a game start).
    g_magnification = 2;
    g_widescreen = 1;
    g_fullScreen = 0;
    g_mobileUi = 0;
    g_pixelGrid = 0;
    g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = 320;
    g_windowOffset[0] = g_windowOffset[1] = 0;
    g_windowRequest = WINDOW_REQUEST_NONE;
    g_rotated = 0;
    // Asked here and not in a constructor, where the virtual call would not reach a derived
    // fixture's override.
    folder = new TestProgramFolder(WantsSampleResources());
    // A test that deletes this object itself must also null the pointer, or this line deletes it
    // twice.
    delete g_errorInfo;
    g_errorInfo = new ErrorInfo;
}

void HeadlessTest::TearDown() {
    Screen_Release();
    delete g_errorInfo;
    g_errorInfo = nullptr;
    delete folder;
    folder = nullptr;
    Headless_Reset();
}

// The base runs first so that the resource folder is set when the setting is made; TearDown goes
// the other way round.
void HeadlessLangTest::SetUp() {
    HeadlessTest::SetUp();
    g_langSetting = new LangSetting;
    g_langSetting->SetFolder("text_EN");
}

void HeadlessLangTest::TearDown() {
    delete g_langSetting;
    g_langSetting = nullptr;
    HeadlessTest::TearDown();
}

bool MakeMainWindow() {
    // A refused registration returns before the menu and window globals are touched.
    if (!MainWindow_RegisterClass(nullptr, "Main", MainWindow_WndProc)) {
        return false;
    }
    g_hmenuMain = Plat_CreateMenu(g_menuMainResource, g_menuMainResourceCount);
    g_hwnd = Plat_CreateWindow("Main", "Brinnock Debug", 0, 0);
    return g_hwnd != nullptr;
}

void FreeMainWindow() {
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    Plat_DestroyMenu(g_hmenuMain);
    g_hmenuMain = nullptr;
}
