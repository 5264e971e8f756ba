/*
 * Runs the main window: its messages, popup menu, screen mode, saved place and dropped files. Menu
 * commands and the requests left in g_windowRequest meet in HandleCommand, and whatever changes
 * the picture goes on to MainWindow_ApplyScreenMode, which works out magnification and full screen
 * from the command and the shared mode flags, then rebuilds the screen. Mouse presses either drag
 * the window or become touches in g_pointerList. Closing saves the window's place and mode before
 * the quit message is posted, and the next start reads them back.
 */
#include "app/main_window.h"

#include "app/app_shell.h"
#include "app/message_box.h"
#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/fade.h"
#include "engine/format_check.h"
#include "engine/pointer_list.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/scene_acts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

int8_t g_magnification = 2;
uint8_t g_widescreen = 1;
int32_t g_fullScreen = 0;
uint8_t g_mobileUi = 0;
uint8_t g_pixelGrid = 0;
// ApplyWindowed sets all three together, to 480 for widescreen and to 320 otherwise.
int32_t g_screenWidths[3] = {320, 320, 320};
// Unmagnified window sizes: [0] is the normal width, [1] the height with the mobile UI, [2] the
// widescreen width and [3] the height without the mobile UI.
const int32_t g_windowBaseSize[4] = {320, 480, 480, 240};

PlatWindow* g_hwnd = nullptr;
PlatMenu* g_hmenuMain = nullptr;
// Holds one request at a time. MainWindow_ApplyWindowRequest takes it at the start of a message
// pump, so a second request before then replaces the first.
uint8_t g_windowRequest = WINDOW_REQUEST_NONE;
// Set from a press that was passed to the game until the button is released. Mouse moves are
// ignored while it is 0.
uint8_t g_pointerDown = 0;
// Decides what a dropped file is: a tune to play when set, otherwise a script to start the game
// from.
uint8_t g_dropImportMode = 0;

// A flat list of a nested menu: a popup entry opens a level and an end entry closes the innermost
// one. "Screen" therefore lies inside "Menu", and "Menu" is the submenu 0 that a right click
// opens.
const PlatMenuItemDesc g_menuMainResource[] = {
    {PLAT_MENU_POPUP, 0, "Menu"},
    {PLAT_MENU_POPUP, 0, "Screen"},
    {PLAT_MENU_ITEM, MENU_ID_MAG1, "1x mag"},
    {PLAT_MENU_ITEM, MENU_ID_MAG2, "2x mag"},
    {PLAT_MENU_ITEM, MENU_ID_MAG3, "3x mag"},
    {PLAT_MENU_ITEM, MENU_ID_MAG4, "4x mag"},
    {PLAT_MENU_SEPARATOR, 0, nullptr},
    {PLAT_MENU_ITEM, MENU_ID_WIDESCREEN, "Widescreen"},
    {PLAT_MENU_ITEM, MENU_ID_FULL_SCREEN, "Full Screen"},
    {PLAT_MENU_END, 0, nullptr},
    {PLAT_MENU_ITEM, MENU_ID_PIXEL_GRID, "Pixel grid"},
    {PLAT_MENU_ITEM, MENU_ID_MOBILE_UI, "Mobile UI"},
    {PLAT_MENU_ITEM, MENU_ID_MINIMIZE, "Minimize"},
    {PLAT_MENU_ITEM, MENU_ID_VOLUME, "Volume"},
    {PLAT_MENU_SEPARATOR, 0, nullptr},
    {PLAT_MENU_ITEM, MENU_ID_EXIT, "Exit"},
    {PLAT_MENU_END, 0, nullptr},
};
const int g_menuMainResourceCount = (int)(sizeof(g_menuMainResource) / sizeof(g_menuMainResource[0]));

namespace {

constexpr const char* SCREEN_MODE_FILE = "main.screen_mode";
constexpr const char* WINDOW_RECT_FILE = "main.rect";
constexpr size_t DROP_PATH_MAX = 260;
constexpr size_t DROP_EXTENSION_MAX = 15;

// Holds the caller's pointer, not a copy. WinMain passes g_tempFolder, which is freed in the
// shut-down, after the close has saved the window's place.
const char* g_windowRectFolder = nullptr;
// The pointer the mouse's press made (-1: none, or the press was refused or made no touch), in the list
// with that serial number (a restart makes a new list).
int32_t g_mousePointer = -1;
uint32_t g_mouseList = 0;

// A pointer number has a meaning only in the list that gave it out. After a restart the same
// number could belong to another touch, so moves and releases check the serial first.
bool IsMouseList() {
    return g_pointerList && g_pointerList->GetSerial() == g_mouseList;
}

const char* SystemWord(int n) {
    return g_systemWords ? g_systemWords->GetSystemWord(n) : "";
}

// Returns 0 for a magnification without a menu entry; callers test for it and then send no command
// or set no mark.
int MagnificationCommand(int mag) {
    switch (mag) {
    case 1:
        return MENU_ID_MAG1;
    case 2:
        return MENU_ID_MAG2;
    case 3:
        return MENU_ID_MAG3;
    case 4:
        return MENU_ID_MAG4;
    default:
        return 0;
    }
}

// Opens the event script last loaded, in a language folder, with the desktop's opener.
void OpenScript(const char* folder) {
    char path[DATA_PATH_MAX];
    // Does nothing when no event script reader exists or the path cannot be built.
    if (g_eveReader && DataFile_BuildPath(path, folder, g_eveReader->GetFileName())) {
        Plat_Launch({"xdg-open", path});
    }
}

// The toggles flip their flag first and then apply the mode. MainWindow_ApplyScreenMode has no
// case for their ids, so it keeps the present magnification and lays the screen out again with the
// new flag.
void HandleCommand(PlatWindow* window, int id) {
    switch (id) {
    case MENU_ID_MAG1:
    case MENU_ID_MAG2:
    case MENU_ID_MAG3:
    case MENU_ID_MAG4:
    case MENU_ID_FULL_SCREEN:
        MainWindow_ApplyScreenMode(id);
        break;
    case MENU_ID_WIDESCREEN:
        g_widescreen = !g_widescreen;
        MainWindow_ApplyScreenMode(id);
        break;
    case MENU_ID_MOBILE_UI:
        g_mobileUi = !g_mobileUi;
        MainWindow_ApplyScreenMode(id);
        break;
    case MENU_ID_PIXEL_GRID:
        g_pixelGrid = !g_pixelGrid;
        MainWindow_ApplyScreenMode(id);
        break;
    case MENU_ID_EXIT:
        // Goes through the close message, so that Exit saves the same things as closing the
        // window.
        Plat_SendMessage(window, PLAT_MSG_CLOSE, 0, 0);
        break;
    case MENU_ID_MINIMIZE:
        Plat_ShowWindow(window, PLAT_SHOW_MINIMIZED);
        break;
    case MENU_ID_VOLUME:
        MainWindow_OpenVolumeControl(window);
        break;
    case COMMAND_OPEN_RESOURCE:
        if (g_resourceFolder) {
            Plat_Launch({"xdg-open", g_resourceFolder});
        }
        break;
    case COMMAND_OPEN_SCRIPT_EN:
        OpenScript("text_EN");
        break;
    case COMMAND_OPEN_SCRIPT_JP:
        OpenScript("text_JP");
        break;
    default:
        break;
    }
}

// Must list the same ids as HandleCommand. An id missing here goes to the default procedure and
// its menu entry does nothing. MENU_ID_NOTHING is accepted without any action.
bool IsHandledCommand(int id) {
    switch (id) {
    case MENU_ID_MAG1:
    case MENU_ID_MAG2:
    case MENU_ID_MAG3:
    case MENU_ID_MAG4:
    case MENU_ID_FULL_SCREEN:
    case MENU_ID_WIDESCREEN:
    case MENU_ID_MOBILE_UI:
    case MENU_ID_PIXEL_GRID:
    case MENU_ID_EXIT:
    case MENU_ID_MINIMIZE:
    case MENU_ID_VOLUME:
    case MENU_ID_NOTHING:
    case COMMAND_OPEN_RESOURCE:
    case COMMAND_OPEN_SCRIPT_EN:
    case COMMAND_OPEN_SCRIPT_JP:
        return true;
    default:
        return false;
    }
}

void OnClose(PlatWindow* window) {
    // The window must still exist here, as its place is read from it. It is destroyed later, in
    // the shut-down after the main loop has seen the quit message.
    MainWindow_SaveOnClose(window);
    Plat_PostQuitMessage(0);
}

// The menu's check marks and the greyed "Full Screen" entry for the mode about to be applied.
void UpdateMenuState(int mag, bool full) {
    PlatMenu* menu = g_hmenuMain;
    // Greyed while widescreen or the mobile UI is on, since MainWindow_ApplyScreenMode refuses
    // full screen with either.
    Plat_EnableMenuItem(menu, MENU_ID_FULL_SCREEN, !(g_widescreen || g_mobileUi));
    for (int id : {MENU_ID_MAG1, MENU_ID_MAG2, MENU_ID_MAG3, MENU_ID_MAG4}) {
        Plat_CheckMenuItem(menu, id, false);
    }
    if (int id = MagnificationCommand(mag)) {
        Plat_CheckMenuItem(menu, id, true);
    }
    Plat_CheckMenuItem(menu, MENU_ID_FULL_SCREEN, full);
    Plat_CheckMenuItem(menu, MENU_ID_PIXEL_GRID, g_pixelGrid);
    Plat_CheckMenuItem(menu, MENU_ID_MOBILE_UI, g_mobileUi);
}

// The window is sized and centred on the work area; a hidden one is not shown.
void ApplyWindowed(int mag) {
    // Width and height are chosen separately. At magnification 2 the normal window is 640x480,
    // widescreen 960x480, the mobile UI 640x960, and both together 960x960.
    int w = mag * g_windowBaseSize[0];
    int h = mag * (g_mobileUi ? g_windowBaseSize[1] : g_windowBaseSize[3]);
    if (g_widescreen) {
        w = mag * g_windowBaseSize[2];
        std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), 480);
        Plat_CheckMenuItem(g_hmenuMain, MENU_ID_WIDESCREEN, true);
    } else {
        std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), 320);
        Plat_CheckMenuItem(g_hmenuMain, MENU_ID_WIDESCREEN, false);
    }
    // The old surfaces go before the screen is made in its new size. MainWindow_ApplyScreenMode
    // loads the textures again once this is done.
    Surface_ReleaseAll();
    Surface_LeaveFullScreen(g_hwnd);
    Screen_Create(g_screenWidths[0], 480, g_screenWidths[2], 240);
    if (g_field) {
        g_field->SetView(0);
    }
    if (g_fade) {
        g_fade->SetSize(0, (float)g_screenWidths[2], 240.0f);
    }
    if (g_touchPad) {
        // Passes the logical height, 240 or 480. The division is exact because h was made by
        // multiplying with mag.
        g_touchPad->SetWindowHeight(h / mag);
        g_touchPad->Relayout(false);
    }
    Screen_SetOrientation(0, false);
    Surface_SetMagnification(mag);
    // At start-up the window is still hidden here: WinMain applies the mode first and shows the
    // window afterwards at its saved place.
    const bool shown = Plat_IsWindowVisible(g_hwnd);
    Plat_SetWindowPos(g_hwnd, 0, 0, w, h, PLAT_SWP_NOMOVE | PLAT_SWP_NOZORDER);
    WindowRect_Center(g_hwnd, shown);
}

bool ReadWindowRectFile(const char* path, PlatRect* rect, int32_t* show) {
    FILE* fp = std::fopen(path, "rb");
    if (!fp) {
        return false;
    }
    // Five 32-bit values in the order WindowRect_Save writes them. A short file stops the reading
    // and gives false, with the rectangle perhaps partly filled.
    bool ok = File_ReadS32(fp, &rect->left) && File_ReadS32(fp, &rect->top) &&
              File_ReadS32(fp, &rect->right) && File_ReadS32(fp, &rect->bottom) && File_ReadS32(fp, show);
    std::fclose(fp);
    return ok;
}

// Moves a rectangle of the given size into the work area, keeping its size; one larger than the area
// keeps its top-left corner in it (its game view is there).
void PullIntoWorkArea(const PlatRect& work, int64_t width, int64_t height, int64_t* x, int64_t* y) {
    // The right and bottom edges are handled first so that left and top win. In an area from 0 to
    // 1920, a window 960 wide at 1500 moves to 960; one 2000 wide would go to -80 and is then
    // brought back to 0.
    if (*x + width > work.right) {
        *x = work.right - width;
    }
    if (*y + height > work.bottom) {
        *y = work.bottom - height;
    }
    *x = std::max<int64_t>(*x, work.left);
    *y = std::max<int64_t>(*y, work.top);
}

// The work area, or the display's bounds when the system cannot tell it.
PlatRect WorkArea() {
    PlatRect work;
    if (!Plat_GetWorkArea(&work)) {
        const PlatMetrics m = Plat_GetMetrics();
        work = PlatRect{0, 0, m.screenWidth, m.screenHeight};
    }
    return work;
}

// Positions are worked out in 64 bits, because edges read from a file can be far apart. This
// brings the results back into the range the window calls take.
int32_t Clamp32(int64_t v) {
    return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}

} // namespace

bool MainWindow_RegisterClass(void*, const char* className, PlatWndProc procedure) {
    return Plat_RegisterClass(className, procedure);
}

void MainWindow_TrimSystemMenu(PlatWindow* window) {
    PlatMenu* menu = Plat_GetSystemMenu(window);
    // Goes from the last entry to the first, so that a deletion does not shift the entries still
    // to be looked at.
    for (int i = Plat_GetMenuItemCount(menu) - 1; i >= 0; --i) {
        int id = Plat_GetMenuItemId(menu, i);
        if (id == (int)PLAT_SC_SIZE || id == (int)PLAT_SC_MAXIMIZE) {
            Plat_DeleteMenuItem(menu, i);
        }
    }
}

void MainWindow_ApplyWindowRequest() {
    // The screen requests are the menu's toggles; the magnification request names its entry by the
    // magnification the screen scene stored.
    static const int REQUEST_COMMANDS[] = {
        0, 0, 0, MENU_ID_WIDESCREEN, MENU_ID_FULL_SCREEN, MENU_ID_PIXEL_GRID, MENU_ID_MOBILE_UI};
    // Copied and cleared before it is carried out, so a request made during the handling survives
    // for the next pump and this one does not run twice.
    uint8_t request = g_windowRequest;
    g_windowRequest = WINDOW_REQUEST_NONE;
    if (request == WINDOW_REQUEST_CLOSE) {
        OnClose(g_hwnd);
    } else if (request == WINDOW_REQUEST_LANGUAGE_CHECK) {
        MainWindow_CheckLanguageFolder();
    } else if (request == WINDOW_REQUEST_MAGNIFICATION) {
        // g_magnification already holds the wanted value here; the command carries it through the
        // same path as a menu choice.
        if (int id = MagnificationCommand(g_magnification)) {
            HandleCommand(g_hwnd, id);
        }
    } else if (request < sizeof(REQUEST_COMMANDS) / sizeof(REQUEST_COMMANDS[0]) &&
               REQUEST_COMMANDS[request]) {
        // The request number is the index into the table. Numbers beyond its end and entries of 0
        // are skipped.
        HandleCommand(g_hwnd, REQUEST_COMMANDS[request]);
    }
}

intptr_t MainWindow_WndProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case PLAT_MSG_CREATE:
        // The new window counts as focused, so the first "restored" size message does not reset
        // the input.
        g_focusTaken = 1;
        Plat_DragAcceptFiles(window, true);
        return 0;
    case PLAT_MSG_SIZE:
        if (wParam == PLAT_SIZE_RESTORED) {
            MainWindow_Activate();
        } else if (wParam == PLAT_SIZE_MINIMIZED) {
            MainWindow_OnMinimize();
        }
        return 0;
    case PLAT_MSG_KILLFOCUS:
        // A key released while another window has the focus never sends its key-up here.
        WinInput_Reset();
        return 0;
    case PLAT_MSG_CLOSE:
        OnClose(window);
        return 0;
    case PLAT_MSG_KEYDOWN:
    case PLAT_MSG_KEYUP:
        WinInput_OnMessage(window, message, wParam);
        return 0;
    case PLAT_MSG_SYSCOMMAND:
        // Answered with 0 and not passed on, so the keyboard menu, the screen saver and the
        // monitor's power saving do not cut into the game.
        if (wParam == PLAT_SC_KEYMENU || wParam == PLAT_SC_SCREENSAVE || wParam == PLAT_SC_MONITORPOWER) {
            return 0;
        }
        Plat_DefWindowProc(window, message, wParam, lParam);
        return 0;
    case PLAT_MSG_LBUTTONDOWN:
        // In a window without the mobile UI, a press anywhere in the picture is posted again as a
        // press on the title bar, which drags the window. With the mobile UI it is a touch, unless
        // key 0x11 is held. In full screen it is always a touch.
        if (!g_fullScreen && (WinInput_IsKeyDown(0x11) || !g_mobileUi)) {
            Plat_PostMessage(window, PLAT_MSG_NCLBUTTONDOWN, PLAT_HT_CAPTION, lParam);
        } else {
            float x, y;
            MainWindow_ClientToGame(lParam, &x, &y);
            // Cleared first, so that without a pointer list no number from an earlier press is
            // left behind.
            g_mousePointer = -1;
            if (g_pointerList) {
                g_pointerList->Press(x, y, &g_mousePointer);
                g_mouseList = g_pointerList->GetSerial();
            }
            // With the mouse captured, a release outside the window still arrives here and ends
            // the touch.
            Plat_SetCapture(window);
            g_pointerDown = 1;
        }
        return 0;
    case PLAT_MSG_MOUSEMOVE:
        if (g_pointerDown) {
            float x, y;
            MainWindow_ClientToGame(lParam, &x, &y);
            if (IsMouseList()) {
                g_pointerList->MoveId(g_mousePointer, x, y);
            }
        }
        return 0;
    case PLAT_MSG_LBUTTONUP:
        // The release lifts only the pointer the mouse's press made: after a click that dragged the
        // window, or a refused press, a key's or a script's touch stays down.
        if (g_pointerDown && g_mousePointer >= 0 && IsMouseList()) {
            g_pointerList->ReleaseId(g_mousePointer);
        }
        g_mousePointer = -1;
        Plat_ReleaseCapture();
        g_pointerDown = 0;
        return 0;
    case PLAT_MSG_RBUTTONDOWN: {
        int x = Plat_PointX(lParam);
        int y = Plat_PointY(lParam);
        // The message carries client coordinates, but the popup menu is placed in screen
        // coordinates.
        Plat_ClientToScreen(window, &x, &y);
        Plat_TrackPopupMenu(Plat_GetSubMenu(g_hmenuMain, 0), x, y, window);
        return 0;
    }
    case PLAT_MSG_DROPFILES:
        MainWindow_OnDropFiles(window, reinterpret_cast<PlatDrop*>(wParam));
        return Plat_DefWindowProc(window, message, wParam, lParam);
    case PLAT_MSG_IME_NOTIFY:
        if (wParam == PLAT_IMN_SETOPENSTATUS) {
            Plat_CloseInputMethod(window);
        }
        return 0;
    case PLAT_MSG_COMMAND: {
        // The command id is the low 16 bits of wParam; the upper bits are cut off before the
        // comparison.
        int id = (int)(wParam & 0xFFFF);
        if (!IsHandledCommand(id)) {
            return Plat_DefWindowProc(window, message, wParam, lParam);
        }
        HandleCommand(window, id);
        return 0;
    }
    default:
        return Plat_DefWindowProc(window, message, wParam, lParam);
    }
}

void MainWindow_ApplyScreenMode(int command) {
    // Every screen-mode apply lays the game out upright; the virtual touches of the turned layout go up.
    if (g_rotated && g_pointerList) {
        g_pointerList->ReleaseVirtualTouches();
    }
    g_rotated = 0;
    // The new mode is worked out in local copies. The globals keep the old mode until the end, as
    // the tests below compare the two and a failed full screen falls back to the old
    // magnification.
    int mag = g_magnification;
    bool full = g_fullScreen != 0;
    bool forcedWindow = false;
    switch (command) {
    case MENU_ID_MAG1:
        mag = 1;
        break;
    case MENU_ID_MAG3:
        mag = 3;
        break;
    case MENU_ID_MAG4:
        mag = 4;
        break;
    // Full screen is itself stored as magnification 2, so the comparison below could not tell this
    // choice from no change. It therefore forces the window directly.
    case MENU_ID_MAG2:
        mag = 2;
        full = false;
        forcedWindow = true;
        break;
    case MENU_ID_FULL_SCREEN:
        full = !g_fullScreen;
        break;
    default:
        break;
    }
    if (!forcedWindow) {
        // Choosing any magnification leaves full screen, which always runs at magnification 2.
        if (mag != g_magnification && full) {
            full = false;
        } else if (full && (g_widescreen || g_mobileUi)) {
            full = false;
        }
    }
    // Holds for all commands, including the forced window: the Full Screen command has no effect
    // while either flag is set.
    if (g_widescreen || g_mobileUi) {
        full = false;
    }
    UpdateMenuState(mag, full);
    if (full) {
        Plat_CheckMenuItem(g_hmenuMain, MENU_ID_WIDESCREEN, false);
        Plat_CheckMenuItem(g_hmenuMain, MENU_ID_MOBILE_UI, false);
        mag = 2;
        if (g_touchPad) {
            g_touchPad->Relayout(false);
        }
        // A start in full screen: the window is shown as it goes full screen (a hidden one would not).
        if (!Plat_IsWindowVisible(g_hwnd)) {
            Plat_ShowWindow(g_hwnd, PLAT_SHOW_NORMAL);
        }
        if (!Surface_EnterFullScreen(g_hwnd)) {
            const char* word = g_systemWords ? g_systemWords->GetSystemWord(14) : nullptr;
            // The word comes from a language table, so it is passed as an argument and a percent
            // sign in it is not read as a format.
            MessageBox_Warning(g_hwnd, "%s", word ? word : "");
            Surface_LeaveFullScreen(g_hwnd);
            g_fullScreen = 0;
            full = false;
            // Back to the magnification from before the attempt; mag was set to 2 for full screen,
            // while g_magnification is still unchanged.
            mag = g_magnification;
            UpdateMenuState(mag, full);
            ApplyWindowed(mag);
        }
    } else {
        ApplyWindowed(mag);
    }
    g_magnification = (int8_t)mag;
    g_fullScreen = full ? 1 : 0;
    Game_LoadTextures();
}

// Without a file the present values stay and the result is true. A file too short for both values
// gives magnification 2 in a window and false.
bool MainWindow_LoadScreenMode() {
    BinaryFile file("profile", SCREEN_MODE_FILE, "rb");
    if (file.IsOpen()) {
        int8_t mag = 0;
        int32_t full = 0;
        FILE* fp = file.GetFp();
        uint8_t magByte = 0;
        bool ok = File_ReadU8(fp, &magByte) && File_ReadS32(fp, &full);
        mag = (int8_t)magByte;
        file.Close();
        if (!ok) {
            g_magnification = 2;
            g_fullScreen = 0;
            return false;
        }
        g_magnification = mag;
        g_fullScreen = full;
    }
    // A value outside 1 to 5 becomes 2. This also catches a stored 0, by which ApplyWindowed would
    // divide, and bytes above 127, which turn negative in int8_t: 200 becomes -56.
    if (g_magnification < 1 || g_magnification > 5) {
        g_magnification = 2;
    }
    return true;
}

void MainWindow_SaveScreenMode() {
    BinaryFile file("profile", SCREEN_MODE_FILE, "wb");
    if (!file.IsOpen()) {
        return;
    }
    FILE* fp = file.GetFp();
    // One byte, then 32 bits, the same order and widths as MainWindow_LoadScreenMode reads.
    File_WriteU8(fp, (uint8_t)g_magnification);
    File_WriteS32(fp, g_fullScreen);
    file.Close();
}

void MainWindow_SaveOnClose(PlatWindow* window) {
    WindowRect_Save(window, WINDOW_RECT_FILE);
    MainWindow_SaveScreenMode();
}

void MainWindow_ClientToGame(intptr_t lParam, float* x, float* y) {
    // Client pixels become logical pixels of the back buffer: the presentation offset is taken off and
    // the magnification divided out.
    int mag = std::max<int>(1, g_surfaceMagnification);
    float cx = (float)(Plat_PointX(lParam) - g_windowOffset[0]) / (float)mag;
    float cy = (float)(Plat_PointY(lParam) - g_windowOffset[1]) / (float)mag;
    // With magnification 2 and no offset, client point (200, 100) becomes (100, 50). When the game
    // is turned, the axes swap and the same point gives x = 50 and y = 480 - 100 = 380.
    if (Game_IsRotated()) {
        *x = cy;
        *y = 480.0f - cx;
    } else {
        *x = cx;
        *y = cy;
    }
}

void MainWindow_OnDropFiles(PlatWindow* window, PlatDrop* drop) {
    std::string path;
    // Of several dropped files the first is taken. Its path is copied into the string before
    // DragFinish ends the drop.
    if (Plat_DragQueryCount(drop) > 0) {
        path = Plat_DragQueryFile(drop, 0);
    }
    Plat_DragFinish(drop);
    if (path.empty() || path.size() >= DROP_PATH_MAX || !Game_ObjectsExist()) {
        return;
    }
    if (g_dropImportMode) {
        size_t slash = path.find_last_of("/\\");
        size_t dot = path.find_last_of('.');
        std::string extension;
        // A dot counts only after the last slash: "/a.b/tune" has no extension and is refused
        // below. The comparison is exact, so capital letters are refused too.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            extension = path.substr(dot + 1, DROP_EXTENSION_MAX);
        }
        if (extension != "vmgdp" && extension != "vmtune" && extension != "zuk") {
            MessageBox_Warning(window, "%s", SystemWord(16));
            return;
        }
        // The display name: the file's name without its folder and extension.
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        // An accepted extension proves that a dot was found behind the last slash, so the length
        // cannot go wrong: "/m/song.zuk" has start 3 and dot 7, which gives "song".
        const std::string display = path.substr(start, dot - start);
        SceneSouTest_PlayDropped(window, path.c_str(), display.c_str(), extension.c_str());
        return;
    }
    char destination[DATA_PATH_MAX];
    // The dropped file replaces the profile's "debug" file, and the game is then started from that
    // copy under the same name.
    if (!DataFile_BuildPath(destination, "profile", "debug") || !Plat_CopyFile(path, destination, true)) {
        // The word is a format from the language folder: it is used only when it asks for exactly one text.
        const char* format = SystemWord(12);
        if (Format_Check(format, "s", true)) {
            MessageBox_Warning(window, format, destination);
        } else {
            MessageBox_Warning(window, "%s %s", format, destination);
        }
        return;
    }
    if (!Game_StartFromFile("debug")) {
        MessageBox_Warning(window, "%s", SystemWord(13));
    }
}

bool MainWindow_OpenVolumeControl(PlatWindow*) {
    // The desktop's volume control, when one is installed.
    static const char* const candidates[][2] = {{"pavucontrol", nullptr}, {"gnome-control-center", "sound"}};
    for (const auto& c : candidates) {
        if (!Plat_HasProgram(c[0])) {
            continue;
        }
        std::vector<std::string> argv{c[0]};
        if (c[1]) {
            argv.push_back(c[1]);
        }
        // A program that is installed but cannot be launched does not end the search; the next
        // candidate is tried.
        if (Plat_Launch(argv)) {
            return true;
        }
    }
    return false;
}

void MainWindow_OnMinimize() {
    // Lets the next restore pass the test in MainWindow_Activate, which takes the focus and resets
    // the input.
    g_focusTaken = 0;
}

void WindowRect_SetFolder(const char* folder) {
    g_windowRectFolder = folder;
}

bool WindowRect_Save(PlatWindow* window, const char* name) {
    PlatPlacement placement;
    if (!g_windowRectFolder || !Plat_GetWindowPlacement(window, &placement)) {
        return false;
    }
    // A window that is minimized or maximized has no useful rectangle of its own, so its normal
    // place is saved. In the normal state the actual rectangle is read instead.
    PlatRect rect = placement.normalPosition;
    if (placement.showCommand == PLAT_SHOW_NORMAL && !Plat_GetWindowRect(window, &rect)) {
        return false;
    }
    std::string path = std::string(g_windowRectFolder) + "/" + name;
    PlatSafeWriter writer;
    if (!writer.Open(path)) {
        return false;
    }
    FILE* fp = writer.Fp();
    File_WriteS32(fp, rect.left);
    File_WriteS32(fp, rect.top);
    File_WriteS32(fp, rect.right);
    File_WriteS32(fp, rect.bottom);
    File_WriteS32(fp, placement.showCommand);
    return writer.Commit();
}

bool WindowRect_Load(PlatWindow* window, const char* name, bool resize) {
    int32_t show = PLAT_SHOW_NORMAL;
    PlatRect rect;
    if (!g_windowRectFolder || !name || !Plat_IsPlainName(name)) {
        return false;
    }
    std::string path = std::string(g_windowRectFolder) + "/" + name;
    if (!ReadWindowRectFile(path.c_str(), &rect, &show)) {
        return false;
    }
    const PlatRect work = WorkArea();
    PlatMetrics m = Plat_GetMetrics();
    // In 64 bits, because right - left can overflow 32 bits with extreme values from the file:
    // -2147483648 and 2147483647 are 4294967295 apart.
    int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    if (right - left < m.minTrackWidth) {
        right = left + m.minTrackWidth;
    }
    if (bottom - top < m.minTrackHeight) {
        bottom = top + m.minTrackHeight;
    }
    // The upper limit comes after the lower one. Both move the right or bottom edge and leave the
    // top-left corner where it was.
    if (right - left > m.maxTrackWidth) {
        right = left + m.maxTrackWidth;
    }
    if (bottom - top > m.maxTrackHeight) {
        bottom = top + m.maxTrackHeight;
    }
    int64_t width = right - left, height = bottom - top;
    PullIntoWorkArea(work, width, height, &left, &top);
    if (resize) {
        Plat_SetWindowPos(window, Clamp32(left), Clamp32(top), Clamp32(width), Clamp32(height),
                          PLAT_SWP_NOZORDER | PLAT_SWP_NOREDRAW);
    } else {
        // The two zeros are ignored because of PLAT_SWP_NOSIZE; the window keeps the size its
        // screen mode gave it.
        Plat_SetWindowPos(window, Clamp32(left), Clamp32(top), 0, 0, PLAT_SWP_NOSIZE);
    }
    // A window saved while minimized comes back in its normal state.
    Plat_ShowWindow(window, show == PLAT_SHOW_MAXIMIZED ? PLAT_SHOW_MAXIMIZED : PLAT_SHOW_NORMAL);
    return true;
}

void WindowRect_Center(PlatWindow* window, bool show) {
    const PlatRect work = WorkArea();
    PlatRect rect;
    if (!Plat_GetWindowRect(window, &rect)) {
        return;
    }
    PlatRect reference = work;
    PlatWindow* parent = Plat_GetParent(window);
    PlatRect parentRect;
    // Centres on the parent when it can be seen, otherwise on the work area. The result is pulled
    // into the work area in both cases.
    if (parent && Plat_IsWindowVisible(parent) && !Plat_IsMinimized(parent) &&
        Plat_GetWindowRect(parent, &parentRect)) {
        reference = parentRect;
    }
    int64_t w = (int64_t)rect.right - rect.left;
    int64_t h = (int64_t)rect.bottom - rect.top;
    // A window 960 wide in an area from 0 to 1920 goes to (1920 - 960) / 2 = 480. One 2000 wide
    // gives -40, which the next step moves to 0.
    int64_t x = reference.left + ((int64_t)reference.right - reference.left - w) / 2;
    int64_t y = reference.top + ((int64_t)reference.bottom - reference.top - h) / 2;
    PullIntoWorkArea(work, w, h, &x, &y);
    Plat_SetWindowPos(window, Clamp32(x), Clamp32(y), 0, 0,
                      PLAT_SWP_NOSIZE | PLAT_SWP_FRAMECHANGED | (show ? (uint32_t)PLAT_SWP_SHOWWINDOW : 0u));
    // Reaches MainWindow_WndProc as a "restored" message and so calls MainWindow_Activate, which
    // acts only if the focus flag was cleared by a minimize.
    Plat_PostMessage(window, PLAT_MSG_SIZE, PLAT_SIZE_RESTORED, Plat_MakePoint((int)w, (int)h));
}
