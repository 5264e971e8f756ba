// Window, message queue, pop-up menu, message boxes and launching of other programs.
//
// The model is a message queue with one window procedure per window class. A message carries a kind and
// two parameters; mouse messages pack the client position into the second parameter (x in the low 16
// bits, y in the high 16 bits, unsigned) and key messages carry a Windows virtual-key code in the first,
// so the key codes stored in the game's files keep their meaning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlatWindow;
struct PlatMenu;
struct PlatDrop;

using PlatWndProc = intptr_t (*)(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

enum : uint32_t {
    PLAT_MSG_NULL = 0,
    PLAT_MSG_CREATE,        // sent by Plat_CreateWindow
    PLAT_MSG_SIZE,          // wParam: PLAT_SIZE_*; lParam: client width | height << 16
    PLAT_MSG_CLOSE,         // the close box, or Plat_SendMessage from the game
    PLAT_MSG_KEYDOWN,       // wParam: virtual-key code
    PLAT_MSG_KEYUP,         // wParam: virtual-key code
    PLAT_MSG_SYSCOMMAND,    // wParam: PLAT_SC_*
    PLAT_MSG_LBUTTONDOWN,   // lParam: client position; wParam: PLAT_MK_* modifier bits
    PLAT_MSG_LBUTTONUP,     // lParam: client position
    PLAT_MSG_MOUSEMOVE,     // lParam: client position
    PLAT_MSG_RBUTTONDOWN,   // lParam: client position
    PLAT_MSG_RBUTTONUP,     // lParam: client position
    PLAT_MSG_MOUSEWHEEL,    // wParam: signed wheel delta in the high 16 bits (120 per notch)
    PLAT_MSG_NCLBUTTONDOWN, // wParam: PLAT_HT_CAPTION starts a window drag in the default handling;
                            // lParam: the client position that was pressed
    PLAT_MSG_DROPFILES,     // wParam: PlatDrop* (finish with Plat_DragFinish)
    PLAT_MSG_IME_NOTIFY,    // wParam: PLAT_IMN_SETOPENSTATUS when the input method was switched
    PLAT_MSG_COMMAND,       // wParam: command id in the low 16 bits
    PLAT_MSG_KILLFOCUS,     // the window lost the keyboard focus
    PLAT_MSG_SETFOCUS,      // the window took the keyboard focus
    PLAT_MSG_QUIT,          // posted by Plat_PostQuitMessage; never dispatched
    PLAT_MSG_USER = 0x400,
};

enum : uintptr_t {
    PLAT_SIZE_RESTORED = 0,
    PLAT_SIZE_MINIMIZED = 1,
    PLAT_SIZE_MAXIMIZED = 2,
};

// System commands, numbered as the platform's own so that comparisons stay exact.
enum : uintptr_t {
    PLAT_SC_SIZE = 0xF000,
    PLAT_SC_MOVE = 0xF010,
    PLAT_SC_MINIMIZE = 0xF020,
    PLAT_SC_MAXIMIZE = 0xF030,
    PLAT_SC_CLOSE = 0xF060,
    PLAT_SC_KEYMENU = 0xF100,
    PLAT_SC_RESTORE = 0xF120,
    PLAT_SC_SCREENSAVE = 0xF140,
    PLAT_SC_MONITORPOWER = 0xF170,
};

enum : uintptr_t {
    PLAT_HT_CAPTION = 2,
    PLAT_IMN_SETOPENSTATUS = 0x0008,
    PLAT_MK_LBUTTON = 0x0001,
    PLAT_MK_SHIFT = 0x0004,
    PLAT_MK_CONTROL = 0x0008,
};

enum PlatShow : int {
    PLAT_SHOW_HIDE = 0,
    PLAT_SHOW_NORMAL = 1,
    PLAT_SHOW_MINIMIZED = 2,
    PLAT_SHOW_MAXIMIZED = 3,
};

// Flags of Plat_SetWindowPos.
enum : uint32_t {
    PLAT_SWP_NOSIZE = 0x0001,
    PLAT_SWP_NOMOVE = 0x0002,
    PLAT_SWP_NOZORDER = 0x0004,
    PLAT_SWP_NOREDRAW = 0x0008,
    PLAT_SWP_FRAMECHANGED = 0x0020,
    PLAT_SWP_SHOWWINDOW = 0x0040,
};

struct PlatMsg {
    PlatWindow* window = nullptr;
    uint32_t message = PLAT_MSG_NULL;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct PlatRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PlatPlacement {
    int showCommand = PLAT_SHOW_NORMAL; // PlatShow
    PlatRect normalPosition;            // the rectangle of the restored window, screen pixels
};

struct PlatMetrics {
    int32_t screenWidth = 0, screenHeight = 0; // the primary display
    int32_t minTrackWidth = 0, minTrackHeight = 0;
    int32_t maxTrackWidth = 0, maxTrackHeight = 0; // largest size a window may be given
};

inline intptr_t Plat_MakePoint(int x, int y) {
    return (intptr_t)(uint32_t)(((uint32_t)y & 0xFFFF) << 16 | ((uint32_t)x & 0xFFFF));
}
inline int Plat_PointX(intptr_t lParam) {
    return (int)((uint32_t)lParam & 0xFFFF);
}
inline int Plat_PointY(intptr_t lParam) {
    return (int)(((uint32_t)lParam >> 16) & 0xFFFF);
}

// --- Set-up ---------------------------------------------------------------------------------------------
// Starts the back end (video, events). False when no display can be had.
bool Plat_Init();
void Plat_Shutdown();
// What the back end said about its last failure (empty when it keeps no such text).
std::string Plat_GetLastError();

// --- Windows --------------------------------------------------------------------------------------------
bool Plat_RegisterClass(const char* className, PlatWndProc procedure);
// Makes a borderless window, hidden, and sends it PLAT_MSG_CREATE. Null when it cannot be made.
PlatWindow* Plat_CreateWindow(const char* className, const char* title, int width, int height);
void Plat_DestroyWindow(PlatWindow* window);
intptr_t Plat_DefWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

void Plat_ShowWindow(PlatWindow* window, PlatShow show);
bool Plat_IsWindowVisible(PlatWindow* window);
bool Plat_IsMinimized(PlatWindow* window);
void Plat_SetWindowPos(PlatWindow* window, int x, int y, int width, int height, uint32_t flags);
bool Plat_GetWindowRect(PlatWindow* window, PlatRect* out); // screen pixels
bool Plat_GetWindowPlacement(PlatWindow* window, PlatPlacement* out);
PlatWindow* Plat_GetParent(PlatWindow* window); // always null for top-level windows
void Plat_ClientToScreen(PlatWindow* window, int* x, int* y);
void Plat_SetFocus(PlatWindow* window);
void Plat_SetCapture(PlatWindow* window);
void Plat_ReleaseCapture();
void Plat_DragAcceptFiles(PlatWindow* window, bool accept);
void Plat_CloseInputMethod(PlatWindow* window);

bool Plat_GetWorkArea(PlatRect* out);
PlatMetrics Plat_GetMetrics();

// --- Messages -------------------------------------------------------------------------------------------
// Reads the next message without waiting; with remove set it is taken off the queue. A quit message is
// returned like any other.
bool Plat_PeekMessage(PlatMsg* out, bool remove);
void Plat_TranslateMessage(const PlatMsg* message);
intptr_t Plat_DispatchMessage(const PlatMsg* message);
bool Plat_PostMessage(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t Plat_SendMessage(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void Plat_PostQuitMessage(int exitCode);

// Dropped files.
int Plat_DragQueryCount(PlatDrop* drop);
// The full path of file `index`, or an empty string.
std::string Plat_DragQueryFile(PlatDrop* drop, int index);
void Plat_DragFinish(PlatDrop* drop);

// --- Menus ----------------------------------------------------------------------------------------------
// A menu resource: a flat list in which PLAT_MENU_POPUP opens a sub-menu that PLAT_MENU_END closes.
enum PlatMenuKind { PLAT_MENU_ITEM, PLAT_MENU_SEPARATOR, PLAT_MENU_POPUP, PLAT_MENU_END };
struct PlatMenuItemDesc {
    PlatMenuKind kind;
    int id;
    const char* text;
};

PlatMenu* Plat_CreateMenu(const PlatMenuItemDesc* items, int count);
void Plat_DestroyMenu(PlatMenu* menu);
PlatMenu* Plat_GetSubMenu(PlatMenu* menu, int position);
int Plat_GetMenuItemCount(PlatMenu* menu);
int Plat_GetMenuItemId(PlatMenu* menu, int position); // -1 for separators and sub-menus
bool Plat_DeleteMenuItem(PlatMenu* menu, int position);
// Both change the entry with that command id anywhere in the menu and its sub-menus.
void Plat_CheckMenuItem(PlatMenu* menu, int id, bool checked);
void Plat_EnableMenuItem(PlatMenu* menu, int id, bool enabled);
bool Plat_IsMenuItemChecked(PlatMenu* menu, int id);
bool Plat_IsMenuItemEnabled(PlatMenu* menu, int id);
// The window's system menu (restore, move, size, minimise, maximise, close), owned by the window.
PlatMenu* Plat_GetSystemMenu(PlatWindow* window);
// Shows the menu at a screen position and runs it modally; a chosen entry is posted to the owner as
// PLAT_MSG_COMMAND. Returns the id chosen, or 0.
int Plat_TrackPopupMenu(PlatMenu* menu, int screenX, int screenY, PlatWindow* owner);

// --- Message boxes and other programs -------------------------------------------------------------------
enum : uint32_t {
    PLAT_MB_OK = 0x0000,
    PLAT_MB_ICONWARNING = 0x0030,
};
enum : int { PLAT_IDOK = 1 };

// A modal box with one button; returns PLAT_IDOK, or 0 when the box cannot be shown.
int Plat_MessageBox(PlatWindow* owner, const char* text, const char* caption, uint32_t flags);

// Starts a program found on the search path with the given argument vector (no shell). True when it started.
bool Plat_Launch(const std::vector<std::string>& argv);
// True when the program can be found on the search path.
bool Plat_HasProgram(const std::string& program);
