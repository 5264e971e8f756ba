// Headless windows: in-memory rectangles, a message queue the tests fill, menus and boxes recorded.
#include "platform/common/default_handling.h"
#include "platform/common/drop_model.h"
#include "platform/common/menu_model.h"
#include "platform/common/message_queue.h"
#include "platform/common/window_classes.h"
#include "platform/headless/headless.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

struct PlatWindow {
    std::string className;
    std::string title;
    PlatWndProc procedure = nullptr;
    PlatRect rect;
    // Where the window goes back to when it leaves the maximized state; follows rect while the
    // window is not maximized.
    PlatRect normalRect;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool acceptsFiles = false;
    std::unique_ptr<PlatMenu> systemMenu;
};

namespace {

struct HeadlessState {
    // Owns the windows, in order of creation. It also tells which handles are live: posting and
    // sending look a window up here before using it.
    std::vector<PlatWindow*> windows;
    PlatMessageQueue queue;
    std::vector<HeadlessMessageBox> boxes;
    std::vector<std::vector<std::string>> launches;
    std::vector<std::string> programs;
    PlatRect workArea{0, 0, 1920, 1040};
    PlatMetrics metrics{1920, 1080, 136, 39, 1932, 1092};
    // Answer for the next popup menu only; Plat_TrackPopupMenu sets it back to 0.
    int menuChoice = 0;
    int menuOpens = 0;
    int drags = 0;
    bool failCreation = false;
    bool failInit = false;
    bool failBoxes = false;
    bool failWorkArea = false;
    std::vector<PlatRect> shownRects;
    void (*boxHook)(const HeadlessMessageBox&) = nullptr;
    PlatWindow* capture = nullptr;
    PlatWindow* focus = nullptr;
};

HeadlessState& State() {
    static HeadlessState state;
    return state;
}

// Notes where a hidden window is when it becomes visible.
void NoteShown(PlatWindow* window, bool wasVisible) {
    // Callers must read wasVisible before they set visible, and store the final rectangle before
    // calling, since that is what gets recorded.
    if (!wasVisible && window->visible) {
        State().shownRects.push_back(window->rect);
    }
}

// Calls the window procedure at once, and that may destroy the window. Callers therefore do this
// last and do not touch the window afterwards.
void SendSize(PlatWindow* window, uintptr_t kind) {
    int w = window->rect.right - window->rect.left;
    int h = window->rect.bottom - window->rect.top;
    Plat_SendMessage(window, PLAT_MSG_SIZE, kind, Plat_MakePoint(w, h));
}

} // namespace

// Frees the windows without sending them any message, so handles from before are dead. Window
// classes go too and must be registered again before Plat_CreateWindow can succeed.
void Headless_ResetWindows() {
    HeadlessState& s = State();
    for (PlatWindow* w : s.windows) {
        delete w;
    }
    s = HeadlessState();
    PlatClasses_Clear();
}

bool Plat_Init() {
    return !State().failInit;
}
std::string Plat_GetLastError() {
    return State().failInit ? "no display (headless)" : "";
}
void Plat_Shutdown() {}

// Gives null for a class that is not registered. The new window is hidden, with its top left
// corner at (0, 0).
PlatWindow* Plat_CreateWindow(const char* className, const char* title, int width, int height) {
    HeadlessState& s = State();
    PlatWndProc procedure = PlatClasses_Find(className);
    if (s.failCreation || !procedure) {
        return nullptr;
    }
    auto* window = new PlatWindow;
    window->className = className;
    window->title = title ? title : "";
    window->procedure = procedure;
    window->rect = {0, 0, width, height};
    window->normalRect = window->rect;
    window->systemMenu = MenuModel_CreateSystemMenu();
    // Must come before PLAT_MSG_CREATE is sent, because Plat_SendMessage ignores windows that are
    // not in the list. The answer to that message is not looked at, so a procedure cannot refuse
    // creation.
    s.windows.push_back(window);
    Plat_SendMessage(window, PLAT_MSG_CREATE, 0, 0);
    return window;
}

// Sends no message to the window. A pointer that is not in the list, null included, is ignored.
void Plat_DestroyWindow(PlatWindow* window) {
    HeadlessState& s = State();
    auto it = std::find(s.windows.begin(), s.windows.end(), window);
    if (it == s.windows.end()) {
        return;
    }
    s.windows.erase(it);
    s.queue.ForgetWindow(window);
    if (s.capture == window) {
        s.capture = nullptr;
    }
    // A later window may get the same address. With the old focus left in place, Plat_SetFocus
    // would take it for already focused and send nothing.
    if (s.focus == window) {
        s.focus = nullptr;
    }
    delete window;
}

intptr_t Plat_DefWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A press on the caption is only counted as a drag; the window does not move.
    if (message == PLAT_MSG_NCLBUTTONDOWN && wParam == PLAT_HT_CAPTION) {
        State().drags++;
    } else {
        PlatDefault_Handle(window, message, wParam);
    }
    return 0;
}

void Plat_ShowWindow(PlatWindow* window, PlatShow show) {
    if (!window) {
        return;
    }
    bool wasMinimized = window->minimized;
    const bool wasVisible = window->visible;
    switch (show) {
    // Hiding sends no size message and keeps the minimized and maximized flags for the next show.
    case PLAT_SHOW_HIDE:
        window->visible = false;
        return;
    case PLAT_SHOW_MINIMIZED:
        window->visible = true;
        NoteShown(window, wasVisible);
        // The rectangle and the maximized flag stay, so the size message carries the unchanged
        // size. Minimizing twice sends only one message.
        if (!window->minimized) {
            window->minimized = true;
            SendSize(window, PLAT_SIZE_MINIMIZED);
        }
        return;
    case PLAT_SHOW_MAXIMIZED: {
        window->visible = true;
        window->minimized = false;
        // Saved only on the way into the maximized state. Doing it again on a second maximize
        // would replace the normal rectangle with the work area.
        if (!window->maximized) {
            window->normalRect = window->rect;
        }
        window->maximized = true;
        window->rect = State().workArea;
        NoteShown(window, wasVisible);
        SendSize(window, PLAT_SIZE_MAXIMIZED);
        return;
    }
    case PLAT_SHOW_NORMAL:
        window->visible = true;
        window->minimized = false;
        // Coming from maximized, also by way of minimized, the saved rectangle returns. A window
        // that was neither is just made visible, without a size message.
        if (window->maximized) {
            window->maximized = false;
            window->rect = window->normalRect;
            NoteShown(window, wasVisible);
            SendSize(window, PLAT_SIZE_RESTORED);
        } else {
            NoteShown(window, wasVisible);
            if (wasMinimized) {
                SendSize(window, PLAT_SIZE_RESTORED);
            }
        }
        return;
    }
}

bool Plat_IsWindowVisible(PlatWindow* window) {
    return window && window->visible;
}
bool Plat_IsMinimized(PlatWindow* window) {
    return window && window->minimized;
}

// A window at (0, 0) of 800 by 600, moved to (50, 20) with PLAT_SWP_NOSIZE, ends at right 850 and
// bottom 620 and gets no size message, since only a changed width or height sends one.
void Plat_SetWindowPos(PlatWindow* window, int x, int y, int width, int height, uint32_t flags) {
    if (!window) {
        return;
    }
    PlatRect r = window->rect;
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    if (!(flags & PLAT_SWP_NOMOVE)) {
        r.left = x;
        r.top = y;
    }
    if (!(flags & PLAT_SWP_NOSIZE)) {
        w = width;
        h = height;
    }
    r.right = r.left + w;
    r.bottom = r.top + h;
    bool resized =
        (w != window->rect.right - window->rect.left) || (h != window->rect.bottom - window->rect.top);
    // Stored before the steps below, because both NoteShown and SendSize read the window's
    // rectangle.
    window->rect = r;
    // Moving or sizing a maximized window leaves the rectangle it will be restored to alone.
    if (!window->maximized) {
        window->normalRect = r;
    }
    if (flags & PLAT_SWP_SHOWWINDOW) {
        const bool wasVisible = window->visible;
        window->visible = true;
        NoteShown(window, wasVisible);
    }
    if (resized) {
        SendSize(window, window->maximized ? PLAT_SIZE_MAXIMIZED : PLAT_SIZE_RESTORED);
    }
}

bool Plat_GetWindowRect(PlatWindow* window, PlatRect* out) {
    if (!window || !out) {
        return false;
    }
    *out = window->rect;
    return true;
}

bool Plat_GetWindowPlacement(PlatWindow* window, PlatPlacement* out) {
    if (!window || !out) {
        return false;
    }
    // Minimized wins over maximized: a window maximized and then minimized reports
    // PLAT_SHOW_MINIMIZED, together with the rectangle it had before it was maximized.
    out->showCommand = window->minimized   ? PLAT_SHOW_MINIMIZED
                       : window->maximized ? PLAT_SHOW_MAXIMIZED
                                           : PLAT_SHOW_NORMAL;
    out->normalPosition = window->maximized ? window->normalRect : window->rect;
    return true;
}

PlatWindow* Plat_GetParent(PlatWindow*) {
    return nullptr;
}

// Client and window share their top left corner here. For a window at (100, 50), client point (10,
// 5) becomes (110, 55). Either pointer may be null.
void Plat_ClientToScreen(PlatWindow* window, int* x, int* y) {
    if (!window) {
        return;
    }
    if (x) {
        *x += window->rect.left;
    }
    if (y) {
        *y += window->rect.top;
    }
}

void Plat_SetFocus(PlatWindow* window) {
    HeadlessState& s = State();
    if (s.focus == window) {
        return;
    }
    PlatWindow* old = s.focus;
    // The new focus is stored before any message goes out, so a procedure that asks for the same
    // focus again returns at once instead of recursing. The old window hears first.
    s.focus = window;
    if (old) {
        Plat_SendMessage(old, PLAT_MSG_KILLFOCUS, 0, 0);
    }
    if (window) {
        Plat_SendMessage(window, PLAT_MSG_SETFOCUS, 0, 0);
    }
}

void Plat_SetCapture(PlatWindow* window) {
    State().capture = window;
}
void Plat_ReleaseCapture() {
    State().capture = nullptr;
}
void Plat_DragAcceptFiles(PlatWindow* window, bool accept) {
    if (window) {
        window->acceptsFiles = accept;
    }
}
void Plat_CloseInputMethod(PlatWindow*) {}

bool Plat_GetWorkArea(PlatRect* out) {
    if (!out || State().failWorkArea) {
        return false;
    }
    *out = State().workArea;
    return true;
}

PlatMetrics Plat_GetMetrics() {
    return State().metrics;
}

bool Plat_PeekMessage(PlatMsg* out, bool remove) {
    return State().queue.Peek(out, remove);
}

bool Plat_PostMessage(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HeadlessState& s = State();
    // A null window is allowed and posts a message that belongs to no window; any other must still
    // be live.
    if (window && std::find(s.windows.begin(), s.windows.end(), window) == s.windows.end()) {
        return false;
    }
    s.queue.Post(PlatMsg{window, message, wParam, lParam});
    return true;
}

// Bypasses the queue: the procedure runs before this returns. The result is 0 for a null or
// destroyed window, which looks the same as a procedure answering 0.
intptr_t Plat_SendMessage(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HeadlessState& s = State();
    if (!window || std::find(s.windows.begin(), s.windows.end(), window) == s.windows.end()) {
        return 0;
    }
    return window->procedure(window, message, wParam, lParam);
}

void Plat_PostQuitMessage(int exitCode) {
    State().queue.Post(PlatMsg{nullptr, PLAT_MSG_QUIT, (uintptr_t)exitCode, 0});
}

PlatMenu* Plat_GetSystemMenu(PlatWindow* window) {
    return window ? window->systemMenu.get() : nullptr;
}

// Returns at once with the choice the test prepared. An entry that cannot be selected counts as no
// choice, but the opening is still counted and the choice used up.
int Plat_TrackPopupMenu(PlatMenu* menu, int screenX, int screenY, PlatWindow* owner) {
    HeadlessState& s = State();
    s.menuOpens++;
    int id = s.menuChoice;
    s.menuChoice = 0;
    if (!menu || id == 0 || !MenuModel_IsSelectable(menu, id)) {
        return 0;
    }
    if (owner) {
        // Posted, not sent: the owner handles the command when it next takes messages from the
        // queue, after this call has returned the id.
        Plat_PostMessage(owner, PLAT_MSG_COMMAND, (uintptr_t)id, 0);
    }
    return id;
}

int Plat_MessageBox(PlatWindow*, const char* text, const char* caption, uint32_t flags) {
    HeadlessState& s = State();
    // A failing box gives 0, leaves no record and does not run the hook.
    if (s.failBoxes) {
        return 0;
    }
    s.boxes.push_back(HeadlessMessageBox{text ? text : "", caption ? caption : "", flags});
    if (s.boxHook) {
        // The hook gets a reference into the list of boxes. If it opens another box, the list may
        // move, so it must not use the reference after that.
        s.boxHook(s.boxes.back());
    }
    return PLAT_IDOK;
}

// Starts nothing; the command line is only recorded. The first argument must match an available
// program exactly, and that list is empty until a test fills it.
bool Plat_Launch(const std::vector<std::string>& argv) {
    if (argv.empty() || !Plat_HasProgram(argv[0])) {
        return false;
    }
    State().launches.push_back(argv);
    return true;
}

bool Plat_HasProgram(const std::string& program) {
    const auto& p = State().programs;
    return std::find(p.begin(), p.end(), program) != p.end();
}

// --- Test controls --------------------------------------------------------------------------------------

void Headless_PostInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HeadlessState& s = State();
    Plat_PostMessage(s.windows.empty() ? nullptr : s.windows.front(), message, wParam, lParam);
}

void Headless_DropFiles(const std::vector<std::string>& paths) {
    auto* drop = new PlatDrop{paths};
    HeadlessState& s = State();
    // Once posted, the drop travels as a pointer in wParam and belongs to whoever handles the
    // message. Without a window nobody would receive it, so it is freed here.
    if (s.windows.empty()) {
        delete drop;
        return;
    }
    Plat_PostMessage(s.windows.front(), PLAT_MSG_DROPFILES, reinterpret_cast<uintptr_t>(drop), 0);
}

void Headless_SetMenuChoice(int id) {
    State().menuChoice = id;
}
int Headless_MenuOpenCount() {
    return State().menuOpens;
}
const std::vector<HeadlessMessageBox>& Headless_MessageBoxes() {
    return State().boxes;
}
const std::vector<std::vector<std::string>>& Headless_Launches() {
    return State().launches;
}
void Headless_SetAvailablePrograms(const std::vector<std::string>& programs) {
    State().programs = programs;
}
// Used by later maximizing and by Plat_GetWorkArea; windows already maximized keep their
// rectangle.
void Headless_SetWorkArea(const PlatRect& area) {
    State().workArea = area;
}
void Headless_SetMetrics(const PlatMetrics& metrics) {
    State().metrics = metrics;
}
void Headless_FailWindowCreation(bool fail) {
    State().failCreation = fail;
}
// While set, Plat_GetLastError also returns a text instead of an empty string.
void Headless_FailInit(bool fail) {
    State().failInit = fail;
}
void Headless_FailMessageBoxes(bool fail) {
    State().failBoxes = fail;
}
void Headless_FailWorkArea(bool fail) {
    State().failWorkArea = fail;
}
const std::vector<PlatRect>& Headless_ShownRects() {
    return State().shownRects;
}
void Headless_SetMessageBoxHook(void (*hook)(const HeadlessMessageBox&)) {
    State().boxHook = hook;
}
int Headless_DragCount() {
    return State().drags;
}
PlatWindow* Headless_FirstWindow() {
    HeadlessState& s = State();
    return s.windows.empty() ? nullptr : s.windows.front();
}

// Windows, queued messages, failure settings and the shown rectangles are kept;
// Headless_ResetWindows drops those as well.
void Headless_ClearWindowRecords() {
    HeadlessState& s = State();
    s.boxes.clear();
    s.launches.clear();
    s.menuOpens = 0;
    s.drags = 0;
}
