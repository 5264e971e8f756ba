// Entry point, main loop and frame pacing.
#pragma once

#include <cstdint>

extern int32_t g_mainLoopState; // 0 loading, 1 (re)start, 2 frames, 3 end
extern int32_t g_frameInterval; // milliseconds per frame: 17 or 20
extern uint32_t g_frameStamp;   // tick at which the current frame became due
extern uint32_t g_lastTick;     // tick the pacer read last
extern uint8_t g_focusTaken;
extern const char* const g_gameTitle;
extern const char* const g_defaultLangFolder;

// What WinMain returns: after a run of the game, or when start-up failed (the reason is then on standard
// error).
constexpr int WINMAIN_RAN = 1;
constexpr int WINMAIN_START_FAILED = -1;

int WinMain(void* instance, void* prevInstance, const char* commandLine, int showCommand);

bool MainWindow_PumpMessages();
bool MainWindow_WaitFrame();
void MainWindow_Activate();
void MainWindow_CheckLanguageFolder();
