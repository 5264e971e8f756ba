// SDL windows and the message queue: SDL events become messages when the queue is read.
#include "platform/common/default_handling.h"
#include "platform/common/drop_model.h"
#include "platform/common/menu_model.h"
#include "platform/common/message_queue.h"
#include "platform/common/window_classes.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_modal.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_translate.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Created by Plat_CreateWindow and deleted by Plat_DestroyWindow. The minimised and maximised
// flags are kept here rather than read from SDL, since maximising is done by moving the window
// over the work area, which SDL doesn't regard as maximised.
struct PlatWindow {
    std::string className;
    PlatWndProc procedure = nullptr;
    SDL_Window* sdl = nullptr;
    Uint32 id = 0;
    PlatRect normalRect; // the rectangle to restore from maximised
    bool minimized = false;
    bool maximized = false;
    bool acceptsFiles = false;
    // Compared with SDL's size events, so that an event which merely echoes a size already told
    // produces no second message.
    int sizeW = -1, sizeH = -1; // the client size the last size message told
    SdlDropCollector drop;
    std::unique_ptr<PlatMenu> systemMenu;
};

namespace {

// The window list decides which pointers are valid; main, focus and capture point into it without
// owning, and are cleared when their window is destroyed.
struct SdlState {
    bool initialised = false;
    std::vector<PlatWindow*> windows;
    PlatWindow* main = nullptr;
    PlatWindow* focus = nullptr;
    PlatWindow* capture = nullptr;
    PlatMessageQueue queue;
    std::vector<SdlEventListener> listeners;
};

SdlState& State() {
    static SdlState state;
    return state;
}

// Hints that must be in place before the first subsystem starts.
void SetHintsOnce() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The close box is a message to the window, never a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

// Searches by pointer value and never dereferences the argument, so a pointer to a window already
// destroyed can be passed and is answered with false. The public calls rely on this check before
// they touch a window.
bool IsWindow(PlatWindow* window) {
    const auto& w = State().windows;
    return window && std::find(w.begin(), w.end(), window) != w.end();
}

PlatWindow* FromId(Uint32 id) {
    for (PlatWindow* w : State().windows) {
        if (w->id == id) {
            return w;
        }
    }
    return nullptr;
}

// Keyboard input without a window goes to the window with the focus, else to the main window.
PlatWindow* KeyTarget(Uint32 id) {
    // Returns null when there is neither a matching window, a focus nor a main window; the key
    // message is then posted without a window.
    if (PlatWindow* w = FromId(id)) {
        return w;
    }
    SdlState& s = State();
    return s.focus ? s.focus : s.main;
}

PlatRect CurrentRect(PlatWindow* window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    // Right and bottom are exclusive: a window of 800x600 at (100, 50) gives {100, 50, 900, 650}.
    return PlatRect{x, y, x + w, y + h};
}

uintptr_t SizeKind(PlatWindow* window) {
    // Minimised wins over maximised. The maximised flag stays set underneath, so when such a
    // window comes back from the taskbar its size message says maximised again.
    return window->minimized   ? PLAT_SIZE_MINIMIZED
           : window->maximized ? PLAT_SIZE_MAXIMIZED
                               : PLAT_SIZE_RESTORED;
}

// The size message for the window's present state: sent at once from the program's own calls, queued when
// the change came from outside.
void NotifySize(PlatWindow* window, bool send) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    // Recorded before the message goes out, so a size event that SDL reports later for the same
    // change is recognised as known. After a sent resize to 800x600, an event with 800 and 600 is
    // ignored.
    window->sizeW = w;
    window->sizeH = h;
    if (send) {
        Plat_SendMessage(window, PLAT_MSG_SIZE, SizeKind(window), Plat_MakePoint(w, h));
    } else {
        Plat_PostMessage(window, PLAT_MSG_SIZE, SizeKind(window), Plat_MakePoint(w, h));
    }
}

void ChangeFocus(PlatWindow* window, bool send) {
    SdlState& s = State();
    // Setting the focus to its present holder sends nothing. This also absorbs the focus event SDL
    // reports after Plat_SetFocus has already made the change.
    if (s.focus == window) {
        return;
    }
    PlatWindow* old = s.focus;
    // The new focus is stored before either message is delivered, so a handler that sets the focus
    // itself starts from the current state. The old window is told first, then the new one.
    s.focus = window;
    auto deliver = [send](PlatWindow* w, uint32_t message) {
        if (send) {
            Plat_SendMessage(w, message, 0, 0);
        } else {
            Plat_PostMessage(w, message, 0, 0);
        }
    };
    if (old) {
        deliver(old, PLAT_MSG_KILLFOCUS);
    }
    if (window) {
        deliver(window, PLAT_MSG_SETFOCUS);
    }
}

// Shift and Ctrl are read when the event is translated. The left button is passed in by the
// caller, which knows it from the event: a left press sets the bit, a left release leaves it out.
uintptr_t ModifierBits(bool leftHeld) {
    SDL_Keymod mod = SDL_GetModState();
    uintptr_t bits = leftHeld ? (uintptr_t)PLAT_MK_LBUTTON : 0;
    if (mod & KMOD_SHIFT) {
        bits |= PLAT_MK_SHIFT;
    }
    if (mod & KMOD_CTRL) {
        bits |= PLAT_MK_CONTROL;
    }
    return bits;
}

void DeliverDrop(PlatWindow* window, std::vector<std::string> paths) {
    // Acceptance is tested at delivery, not when the drop begins. Paths for a window that doesn't
    // accept files are discarded here.
    if (paths.empty() || !window || !window->acceptsFiles) {
        return;
    }
    // The message carries a raw pointer, so ownership travels with it once it is queued. If
    // posting is refused no one else holds the pointer, and it is deleted here.
    auto* drop = new PlatDrop{std::move(paths)};
    if (!Plat_PostMessage(window, PLAT_MSG_DROPFILES, reinterpret_cast<uintptr_t>(drop), 0)) {
        delete drop;
    }
}

void QueueWindowEvent(const SDL_WindowEvent& e) {
    PlatWindow* w = FromId(e.windowID);
    // Events of windows outside the list, such as those a modal loop opens for itself, are
    // ignored.
    if (!w) {
        return;
    }
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Plat_PostMessage(w, PLAT_MSG_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (e.data1 != w->sizeW || e.data2 != w->sizeH) {
            NotifySize(w, false);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Plat_ShowWindow sets the flag before it asks SDL to minimise, so its own echo stops
        // here; a minimise from the desktop gets through and is queued.
        if (!w->minimized) {
            w->minimized = true;
            NotifySize(w, false);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // Only the end of a minimised state is of interest; any other restore event leaves the
        // flag and the queue alone.
        if (w->minimized) {
            w->minimized = false;
            NotifySize(w, false);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        ChangeFocus(w, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // When focus moves between two windows of the program, the gain may be handled before the
        // loss. A late loss for the old window must not clear the new one's focus.
        if (State().focus == w) {
            ChangeFocus(nullptr, false);
        }
        break;
    default:
        break;
    }
}

void QueueEvent(const SDL_Event& e) {
    SdlState& s = State();
    switch (e.type) {
    case SDL_QUIT:
        // A request to end from outside (a signal, the session closing) is a close of the main window.
        if (s.main) {
            Plat_PostMessage(s.main, PLAT_MSG_CLOSE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT:
        QueueWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A code of 0 marks a key that sends no key message, and it is dropped here.
        if (int vk = SdlKeys_ToVirtualKey(e.key.keysym)) {
            Plat_PostMessage(KeyTarget(e.key.windowID),
                             e.type == SDL_KEYDOWN ? PLAT_MSG_KEYDOWN : PLAT_MSG_KEYUP, (uintptr_t)vk, 0);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (PlatWindow* w = FromId(e.button.windowID)) {
            intptr_t point = Plat_MakePoint(e.button.x, e.button.y);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                Plat_PostMessage(w, down ? PLAT_MSG_LBUTTONDOWN : PLAT_MSG_LBUTTONUP, ModifierBits(down),
                                 point);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Plat_PostMessage(w, down ? PLAT_MSG_RBUTTONDOWN : PLAT_MSG_RBUTTONUP, ModifierBits(false),
                                 point);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (PlatWindow* w = FromId(e.motion.windowID)) {
            Plat_PostMessage(w, PLAT_MSG_MOUSEMOVE, ModifierBits((e.motion.state & SDL_BUTTON_LMASK) != 0),
                             Plat_MakePoint(e.motion.x, e.motion.y));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (PlatWindow* w = FromId(e.wheel.windowID)) {
            int delta = SdlWheel_Delta(e.wheel.y, e.wheel.direction);
            if (delta != 0) {
                // The delta goes into the upper 16 bits and the modifiers into the lower ones.
                // Narrowing to 16 bits first keeps a negative delta from spreading its sign: -120
                // becomes 0xFF88, hence 0xFF880000 before the modifiers are added.
                uintptr_t wParam = (uintptr_t)(uint16_t)(int16_t)delta << 16 | ModifierBits(false);
                Plat_PostMessage(w, PLAT_MSG_MOUSEWHEEL, wParam,
                                 Plat_MakePoint(e.wheel.mouseX, e.wheel.mouseY));
            }
        }
        break;
    case SDL_DROPBEGIN:
        // A drop may name no known window; it then goes to the main window. The begin, file and
        // complete cases use the same choice, so they reach the same collector.
        if (PlatWindow* w = FromId(e.drop.windowID) ? FromId(e.drop.windowID) : s.main) {
            w->drop.Begin();
        }
        break;
    case SDL_DROPFILE: {
        PlatWindow* w = FromId(e.drop.windowID) ? FromId(e.drop.windowID) : s.main;
        if (w) {
            // Inside a begin-complete pair AddFile returns nothing and DeliverDrop does nothing; a
            // lone file is delivered at once.
            DeliverDrop(w, w->drop.AddFile(e.drop.file));
        }
        // SDL hands over ownership of the path string with the event, so it is freed even when
        // there is no window to take it.
        SDL_free(e.drop.file);
        break;
    }
    case SDL_DROPTEXT:
        // Dropped text has no message of its own, but its string still has to be freed.
        SDL_free(e.drop.file);
        break;
    case SDL_DROPCOMPLETE:
        if (PlatWindow* w = FromId(e.drop.windowID) ? FromId(e.drop.windowID) : s.main) {
            DeliverDrop(w, w->drop.Complete());
        }
        break;
    default:
        break;
    }
}

void NotifyListeners(const SDL_Event& e) {
    // A copy, so that a listener may add another while it runs.
    std::vector<SdlEventListener> listeners = State().listeners;
    for (SdlEventListener l : listeners) {
        l(e);
    }
}

bool IsUserInput(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Listeners go first because QueueEvent frees the string of a drop event. A listener that
        // wants to keep that text has to copy it.
        NotifyListeners(e);
        QueueEvent(e);
    }
}

void MoveWindow(PlatWindow* window, const PlatRect& r) {
    SDL_SetWindowPosition(window->sdl, r.left, r.top);
    // Width and height are held at 1 or more, since SDL refuses smaller sizes; an empty or
    // inverted rectangle gives a 1x1 window.
    SDL_SetWindowSize(window->sdl, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
}

// The modal loop of a window drag: the window follows the mouse until the left button is released.
// The window keeps the point that was pressed (client position `grab`) under the mouse.
void RunDrag(PlatWindow* window, intptr_t grab) {
    // The press that starts a drag arrives through the queue, so the button may be up again by
    // now. Pumping refreshes SDL's button state, and a drag without a held button never starts.
    SDL_PumpEvents();
    int mouseX = 0, mouseY = 0;
    if (!(SDL_GetGlobalMouseState(&mouseX, &mouseY) & SDL_BUTTON_LMASK)) {
        return;
    }
    int startX = 0, startY = 0;
    SDL_GetWindowPosition(window->sdl, &startX, &startY);
    const int grabX = Plat_PointX(grab);
    const int grabY = Plat_PointY(grab);
    int x = startX, y = startY;
    // Capture keeps mouse events coming when the pointer leaves the window.
    SDL_CaptureMouse(SDL_TRUE);
    bool dragging = true;
    while (dragging) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // True means the event is left to this loop, which acts on the left release and Esc
            // and swallows other input. The rest has already been queued by the time the branch
            // below looks at it.
            if (SdlEvents_PassModal(e)) {
                if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
                    dragging = false;
                } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                    // Esc puts the window back where the drag began.
                    x = startX;
                    y = startY;
                    SDL_SetWindowPosition(window->sdl, x, y);
                    dragging = false;
                }
            } else if (e.type == SDL_QUIT || !IsWindow(window)) {
                // A request to quit ends the drag, as does the loss of the window, which a
                // listener could have destroyed while it ran.
                dragging = false;
            }
        }
        if (!dragging) {
            break;
        }
        // The position is polled after the events are drained, so several motions lead to one
        // move. With the press at client (30, 10) and the mouse at screen (530, 310), the window
        // goes to (500, 300).
        Uint32 buttons = SDL_GetGlobalMouseState(&mouseX, &mouseY);
        if (mouseX - grabX != x || mouseY - grabY != y) {
            x = mouseX - grabX;
            y = mouseY - grabY;
            SDL_SetWindowPosition(window->sdl, x, y);
        }
        // Ends the drag even if the release never arrives as an event. The last move has already
        // been made at this point.
        if (!(buttons & SDL_BUTTON_LMASK)) {
            break;
        }
        // A short pause keeps the loop from occupying a processor while the mouse rests.
        SDL_Delay(5);
    }
    SdlWindow_RestoreCapture();
    // The new place becomes the one to restore to, unless the window is maximised, when the saved
    // rectangle must survive.
    if (IsWindow(window) && !window->maximized) {
        window->normalRect = CurrentRect(window);
    }
}

} // namespace

// --- Shared with the back end's other parts -------------------------------------------------------------

SDL_Window* SdlWindow_Handle(PlatWindow* window) {
    return IsWindow(window) ? window->sdl : nullptr;
}

PlatWindow* SdlWindow_Main() {
    return State().main;
}

void SdlEvents_AddListener(SdlEventListener listener) {
    auto& l = State().listeners;
    // A listener added twice is kept once, so it hears an event a single time; null is ignored.
    if (listener && std::find(l.begin(), l.end(), listener) == l.end()) {
        l.push_back(listener);
    }
}

bool Sdl_InitSubsystem(Uint32 flags) {
    SetHintsOnce();
    // All the requested subsystems must be running to skip the start; if just some are, SDL is
    // asked for the full set.
    if (SDL_WasInit(flags) == flags) {
        return true;
    }
    return SDL_InitSubSystem(flags) == 0;
}

bool SdlEvents_PassModal(const SDL_Event& event) {
    NotifyListeners(event);
    // During a modal loop a key press is returned to the loop, while its release falls through to
    // the queue below.
    if (IsUserInput(event) && event.type != SDL_KEYUP) {
        return true;
    }
    QueueEvent(event);
    return false;
}

void SdlWindow_RestoreCapture() {
    PlatWindow* c = State().capture;
    // With no capture on record, or one whose window is gone, the mouse is released instead.
    SDL_CaptureMouse(IsWindow(c) ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow_ReclaimFocus(PlatWindow* window) {
    // Pumping first lets SDL take in pending focus changes, so the test below sees the present
    // keyboard focus. A window that isn't shown is left alone.
    SDL_PumpEvents();
    if (IsWindow(window) && !SDL_GetKeyboardFocus() && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN)) {
        SDL_SetWindowInputFocus(window->sdl);
    }
}

void SdlEvents_MouseToScreen(const SDL_Event& event, int* x, int* y) {
    Uint32 id = 0;
    int localX = 0, localY = 0;
    if (event.type == SDL_MOUSEMOTION) {
        id = event.motion.windowID;
        localX = event.motion.x;
        localY = event.motion.y;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        id = event.button.windowID;
        localX = event.button.x;
        localY = event.button.y;
    }
    // SDL is asked rather than this program's window list, because the event may come from a modal
    // loop's own window. Other event types leave the id at 0 and get the current global mouse
    // position.
    SDL_Window* window = id ? SDL_GetWindowFromID(id) : nullptr;
    if (!window) {
        SDL_GetGlobalMouseState(x, y);
        return;
    }
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    *x = wx + localX;
    *y = wy + localY;
}

// --- Set-up ---------------------------------------------------------------------------------------------

bool Plat_Init() {
    SdlState& s = State();
    if (s.initialised) {
        return true;
    }
    if (!Sdl_InitSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        return false;
    }
    // The game reads keys, not text: no input method between the keyboard and the key messages.
    SDL_StopTextInput();
    s.initialised = true;
    return true;
}

std::string Plat_GetLastError() {
    return SDL_GetError();
}

void Plat_Shutdown() {
    SdlState& s = State();
    // Destroying a window takes it out of the list, so the loop ends. SDL_Quit has to come last,
    // as destroying windows still calls SDL.
    while (!s.windows.empty()) {
        Plat_DestroyWindow(s.windows.back());
    }
    s.queue.Clear();
    PlatClasses_Clear();
    s.listeners.clear();
    if (s.initialised) {
        SDL_Quit();
        s.initialised = false;
    }
}

// --- Windows --------------------------------------------------------------------------------------------

PlatWindow* Plat_CreateWindow(const char* className, const char* title, int width, int height) {
    SdlState& s = State();
    // The class must have been registered and Plat_Init must have succeeded, otherwise no window
    // is made.
    PlatWndProc procedure = PlatClasses_Find(className);
    if (!s.initialised || !procedure) {
        return nullptr;
    }
    // The window starts hidden and without a border, so its position is also the origin of its
    // client area; the drag and the conversion to screen positions depend on that.
    SDL_Window* sdl =
        SDL_CreateWindow(SdlText_ValidUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         std::max(1, width), std::max(1, height), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!sdl) {
        return nullptr;
    }
    // Creates the renderer while the window is still hidden; Plat_Present later finds it through
    // SDL.
    SdlVideo_PrepareWindow(sdl);
    auto* window = new PlatWindow;
    window->className = className;
    window->procedure = procedure;
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    window->systemMenu = MenuModel_CreateSystemMenu();
    window->normalRect = CurrentRect(window);
    SDL_GetWindowSize(sdl, &window->sizeW, &window->sizeH);
    // Must precede the create message, because Plat_SendMessage drops messages for windows not in
    // the list.
    s.windows.push_back(window);
    // The first window becomes the main one. If that is destroyed the role stays empty until
    // another window is created.
    if (!s.main) {
        s.main = window;
    }
    Plat_SendMessage(window, PLAT_MSG_CREATE, 0, 0);
    return window;
}

void Plat_DestroyWindow(PlatWindow* window) {
    SdlState& s = State();
    if (!IsWindow(window)) {
        return;
    }
    // From here on IsWindow denies the window, so nothing more can be sent or posted to it while
    // it is taken apart.
    std::erase(s.windows, window);
    // Queued messages hold the raw pointer and would outlive the window otherwise.
    s.queue.ForgetWindow(window);
    if (s.main == window) {
        s.main = nullptr;
    }
    // The focus is simply cleared; the dying window gets no message about losing it.
    if (s.focus == window) {
        s.focus = nullptr;
    }
    if (s.capture == window) {
        s.capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    SDL_DestroyWindow(window->sdl);
    delete window;
}

intptr_t Plat_DefWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!IsWindow(window)) {
        return 0;
    }
    if (message == PLAT_MSG_NCLBUTTONDOWN && wParam == PLAT_HT_CAPTION) {
        // Pressing the caption runs the whole drag inside this call, which returns when the drag
        // is over.
        RunDrag(window, lParam);
    } else {
        PlatDefault_Handle(window, message, wParam);
    }
    return 0;
}

void Plat_ShowWindow(PlatWindow* window, PlatShow show) {
    if (!IsWindow(window)) {
        return;
    }
    switch (show) {
    case PLAT_SHOW_HIDE:
        SDL_HideWindow(window->sdl);
        return;
    case PLAT_SHOW_MINIMIZED:
        SDL_ShowWindow(window->sdl);
        if (!window->minimized) {
            // Set before the SDL call so that the resulting event finds the state known and
            // doesn't queue a second size message.
            window->minimized = true;
            SDL_MinimizeWindow(window->sdl);
            NotifySize(window, true);
        }
        return;
    case PLAT_SHOW_MAXIMIZED: {
        // The borderless window is maximised by hand: it covers the work area.
        bool wasMinimized = window->minimized;
        window->minimized = false;
        if (wasMinimized) {
            SDL_RestoreWindow(window->sdl);
        }
        // Saved only on the way into the maximised state. Maximising again would otherwise store
        // the work area itself as the rectangle to restore.
        if (!window->maximized) {
            window->normalRect = CurrentRect(window);
        }
        window->maximized = true;
        PlatRect area;
        // If the work area can't be read the window keeps its size but still counts as maximised.
        if (Plat_GetWorkArea(&area)) {
            MoveWindow(window, area);
        }
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        NotifySize(window, true);
        return;
    }
    case PLAT_SHOW_NORMAL: {
        bool wasMinimized = window->minimized;
        window->minimized = false;
        if (wasMinimized) {
            SDL_RestoreWindow(window->sdl);
        }
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        // Showing normally undoes minimised and maximised together. A window that was neither is
        // shown and raised without a size message.
        if (window->maximized) {
            window->maximized = false;
            MoveWindow(window, window->normalRect);
            NotifySize(window, true);
        } else if (wasMinimized) {
            NotifySize(window, true);
        }
        return;
    }
    }
}

bool Plat_IsWindowVisible(PlatWindow* window) {
    return IsWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool Plat_IsMinimized(PlatWindow* window) {
    return IsWindow(window) && window->minimized;
}

void Plat_SetWindowPos(PlatWindow* window, int x, int y, int width, int height, uint32_t flags) {
    if (!IsWindow(window)) {
        return;
    }
    // The size is read before and after the change and compared, so the message reflects what SDL
    // really applied, not what was asked. Flags of 0 move, resize and raise the window in one
    // call.
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(window->sdl, &oldW, &oldH);
    if (!(flags & PLAT_SWP_NOMOVE)) {
        SDL_SetWindowPosition(window->sdl, x, y);
    }
    if (!(flags & PLAT_SWP_NOSIZE)) {
        SDL_SetWindowSize(window->sdl, std::max(1, width), std::max(1, height));
    }
    // While maximised, the rectangle to restore must not be overwritten by the temporary one.
    if (!window->maximized) {
        window->normalRect = CurrentRect(window);
    }
    if (flags & PLAT_SWP_SHOWWINDOW) {
        SDL_ShowWindow(window->sdl);
    }
    if (!(flags & PLAT_SWP_NOZORDER)) {
        SDL_RaiseWindow(window->sdl);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    if (w != oldW || h != oldH) {
        NotifySize(window, true);
    }
}

bool Plat_GetWindowRect(PlatWindow* window, PlatRect* out) {
    if (!IsWindow(window) || !out) {
        return false;
    }
    *out = CurrentRect(window);
    return true;
}

bool Plat_GetWindowPlacement(PlatWindow* window, PlatPlacement* out) {
    if (!IsWindow(window) || !out) {
        return false;
    }
    // Minimised takes precedence, as in SizeKind. The normal position of a maximised window is the
    // saved rectangle, since its current one covers the work area.
    out->showCommand = window->minimized   ? PLAT_SHOW_MINIMIZED
                       : window->maximized ? PLAT_SHOW_MAXIMIZED
                                           : PLAT_SHOW_NORMAL;
    out->normalPosition = window->maximized ? window->normalRect : CurrentRect(window);
    return true;
}

PlatWindow* Plat_GetParent(PlatWindow*) {
    return nullptr;
}

void Plat_ClientToScreen(PlatWindow* window, int* x, int* y) {
    if (!IsWindow(window)) {
        return;
    }
    // The origin is added in place: for a window at (200, 100), client (15, 20) becomes (215,
    // 120). Either pointer may be null and is then skipped.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window->sdl, &wx, &wy);
    if (x) {
        *x += wx;
    }
    if (y) {
        *y += wy;
    }
}

void Plat_SetFocus(PlatWindow* window) {
    // Null is allowed and takes the focus away from its holder; a pointer that isn't a live window
    // is ignored.
    if (window && !IsWindow(window)) {
        return;
    }
    if (window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN)) {
        SDL_RaiseWindow(window->sdl);
        // Without a window manager nothing else would give it the keyboard.
        SDL_SetWindowInputFocus(window->sdl);
    }
    // Runs for a hidden window as well, which then holds the focus here without having been
    // raised.
    ChangeFocus(window, true);
}

void Plat_SetCapture(PlatWindow* window) {
    if (!IsWindow(window)) {
        return;
    }
    // Remembered so that SdlWindow_RestoreCapture can reinstate it after a modal loop. A later
    // call replaces the holder.
    State().capture = window;
    SDL_CaptureMouse(SDL_TRUE);
}

void Plat_ReleaseCapture() {
    // Without a capture of the game's own there is nothing to release, and SDL isn't called.
    if (State().capture) {
        State().capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
}

void Plat_DragAcceptFiles(PlatWindow* window, bool accept) {
    if (IsWindow(window)) {
        window->acceptsFiles = accept;
    }
}

void Plat_CloseInputMethod(PlatWindow*) {
    SDL_StopTextInput();
}

bool Plat_GetWorkArea(PlatRect* out) {
    if (!out) {
        return false;
    }
    PlatWindow* m = State().main;
    // Uses the display the main window is on; without a main window, or when SDL reports an error
    // as a negative index, the first display serves.
    int display = m ? SDL_GetWindowDisplayIndex(m->sdl) : 0;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0) {
        return false;
    }
    *out = PlatRect{r.x, r.y, r.x + r.w, r.y + r.h};
    return true;
}

PlatMetrics Plat_GetMetrics() {
    PlatMetrics m;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0) {
        m.screenWidth = r.w;
        m.screenHeight = r.h;
    }
    // The smallest window the game keeps, and the desktop's bounding box as the largest.
    m.minTrackWidth = 136;
    m.minTrackHeight = 39;
    // Display 0 supplies the starting box and the loop widens it. A 1920x1080 display with a
    // 1280x1024 one at (-1280, 0) spans -1280 to 1920, giving 3200 by 1080.
    int left = 0, top = 0, right = m.screenWidth, bottom = m.screenHeight;
    for (int i = 1; i < SDL_GetNumVideoDisplays(); ++i) {
        if (SDL_GetDisplayBounds(i, &r) == 0) {
            left = std::min(left, r.x);
            top = std::min(top, r.y);
            right = std::max(right, r.x + r.w);
            bottom = std::max(bottom, r.y + r.h);
        }
    }
    m.maxTrackWidth = right - left;
    m.maxTrackHeight = bottom - top;
    return m;
}

// --- Messages -------------------------------------------------------------------------------------------

bool Plat_PeekMessage(PlatMsg* out, bool remove) {
    // Reading the queue is also the moment when ended child processes are collected. Pending SDL
    // events are translated next, so that Peek can already see them.
    SdlProcess_Reap();
    PumpEvents();
    return State().queue.Peek(out, remove);
}

bool Plat_PostMessage(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A null window is accepted and gives a message that belongs to no window; a destroyed one is
    // refused with false, which tells DeliverDrop to free its data.
    if (window && !IsWindow(window)) {
        return false;
    }
    State().queue.Post(PlatMsg{window, message, wParam, lParam});
    return true;
}

intptr_t Plat_SendMessage(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!IsWindow(window)) {
        return 0;
    }
    // Runs the procedure directly, ahead of anything still queued, and returns its result. The
    // window may be destroyed inside, so callers must not assume that it still exists.
    return window->procedure(window, message, wParam, lParam);
}

void Plat_PostQuitMessage(int exitCode) {
    State().queue.Post(PlatMsg{nullptr, PLAT_MSG_QUIT, (uintptr_t)exitCode, 0});
}

PlatMenu* Plat_GetSystemMenu(PlatWindow* window) {
    // The menu belongs to the window, so the pointer is valid no longer than the window is.
    return IsWindow(window) ? window->systemMenu.get() : nullptr;
}

// --- Message boxes and other programs -------------------------------------------------------------------

int Plat_MessageBox(PlatWindow* owner, const char* text, const char* caption, uint32_t flags) {
    // The masked comparison asks for all bits of the warning constant, so a flag sharing just some
    // of them doesn't count as a warning.
    Uint32 kind = (flags & PLAT_MB_ICONWARNING) == PLAT_MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                                       : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(kind, SdlText_ValidUtf8(caption).c_str(), SdlText_ValidUtf8(text).c_str(),
                                 SdlWindow_Handle(owner)) != 0) {
        // Zero tells the caller that no box could be shown, as distinct from the OK result after
        // it was dismissed.
        return 0;
    }
    SdlWindow_ReclaimFocus(owner);
    return PLAT_IDOK;
}

bool Plat_Launch(const std::vector<std::string>& argv) {
    // The order matters: the emptiness test protects argv[0], and the lookup keeps a missing
    // program from being started at all.
    return !argv.empty() && Plat_HasProgram(argv[0]) && SdlProcess_Spawn(argv) > 0;
}

bool Plat_HasProgram(const std::string& program) {
    return !SdlProcess_Find(program, std::getenv("PATH")).empty();
}
