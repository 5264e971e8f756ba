// The main window: its procedure, menu commands, screen mode and the window-rectangle file.
#pragma once

#include "platform/plat_window.h"

#include <cstdint>

// Menu command ids.
enum : int {
    MENU_ID_MAG1 = 1028,
    MENU_ID_MAG2 = 1029,
    MENU_ID_EXIT = 1030,
    MENU_ID_MINIMIZE = 1031,
    MENU_ID_VOLUME = 1032,
    MENU_ID_NOTHING = 1033,
    MENU_ID_WIDESCREEN = 1061,
    MENU_ID_MOBILE_UI = 1062,
    MENU_ID_MAG3 = 1063,
    MENU_ID_MAG4 = 1064,
    MENU_ID_PIXEL_GRID = 1065,
    MENU_ID_FULL_SCREEN = 1066,
    COMMAND_OPEN_RESOURCE = 40005,
    COMMAND_OPEN_SCRIPT_EN = 40010,
    COMMAND_OPEN_SCRIPT_JP = 40011,
};

// Window requests raised by game code, applied by the next message pump.
enum : uint8_t {
    WINDOW_REQUEST_NONE = 0,
    WINDOW_REQUEST_CLOSE = 1,
    WINDOW_REQUEST_MAGNIFICATION = 2,
    WINDOW_REQUEST_WIDESCREEN = 3,
    WINDOW_REQUEST_FULL_SCREEN = 4,
    WINDOW_REQUEST_PIXEL_GRID = 5,
    WINDOW_REQUEST_MOBILE_UI = 6,
    WINDOW_REQUEST_LANGUAGE_CHECK = 7,
};

extern int8_t g_magnification;
extern uint8_t g_widescreen;
extern int32_t g_fullScreen;
extern uint8_t g_mobileUi;
extern uint8_t g_pixelGrid;
extern int32_t g_screenWidths[3];
extern const int32_t g_windowBaseSize[4];

extern PlatWindow* g_hwnd;
extern PlatMenu* g_hmenuMain;
extern uint8_t g_windowRequest;
extern uint8_t g_pointerDown;
extern uint8_t g_dropImportMode;

// The menu resource "MENU_MAIN".
extern const PlatMenuItemDesc g_menuMainResource[];
extern const int g_menuMainResourceCount;

bool MainWindow_RegisterClass(void* instance, const char* className, PlatWndProc procedure);
void MainWindow_TrimSystemMenu(PlatWindow* window);
intptr_t MainWindow_WndProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Acts on a pending window request; the message pump calls it before it reads the queue.
void MainWindow_ApplyWindowRequest();
void MainWindow_ApplyScreenMode(int command);
bool MainWindow_LoadScreenMode();
void MainWindow_SaveScreenMode();
void MainWindow_SaveOnClose(PlatWindow* window);
void MainWindow_ClientToGame(intptr_t lParam, float* x, float* y);
void MainWindow_OnDropFiles(PlatWindow* window, PlatDrop* drop);
bool MainWindow_OpenVolumeControl(PlatWindow* window);
void MainWindow_OnMinimize();

void WindowRect_SetFolder(const char* folder);
bool WindowRect_Load(PlatWindow* window, const char* name, bool resize);
bool WindowRect_Save(PlatWindow* window, const char* name);
// Centres the window on the work area (the display's bounds when that cannot be had) and shows it; a
// hidden window stays hidden when `show` is false.
void WindowRect_Center(PlatWindow* window, bool show = true);
