/*
 * Brings the program up, runs the game loop and takes the program down again. WinMain prepares
 * platform, folders, log, window and game in that order, then hands over to RunMainLoop, which
 * steps g_mainLoopState from loading through start to frames. Between steps MainWindow_WaitFrame
 * handles window messages until the next frame is due, using g_frameStamp and g_frameInterval as
 * its clock. A quit message or state 3 ends the loop. Failed start-up steps and normal ends share
 * Shutdown, so it has to cope with a half-built program.
 */
#include "app/app_shell.h"

#include "app/debug_log.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/program_folders.h"
#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/joystick.h"
#include "engine/lang_setting.h"
#include "engine/screen.h"
#include "game/game_main.h"
#include "platform/plat_time.h"
#include "platform/plat_window.h"

#include <cstdio>
#include <string>

int32_t g_mainLoopState = 0;
int32_t g_frameInterval = 17;
uint32_t g_frameStamp = 0;
uint32_t g_lastTick = 0;
uint8_t g_focusTaken = 0;

namespace {

const char* const TITLE_TABLE[2] = {"Brinnock", "text_EN"};

constexpr uint32_t START_WAIT_MS = 500;
constexpr uint32_t LATE_FRAMES_BEFORE_RESYNC = 5;

// Also runs after a failed start, when there may be no window. The game ends while its window
// still exists. The log keeps a pointer to the g_tempFolder string, so it is shut down before that
// string is freed.
void Shutdown() {
    Game_End();
    if (g_hwnd) {
        Plat_DestroyWindow(g_hwnd);
        g_hwnd = nullptr;
    }
    DebugLog_Write("destroy window");
    Plat_DestroyMenu(g_hmenuMain);
    g_hmenuMain = nullptr;
    DebugLog_Write("destroy menu");
    DebugLog_Write("End.");
    DebugLog_Shutdown();
    Path_Free(&g_tempFolder);
    Plat_EndTimerPeriod();
    Plat_Shutdown();
}

void RunMainLoop() {
    for (;;) {
        switch (g_mainLoopState) {
        case 0:
            if (Game_ShowLoading()) {
                g_mainLoopState = 1;
            }
            break;
        case 1:
            if (Game_Start()) {
                g_mainLoopState = 2;
            }
            // Runs on each pass through state 1, even when Game_Start returned false and the state
            // stays 1 for another try. The mode is laid out on the field, fade and touch pad
            // present at that moment, so an earlier call would miss objects made by the start.
            MainWindow_ApplyScreenMode(0);
            break;
        case 2:
            if (!Game_Frame()) {
                g_mainLoopState = 3;
            }
            break;
        default:
            break;
        }
        // Tested before the wait, so the pass that ends the game does not pace or flip another
        // frame.
        if (g_mainLoopState == 3) {
            return;
        }
        if (!MainWindow_WaitFrame()) {
            return;
        }
    }
}

// A start-up step that failed: why, on standard error, and the shut-down.
int StartFailed(const char* why, const std::string& detail = "") {
    std::fprintf(stderr, "%s: cannot start: %s%s%s\n", TITLE_TABLE[0], why, detail.empty() ? "" : ": ",
                 detail.c_str());
    Shutdown();
    return WINMAIN_START_FAILED;
}

} // namespace

const char* const g_gameTitle = TITLE_TABLE[0];
const char* const g_defaultLangFolder = TITLE_TABLE[1];

int WinMain(void* instance, void*, const char*, int) {
    const bool platformReady = Plat_Init();
    Plat_BeginTimerPeriod();
    Path_GetProgramFolder(&g_dataFolder, "data");
    Path_GetProgramFolder(&g_resourceFolder, "Resource");
    Path_CreateProgramFolder(&g_tempFolder, "temp");
    WindowRect_SetFolder(g_tempFolder);
    DebugLog_Init(g_tempFolder);
    DebugLog_DeleteOld(10);
    DebugLog_Write(".start.");
    WinInput_Reset();
    // Tested this late so that the log already exists and can record the failure.
    if (!platformReady) {
        DebugLog_Write("ERR: no display.");
        return StartFailed("no display", Plat_GetLastError());
    }

    if (!MainWindow_RegisterClass(instance, "Main", MainWindow_WndProc)) {
        return StartFailed("the window class cannot be registered");
    }
    g_hmenuMain = Plat_CreateMenu(g_menuMainResource, g_menuMainResourceCount);
    char title[64];
    std::snprintf(title, sizeof(title), "%s Debug", g_gameTitle);
    g_hwnd = Plat_CreateWindow("Main", title, 0, 0);
    if (!g_hwnd) {
        DebugLog_Write("ERR: create window.");
        return StartFailed("the window cannot be made", Plat_GetLastError());
    }
    MainWindow_TrimSystemMenu(g_hwnd);
    MainWindow_LoadScreenMode();

    // Taken before the joystick and game set-up, whose time counts towards START_WAIT_MS: a set-up
    // of 300 ms leaves 200 ms to wait.
    uint32_t startTick = Plat_GetTickCount();
    Joy_Init(instance, g_hwnd);
    Joy_Calibrate();

    if (!Game_InitSystem()) {
        DebugLog_Write("ERR: init Game.");
        return StartFailed("the screen cannot be made");
    }
    MainWindow_CheckLanguageFolder();
    Screen_SetOrientation(0, false);
    if (!Screen_SetFullScreen(0)) {
        return StartFailed("the screen cannot be made");
    }

    // The window is shown once, already in its screen mode's size and at its saved place (or centred).
    MainWindow_ApplyScreenMode(0);
    if (!WindowRect_Load(g_hwnd, "main.rect", false)) {
        WindowRect_Center(g_hwnd);
    }
    // The start-up picture stays for a moment; the window does not react meanwhile.
    while ((uint32_t)(Plat_GetTickCount() - startTick) < START_WAIT_MS) {
    }

    RunMainLoop();
    Shutdown();
    return WINMAIN_RAN;
}

bool MainWindow_PumpMessages() {
    MainWindow_ApplyWindowRequest();
    PlatMsg msg;
    while (Plat_PeekMessage(&msg, true)) {
        if (msg.message == PLAT_MSG_QUIT) {
            return false;
        }
        Plat_TranslateMessage(&msg);
        Plat_DispatchMessage(&msg);
    }
    return true;
}

bool MainWindow_WaitFrame() {
    do {
        if (!MainWindow_PumpMessages()) {
            return false;
        }
        Plat_Sleep(1);
        g_lastTick = Plat_GetTickCount();
    } while ((uint32_t)(g_lastTick - g_frameStamp) < (uint32_t)g_frameInterval);
    // A slightly late frame keeps the rhythm: with interval 17, stamp 1000 and tick 1018, the
    // stamp becomes 1017 and the next frame is due at 1034. From 85 ms behind, the stamp jumps to
    // the present tick, so missed frames are not replayed in a burst. Unsigned subtraction keeps
    // the difference right when the tick counter wraps.
    if ((uint32_t)(g_lastTick - g_frameStamp) < LATE_FRAMES_BEFORE_RESYNC * (uint32_t)g_frameInterval) {
        g_frameStamp += (uint32_t)g_frameInterval;
    } else {
        g_frameStamp = g_lastTick;
    }
    Screen_Flip();
    return true;
}

// Takes the focus once after each minimize, which clears g_focusTaken. Other "restored" size
// messages, such as the one WindowRect_Center posts, stop at the flag and do not reset the keys.
void MainWindow_Activate() {
    if (g_focusTaken) {
        return;
    }
    g_focusTaken = 1;
    Plat_SetFocus(g_hwnd);
    WinInput_Reset();
}

void MainWindow_CheckLanguageFolder() {
    if (!g_langSetting) {
        return;
    }
    const char* folder = g_langSetting->GetFolder();
    // Opening this one file is the test for the whole folder. When it fails, the user is warned
    // and the setting goes back to index 0 with the default folder.
    BinaryFile file(folder, "fix.qveve", "rb");
    if (!file.IsOpen()) {
        std::string text =
            std::string("\xE3\x80\x8C") + folder +
            "\xE3\x80\x8D \xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\xE3\x81\x8C\xE3\x81\x82"
            "\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xE3\x80\x82\n"
            "\xE4\xBB\xA3\xE3\x82\x8F\xE3\x82\x8A\xE3\x81\xAB \xE3\x80\x8C" +
            g_defaultLangFolder +
            "\xE3\x80\x8D \xE3\x82\x92\xE8\xAA\xAD\xE3\x81\xBF\xE8\xBE\xBC\xE3\x81\xBF\xE3\x81\xBE"
            "\xE3\x81\x99\xE3\x80\x82";
        MessageBox_Show(nullptr, text.c_str(), g_gameTitle, PLAT_MB_ICONWARNING);
        g_langSetting->SetIndexAndSave(0);
        g_langSetting->SetFolder(g_defaultLangFolder);
    }
    file.Close();
}
