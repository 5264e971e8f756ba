// Presenting through an SDL renderer (one streaming texture, no scaling, no vsync) and the display modes of
// full screen.
#include "platform/plat_surface.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// The renderer of the window last presented to, with its texture of the presented surface's size.
struct Presenter {
    // The cache covers one window at a time: presenting to another window replaces these values,
    // and the texture is then created anew.
    Uint32 windowId = 0;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Stays true once the reset listener has been registered, so that RendererFor asks for it a
    // single time.
    bool listening = false;
};

Presenter& State() {
    static Presenter presenter;
    return presenter;
}

// The next present sees the null texture and creates a new one, so a caller needs no further step
// to recover.
void DropTexture() {
    Presenter& p = State();
    if (p.texture) {
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
}

// After a device or target reset the texture's contents can't be relied on. Nothing has to be
// saved, because Plat_Present uploads the whole surface each time.
void OnEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        DropTexture();
    }
}

SDL_Renderer* RendererFor(SDL_Window* window) {
    Presenter& p = State();
    if (!p.listening) {
        SdlEvents_AddListener(OnEvent);
        p.listening = true;
    }
    // A window has at most one renderer in SDL, so an existing one is reused; creation is tried
    // with acceleration first, then in software. The result is null when both fail.
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    Uint32 id = SDL_GetWindowID(window);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer != p.renderer || id != p.windowId) {
        // A texture of another renderer went with it.
        p.texture = nullptr;
        p.renderer = renderer;
        p.windowId = id;
    }
    return renderer;
}

int DisplayOf(SDL_Window* window) {
    int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return index < 0 ? 0 : index;
}

// The depth comes from whole bytes: a four-byte format such as RGB888 gives 4 * 8 = 32, although
// 24 bits carry colour.
PlatDisplayMode ToPlat(const SDL_DisplayMode& m) {
    return PlatDisplayMode{m.w, m.h, (int32_t)SDL_BYTESPERPIXEL(m.format) * 8, m.refresh_rate, m.format};
}

SDL_Window* Handle(PlatWindow* window) {
    return window ? SdlWindow_Handle(window) : nullptr;
}

} // namespace

void SdlVideo_PrepareWindow(SDL_Window* window) {
    RendererFor(window);
}

bool Plat_Present(PlatWindow* window, const PlatSurface* surface, int32_t x, int32_t y) {
    SDL_Window* win = Handle(window);
    if (!win || !surface) {
        return false;
    }
    SDL_Renderer* renderer = RendererFor(win);
    if (!renderer) {
        return false;
    }
    Presenter& p = State();
    const int w = Plat_SurfaceWidth(surface);
    const int h = Plat_SurfaceHeight(surface);
    // The texture must match the surface exactly, as the upload below passes no rectangle and so
    // updates the full texture.
    if (p.texture && (p.width != w || p.height != h)) {
        DropTexture();
    }
    if (!p.texture) {
        p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!p.texture) {
            return false;
        }
        p.width = w;
        p.height = h;
    }
    int32_t pitch = 0;
    const uint32_t* pixels = Plat_LockSurfaceRead(surface, &pitch);
    // The surface's pitch counts pixels while SDL wants bytes: a pitch of 640 becomes 2560. The
    // lock is held just for this copy and is released before the result is looked at.
    int rc = SDL_UpdateTexture(p.texture, nullptr, pixels, pitch * (int)sizeof(uint32_t));
    Plat_UnlockSurface(surface);
    if (rc != 0) {
        DropTexture();
        return false;
    }
    // Black fills whatever part of the window the surface, drawn unscaled at (x, y), leaves
    // uncovered.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect to{x, y, w, h};
    SDL_RenderCopy(renderer, p.texture, nullptr, &to);
    SDL_RenderPresent(renderer);
    return true;
}

bool Plat_ListDisplayModes(PlatWindow* window, std::vector<PlatDisplayMode>& out) {
    out.clear();
    int display = DisplayOf(Handle(window));
    int count = SDL_GetNumDisplayModes(display);
    // A negative count, SDL's error result, skips the loop, so the list stays empty and the call
    // returns false.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) {
            out.push_back(ToPlat(m));
        }
    }
    return !out.empty();
}

bool Plat_GetDisplayMode(PlatWindow* window, PlatDisplayMode* out) {
    SDL_DisplayMode m;
    if (!out || SDL_GetCurrentDisplayMode(DisplayOf(Handle(window)), &m) != 0) {
        return false;
    }
    *out = ToPlat(m);
    return true;
}

bool Plat_EnterFullScreen(PlatWindow* window, const PlatDisplayMode* mode) {
    SDL_Window* win = Handle(window);
    if (!win) {
        return false;
    }
    // Without a mode the window covers the desktop at its present resolution, and no mode switch
    // takes place.
    if (!mode) {
        return SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    SDL_DisplayMode want{mode->format, mode->width, mode->height, mode->refreshRate, nullptr};
    if (SDL_SetWindowDisplayMode(win, &want) != 0 ||
        SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN) != 0) {
        // If either step failed the window is put back to windowed state, so a false result
        // doesn't leave it half switched.
        SDL_SetWindowFullscreen(win, 0);
        return false;
    }
    return true;
}

bool Plat_LeaveFullScreen(PlatWindow* window, const PlatDisplayMode& restore) {
    SDL_Window* win = Handle(window);
    if (!win) {
        return false;
    }
    // Leaving full screen puts the display back into its desktop mode, the one in force before.
    if ((SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) && SDL_SetWindowFullscreen(win, 0) != 0) {
        return false;
    }
    PlatDisplayMode now;
    // A restore mode with no positive width means there is nothing to compare, which counts as
    // success. Otherwise the result tells whether the display really is in that mode again.
    return restore.width <= 0 || (Plat_GetDisplayMode(window, &now) && Plat_SameDisplayMode(now, restore));
}

bool Plat_IsFullScreen(PlatWindow* window) {
    SDL_Window* win = Handle(window);
    // SDL's desktop full-screen flag contains this bit too, so both kinds of full screen are
    // recognised.
    return win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
}
