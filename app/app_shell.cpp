#include "app/app_shell.h"

int32_t g_mainLoopState = 0;
int32_t g_frameInterval = 17;
uint32_t g_frameStamp = 0;
uint32_t g_lastTick = 0;
uint8_t g_focusTaken = 0;

namespace {
const char* const kTitleTable[2] = {"Brinnock", "text_EN"};
}

const char* const g_gameTitle = kTitleTable[0];
const char* const g_defaultLangFolder = kTitleTable[1];

int WinMain(void*, void*, const char*, int) { return 1; }

bool MainWindow_PumpMessages() { return true; }
bool MainWindow_WaitFrame() { return true; }
void MainWindow_Activate() {}
void MainWindow_CheckLanguageFolder() {}
