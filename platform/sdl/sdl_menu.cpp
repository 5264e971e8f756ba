// The pop-up menu: one small borderless window per open level, run as a modal loop.
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_menu_layout.h"
#include "platform/sdl/sdl_modal.h"

#include <memory>
#include <vector>

namespace {

// Shows a pop-up menu and blocks until an entry is chosen or the menu is dismissed.
// Plat_TrackPopupMenu builds a PopupMenu, which keeps a stack of MenuLevel windows, the root first
// and the deepest open sub-menu last. Its loop polls SDL events, turns mouse positions into screen
// pixels to find the level under them, and applies keys to the deepest level. The handlers push or
// pop levels, move highlights or set the done flag; a moved highlight only marks its level dirty,
// and the loop repaints afterwards. The chosen id is posted to the owner once the menu's windows
// are gone.
constexpr Uint32 MENU_POLL_MS = 5;

// One open level of the menu: the root or a sub-menu, with its own window and renderer.
class MenuLevel {
public:
    // The menu is borrowed, not owned, so it must outlive the level.
    MenuLevel(PlatMenu* menu, const PlatRect& screen, SdlMenuLayout layout)
        : menu(menu), screen(screen), layout(std::move(layout)) {}
    // Runs in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window. The null checks cover an Open that stopped half way.
    ~MenuLevel() {
        if (m_texture) {
            SDL_DestroyTexture(m_texture);
        }
        if (m_renderer) {
            SDL_DestroyRenderer(m_renderer);
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
    }
    // A copy would destroy the same SDL handles a second time.
    MenuLevel(const MenuLevel&) = delete;
    MenuLevel& operator=(const MenuLevel&) = delete;

    // On failure, whatever was already made stays in the members and is released by the
    // destructor.
    bool Open() {
        const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU |
                             SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        m_window = SDL_CreateWindow("Menu", screen.left, screen.top, layout.width, layout.height, flags);
        if (!m_window) {
            return false;
        }
        // The software renderer is tried first; index -1 with no flags then accepts whichever
        // driver SDL can offer.
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer) {
            m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        }
        if (m_renderer) {
            // SDL's RGB888 takes four bytes per pixel with the top byte unused, which matches the
            // uint32_t pixels painted into m_pixels.
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          layout.width, layout.height);
        }
        if (!m_texture) {
            return false;
        }
        Paint();
        SDL_ShowWindow(m_window);
        // The position is set again because a window manager may place a window elsewhere when it
        // is shown. Hit tests use `screen`, not the real window position, so the two have to
        // agree.
        SDL_SetWindowPosition(m_window, screen.left, screen.top);
        Paint();
        return true;
    }

    // Needs the texture, so it may run only after Open has made it. The pitch is in bytes: a
    // layout 120 pixels wide gives 480.
    void Paint() {
        SdlMenu_Paint(*menu, layout, highlight, m_pixels);
        SDL_UpdateTexture(m_texture, nullptr, m_pixels.data(), layout.width * (int)sizeof(uint32_t));
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
        dirty = false;
    }

    void TakeKeyboard() {
        if (m_window) {
            SDL_SetWindowInputFocus(m_window);
        }
    }

    Uint32 WindowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

    // Right and bottom are exclusive: a level from 100 to 220 contains x = 219 but not 220.
    bool Contains(int x, int y) const {
        return x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom;
    }

    // Null for -1 (no highlight, or a point between entries), so callers can pass either straight
    // in. The pointer refers into the menu's own list and lasts only while that list is unchanged.
    PlatMenuEntry* Entry(int index) const {
        return index >= 0 && index < (int)menu->entries.size() ? &menu->entries[(size_t)index] : nullptr;
    }

    PlatMenu* menu;
    PlatRect screen;
    SdlMenuLayout layout;
    int highlight = -1;
    bool dirty = true;

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<uint32_t> m_pixels;
};

// The stack of open levels: each level after the root shows a sub-menu of the level before it.
// Once OpenRoot has succeeded the stack is never empty, which Deepest relies on.
class PopupMenu {
public:
    explicit PopupMenu(const PlatRect& workArea) : m_workArea(workArea) {}

    bool OpenRoot(PlatMenu* menu, int x, int y) {
        SdlMenuLayout layout = SdlMenu_Layout(*menu);
        PlatRect screen = SdlMenu_PlaceAt(x, y, layout.width, layout.height, m_workArea);
        return Push(menu, screen, std::move(layout));
    }

    // Runs until an entry is chosen (its id) or the menu is dismissed (0).
    // The loop polls: SDL's waits send wake-up events to one of the program's windows over a second X
    // connection, and one that reaches the server after the menu's window is gone is an X error that
    // ends the program at shut-down.
    int Run() {
        SDL_PumpEvents();
        // Buttons already held when the menu opens are the starting point, so the press that
        // opened it is not taken for a new press outside.
        m_buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
        while (!m_done) {
            SDL_Event e;
            bool any = false;
            // Stops as soon as the menu is done, leaving later events in the queue for the
            // program's normal message pump.
            while (!m_done && SDL_PollEvent(&e)) {
                Handle(e);
                any = true;
            }
            if (!any) {
                SDL_Delay(MENU_POLL_MS);
            }
            WatchOutsideClicks();
            // Painting after the queue is drained means a burst of mouse motion costs at most one
            // repaint per level in each pass.
            for (auto& level : m_levels) {
                if (level->dirty) {
                    level->Paint();
                }
            }
        }
        return m_chosen;
    }

private:
    // The level joins the stack only once its window is open, so a failure leaves the stack as it
    // was.
    bool Push(PlatMenu* menu, const PlatRect& screen, SdlMenuLayout layout) {
        auto level = std::make_unique<MenuLevel>(menu, screen, std::move(layout));
        if (!level->Open()) {
            return false;
        }
        m_levels.push_back(std::move(level));
        return true;
    }

    // Keeps levels 0 to `depth` and destroys the rest, deepest first: with three levels open,
    // depth 0 closes two.
    void CloseAbove(size_t depth) {
        if (m_levels.size() <= depth + 1) {
            return;
        }
        while (m_levels.size() > depth + 1) {
            m_levels.pop_back();
        }
        // Without a window manager a shown window takes the keyboard, which is lost when it goes.
        if (!SDL_GetKeyboardFocus()) {
            Deepest().TakeKeyboard();
        }
    }

    MenuLevel& Deepest() { return *m_levels.back(); }

    // Opens the sub-menu of an entry of level `depth` (closing any deeper level first).
    bool OpenSubMenu(size_t depth, int entry) {
        MenuLevel& parent = *m_levels[depth];
        PlatMenuEntry* e = parent.Entry(entry);
        if (!e || e->kind != PLAT_MENU_POPUP || !e->subMenu || !e->enabled) {
            return false;
        }
        // The sub-menu is already showing. Without this test every mouse movement over its entry
        // would destroy and rebuild its window.
        if (m_levels.size() > depth + 1 && m_levels[depth + 1]->menu == e->subMenu.get()) {
            return true;
        }
        CloseAbove(depth);
        const PlatRect& r = parent.layout.rows[(size_t)entry];
        // Row rectangles are relative to the level's window, so its screen origin is added: a
        // level at left 200 with a row at left 2 gives 202.
        PlatRect row{parent.screen.left + r.left, parent.screen.top + r.top, parent.screen.left + r.right,
                     parent.screen.top + r.bottom};
        SdlMenuLayout layout = SdlMenu_Layout(*e->subMenu);
        PlatRect screen = SdlMenu_PlaceBeside(parent.screen, row, layout.width, layout.height, m_workArea);
        return Push(e->subMenu.get(), screen, std::move(layout));
    }

    void SetHighlight(MenuLevel& level, int entry) {
        if (level.highlight != entry) {
            level.highlight = entry;
            level.dirty = true;
        }
    }

    // The deepest level under a screen point and the entry there (-1 when between entries).
    MenuLevel* LevelAt(int x, int y, size_t* depth, int* entry) {
        // Searches from the deepest level, so a sub-menu that overlaps its parent wins. The test
        // decrements after comparing, which lets the unsigned index visit 0 and then stop.
        for (size_t i = m_levels.size(); i-- > 0;) {
            MenuLevel& level = *m_levels[i];
            if (level.Contains(x, y)) {
                *depth = i;
                *entry = SdlMenu_HitTest(level.layout, x - level.screen.left, y - level.screen.top);
                return &level;
            }
        }
        return nullptr;
    }

    // Separators, sub-menu entries and disabled items are ignored and the menu stays open.
    void Choose(const PlatMenuEntry& e) {
        if (e.kind == PLAT_MENU_ITEM && e.enabled) {
            m_chosen = e.id;
            m_done = true;
        }
    }

    void OnMotion(int x, int y) {
        size_t depth = 0;
        int entry = -1;
        MenuLevel* level = LevelAt(x, y, &depth, &entry);
        if (!level) {
            // Off the menu: only the deepest level loses its highlight; the path to it stays lit.
            SetHighlight(Deepest(), -1);
            return;
        }
        // With entry set to -1 neither branch below runs, so passing over such a row leaves an
        // open sub-menu alone.
        if (!SdlMenu_CanHighlight(*level->menu, entry)) {
            entry = -1;
        }
        SetHighlight(*level, entry);
        PlatMenuEntry* e = level->Entry(entry);
        if (e && e->kind == PLAT_MENU_POPUP) {
            OpenSubMenu(depth, entry);
        } else if (entry >= 0) {
            CloseAbove(depth);
        }
    }

    // A press outside every level dismisses the menu with no choice. A press on a plain item does
    // nothing yet, because items are chosen on release.
    void OnButtonDown(int x, int y) {
        size_t depth = 0;
        int entry = -1;
        MenuLevel* level = LevelAt(x, y, &depth, &entry);
        if (!level) {
            m_done = true;
            return;
        }
        PlatMenuEntry* e = level->Entry(entry);
        if (e && e->kind == PLAT_MENU_POPUP) {
            SetHighlight(*level, entry);
            OpenSubMenu(depth, entry);
        }
    }

    // No earlier press inside the menu is required, so press, drag and release also chooses. A
    // release outside is ignored and does not dismiss the menu.
    void OnLeftButtonUp(int x, int y) {
        size_t depth = 0;
        int entry = -1;
        if (MenuLevel* level = LevelAt(x, y, &depth, &entry)) {
            if (PlatMenuEntry* e = level->Entry(entry)) {
                Choose(*e);
            }
        }
    }

    void OnKey(SDL_Scancode key) {
        MenuLevel& level = Deepest();
        switch (key) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_LEFT:
            // Closes one level: with three open, CloseAbove(1) keeps two. At the root, Left does
            // nothing and Escape dismisses.
            if (m_levels.size() > 1) {
                CloseAbove(m_levels.size() - 2);
            } else if (key == SDL_SCANCODE_ESCAPE) {
                m_done = true;
            }
            break;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
            SetHighlight(level, SdlMenu_Step(*level.menu, level.highlight, key == SDL_SCANCODE_UP ? -1 : 1));
            break;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE: {
            PlatMenuEntry* e = level.Entry(level.highlight);
            if (!e) {
                break;
            }
            if (e->kind == PLAT_MENU_POPUP) {
                if (OpenSubMenu(m_levels.size() - 1, level.highlight)) {
                    MenuLevel& sub = Deepest();
                    // A sub-menu opened by key gets a highlight at once, stepping forward from -1
                    // (none), so the next key has an entry to act on.
                    SetHighlight(sub, SdlMenu_Step(*sub.menu, -1, 1));
                }
            } else if (key != SDL_SCANCODE_RIGHT) {
                // Right opens sub-menus but never chooses an item.
                Choose(*e);
            }
            break;
        }
        default:
            break;
        }
    }

    void Handle(const SDL_Event& e) {
        // Events refused here are not input for the menu; only a quit, which ends it without a
        // choice, and the exposure of one of its own windows still matter.
        if (!SdlEvents_PassModal(e)) {
            if (e.type == SDL_QUIT) {
                m_done = true;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                for (auto& level : m_levels) {
                    if (level->WindowId() == e.window.windowID) {
                        level->dirty = true;
                    }
                }
            }
            return;
        }
        int x = 0, y = 0;
        switch (e.type) {
        case SDL_MOUSEMOTION:
            SdlEvents_MouseToScreen(e, &x, &y);
            OnMotion(x, y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            SdlEvents_MouseToScreen(e, &x, &y);
            // Recorded here so that WatchOutsideClicks does not count the same press again.
            m_buttons |= SDL_BUTTON(e.button.button);
            OnButtonDown(x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            SdlEvents_MouseToScreen(e, &x, &y);
            m_buttons &= ~SDL_BUTTON(e.button.button);
            if (e.button.button == SDL_BUTTON_LEFT) {
                OnLeftButtonUp(x, y);
            }
            break;
        case SDL_KEYDOWN:
            OnKey(e.key.keysym.scancode);
            break;
        default:
            break;
        }
    }

    // A press outside every window of the program may send no event (when the mouse cannot be captured);
    // the mouse state shows it.
    void WatchOutsideClicks() {
        if (m_done) {
            return;
        }
        int x = 0, y = 0;
        Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
        // Keeps only buttons that have gone down since the last look: with 0x4 (right) known and
        // 0x5 reported, 0x1 (left) is new.
        Uint32 pressed = buttons & ~m_buttons;
        m_buttons = buttons;
        if (!pressed) {
            return;
        }
        size_t depth = 0;
        int entry = -1;
        if (!LevelAt(x, y, &depth, &entry)) {
            m_done = true;
        }
    }

    PlatRect m_workArea;
    // Held by pointer so that references to a level stay valid when the vector grows.
    std::vector<std::unique_ptr<MenuLevel>> m_levels;
    Uint32 m_buttons = 0;
    bool m_done = false;
    int m_chosen = 0;
};

} // namespace

int Plat_TrackPopupMenu(PlatMenu* menu, int screenX, int screenY, PlatWindow* owner) {
    if (!menu || menu->entries.empty()) {
        return 0;
    }
    PlatRect workArea;
    if (!Plat_GetWorkArea(&workArea)) {
        // With no work area known, a large rectangle starting at the requested point lets the
        // placement code run as usual.
        workArea = PlatRect{screenX, screenY, screenX + 4096, screenY + 4096};
    }
    int chosen = 0;
    {
        // The inner scope destroys the menu's windows before focus is handed back to the owner
        // below.
        PopupMenu popup(workArea);
        if (popup.OpenRoot(menu, screenX, screenY)) {
            SDL_CaptureMouse(SDL_TRUE);
            chosen = popup.Run();
            SdlWindow_RestoreCapture();
        }
    }
    SdlWindow_ReclaimFocus(owner);
    // 0 stands for no choice, so an item whose id is 0 is never posted.
    if (chosen != 0 && owner) {
        Plat_PostMessage(owner, PLAT_MSG_COMMAND, (uintptr_t)chosen, 0);
    }
    return chosen;
}
