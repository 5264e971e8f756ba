// The surface module: back buffer, slots, magnification and full screen.
#include "engine/surface.h"

bool g_surfaceReady = false;
PlatWindow* g_surfaceWindow = nullptr;
PlatSurfacePtr g_backBuffer;
int32_t g_screenSize[2] = {0, 0};
int8_t g_surfaceMagnification = 1;
// The magnification before the last SetMagnification or EnterFullScreen; leaving full screen
// builds the buffer with it again.
int8_t g_prevMagnification = 1;
// Where Surface_Present places the back buffer, in display pixels, not logical ones.
int32_t g_windowOffset[2] = {0, 0};
int32_t g_surfaceFullScreen = 0;
int32_t g_rowShuffle = 0;
// The display mode to go back to after full screen. A width above 0 marks a stored mode.
PlatDisplayMode g_returnDisplayMode;
SurfaceView g_viewRect;
// Counts device pixels, not bytes, of the back buffer and the slots together. A 320 x 240 buffer
// at magnification 2 adds 640 * 480 = 307200.
int32_t g_surfaceMemory = 0;
std::array<SurfaceSlot, SURFACE_SLOT_COUNT> g_surfaceSlots;

namespace {

// The full-screen display mode that is asked for first, and the screen it shows.
constexpr int32_t FULL_SCREEN_MODE_WIDTH = 640;
constexpr int32_t FULL_SCREEN_MODE_HEIGHT = 480;
constexpr int32_t FULL_SCREEN_MODE_BITS = 32;
constexpr int32_t FULL_SCREEN_WIDTH = 320;
constexpr int32_t FULL_SCREEN_HEIGHT = 240;
constexpr int32_t FULL_SCREEN_MAGNIFICATION = 2;

int32_t DevicePixels(const PlatSurface* surface) {
    return Plat_SurfaceWidth(surface) * Plat_SurfaceHeight(surface);
}

// Releases a counted surface. Its size has to be read before the reset, and resetting the pointer
// directly elsewhere would leave its pixels in the count.
void DropSurface(PlatSurfacePtr& surface) {
    if (surface) {
        g_surfaceMemory -= DevicePixels(surface.get());
        surface.reset();
    }
}

bool IsSlotNumber(int32_t slot) {
    return slot >= 0 && slot < SURFACE_SLOT_COUNT;
}

} // namespace

// Gives null both for a number out of range and for a free slot, so callers need a single test
// before they index g_surfaceSlots.
PlatSurface* Surface_SlotSurface(int32_t slot) {
    return IsSlotNumber(slot) ? g_surfaceSlots[(size_t)slot].surface.get() : nullptr;
}

bool Surface_Init(PlatWindow* window, int32_t fullScreen, int32_t rowShuffle) {
    // Every screen-mode change starts the module again: what the last start made goes first.
    if (g_surfaceReady) {
        Surface_ReleaseAll();
        Surface_ReleaseScreen();
    }
    for (SurfaceSlot& slot : g_surfaceSlots) {
        slot = SurfaceSlot();
    }
    // Has to be set before Surface_SetCooperative, which refuses to work while the module is not
    // ready.
    g_surfaceReady = true;
    g_surfaceWindow = window;
    if (!Surface_SetCooperative(fullScreen)) {
        return false;
    }
    g_surfaceMemory = 0;
    g_rowShuffle = rowShuffle;
    g_windowOffset[0] = 0;
    g_windowOffset[1] = 0;
    return true;
}

// Records the wanted state without switching the display; Surface_EnterFullScreen and
// Surface_LeaveFullScreen do that. Windowed mode also puts the buffer back at offset 0, 0.
bool Surface_SetCooperative(int32_t fullScreen) {
    if (!g_surfaceReady) {
        return false;
    }
    if (!fullScreen) {
        g_windowOffset[0] = 0;
        g_windowOffset[1] = 0;
    }
    g_surfaceFullScreen = fullScreen ? 1 : 0;
    return true;
}

bool Surface_CreateScreen(int32_t width, int32_t height, int32_t magnification) {
    // The size and magnification are stored before the checks, so they are replaced even when the
    // call fails. The back buffer is then null, and the drawing functions that use it return
    // without drawing.
    g_screenSize[0] = width;
    g_screenSize[1] = height;
    g_surfaceMagnification = (int8_t)magnification;
    DropSurface(g_backBuffer);
    if (magnification < 1 || width < 1 || height < 1) {
        return false;
    }
    g_backBuffer.reset(Plat_CreateSurface(width * magnification, height * magnification));
    if (!g_backBuffer) {
        return false;
    }
    Plat_Fill(g_backBuffer.get(), nullptr, 0);
    g_surfaceMemory += DevicePixels(g_backBuffer.get());
    return true;
}

void Surface_ReleaseScreen() {
    DropSurface(g_backBuffer);
}

void Surface_Resize(int32_t width, int32_t height, bool placeWindow) {
    Surface_ReleaseScreen();
    // The new buffer has magnification 1 whatever it had before, which is why the window below
    // takes the logical size unchanged. The slots are not touched here.
    Surface_CreateScreen(width, height, 1);
    if (placeWindow) {
        Plat_SetWindowPos(g_surfaceWindow, 0, 0, width, height, PLAT_SWP_SHOWWINDOW);
    }
}

// Surfaces hold device pixels, so a new magnification means making the buffer and each used slot
// again. Slots that have a picture name are loaded from their file; the others keep their logical
// size but lose what was drawn in them.
void Surface_SetMagnification(int32_t magnification) {
    if (magnification == g_surfaceMagnification) {
        return;
    }
    g_prevMagnification = g_surfaceMagnification;
    Surface_ReleaseScreen();
    // Comes before the slots because it stores the new magnification, which
    // Surface_CreateOffscreen and the picture loader read.
    Surface_CreateScreen(g_screenSize[0], g_screenSize[1], magnification);
    for (int32_t i = 0; i < SURFACE_SLOT_COUNT; ++i) {
        SurfaceSlot& slot = g_surfaceSlots[(size_t)i];
        if (!slot.surface) {
            continue;
        }
        DropSurface(slot.surface);
        const bool system = (slot.flags & SURFACE_FLAG_SYSTEM_MEMORY) != 0;
        if (!Surface_CreateOffscreen(&slot.surface, slot.width, slot.height, system)) {
            // A slot whose surface cannot be made again becomes a free slot, without name or size.
            slot = SurfaceSlot();
            continue;
        }
        if (!slot.name.empty()) {
            // The reload replaces the slot's strings: hand it copies.
            const std::string folder = slot.folder;
            const std::string name = slot.name;
            Surface_ReloadBmp(folder.c_str(), name.c_str(), i);
        }
    }
}

bool Surface_EnterFullScreen(PlatWindow* window) {
    std::vector<PlatDisplayMode> modes;
    if (!Plat_ListDisplayModes(window, modes)) {
        return false;
    }
    // Points into the modes vector, which therefore has to stay unchanged until
    // Plat_EnterFullScreen has returned. Null means that no listed mode matched.
    const PlatDisplayMode* chosen = nullptr;
    for (const PlatDisplayMode& m : modes) {
        if (m.width == FULL_SCREEN_MODE_WIDTH && m.height == FULL_SCREEN_MODE_HEIGHT &&
            m.bitsPerPixel == FULL_SCREEN_MODE_BITS) {
            chosen = &m;
            break;
        }
    }
    PlatDisplayMode before;
    // Read before the switch, while the display still shows the mode to return to.
    g_returnDisplayMode = Plat_GetDisplayMode(window, &before) ? before : PlatDisplayMode();

    // The slots are emptied, not rebuilt, so the pictures have to be loaded again after this call.
    // That also holds when the switch below fails.
    Surface_ReleaseAll();
    Surface_ReleaseScreen();
    // Saved before Surface_CreateScreen overwrites the magnification with 2.
    g_prevMagnification = g_surfaceMagnification;

    // Without a 640 x 480 mode the display keeps its own mode and the buffer sits in its middle.
    if (!Plat_EnterFullScreen(window, chosen)) {
        Plat_LeaveFullScreen(window, g_returnDisplayMode);
        return false;
    }
    if (!Surface_CreateScreen(FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT, FULL_SCREEN_MAGNIFICATION)) {
        return false;
    }
    PlatDisplayMode now;
    if (Plat_GetDisplayMode(window, &now)) {
        // On a 1920 x 1080 display the 640 x 480 buffer gets the offsets 640 and 300; in a 640 x
        // 480 mode both are 0.
        g_windowOffset[0] = (now.width - FULL_SCREEN_WIDTH * FULL_SCREEN_MAGNIFICATION) / 2;
        g_windowOffset[1] = (now.height - FULL_SCREEN_HEIGHT * FULL_SCREEN_MAGNIFICATION) / 2;
    }
    Surface_RestoreLost();
    return true;
}

void Surface_LeaveFullScreen(PlatWindow*) {
    if (g_returnDisplayMode.width > 0 || Plat_IsFullScreen(g_surfaceWindow)) {
        Plat_LeaveFullScreen(g_surfaceWindow, g_returnDisplayMode);
        // Forgetting the mode keeps a second call from switching the display back again.
        g_returnDisplayMode = PlatDisplayMode();
    }
    Surface_SetCooperative(0);
    Surface_ReleaseScreen();
    Surface_CreateScreen(g_screenSize[0], g_screenSize[1], g_prevMagnification);
    Surface_RestoreLost();
    // Has to come last: Surface_SetCooperative has set the offsets to 0, and the centre depends on
    // the magnification that Surface_CreateScreen has just stored.
    Surface_CenterWindow();
}

// Moves no window; it computes the offset that centres the magnified buffer on the screen. The
// offsets turn negative when the buffer is larger than the screen.
void Surface_CenterWindow() {
    PlatMetrics metrics = Plat_GetMetrics();
    g_windowOffset[0] = (metrics.screenWidth - g_surfaceMagnification * g_screenSize[0]) / 2;
    g_windowOffset[1] = (metrics.screenHeight - g_surfaceMagnification * g_screenSize[1]) / 2;
}

void Surface_SetWindowOffset(int32_t x, int32_t y) {
    g_windowOffset[0] = x;
    g_windowOffset[1] = y;
}

// The rectangle clips in logical pixels of the back buffer. The offset is added to drawing
// positions before they are clipped and does not move the rectangle itself.
void Surface_SetView(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t offsetX,
                     int32_t offsetY) {
    g_viewRect.rect = PlatRect{left, top, right, bottom};
    g_viewRect.offsetX = offsetX;
    g_viewRect.offsetY = offsetY;
}

// The unnamed last parameter has no effect on the surface; the callers keep the choice as a slot
// flag. The pointer passed in has to be empty, because the reset below would free an old surface
// without taking it out of the memory count.
bool Surface_CreateOffscreen(PlatSurfacePtr* out, int32_t width, int32_t height, bool) {
    if (!out || width < 1 || height < 1) {
        return false;
    }
    const int32_t m = g_surfaceMagnification;
    out->reset(Plat_CreateSurface(width * m, height * m));
    if (!*out) {
        return false;
    }
    g_surfaceMemory += DevicePixels(out->get());
    // Pixel value 0 is the transparent colour until Surface_DrawBmp sets the key from a picture.
    Plat_SetColorKey(out->get(), 0);
    return true;
}

bool Surface_MakeSlot(int32_t width, int32_t height, int32_t slot, bool systemMemory) {
    if (!IsSlotNumber(slot)) {
        return false;
    }
    SurfaceSlot& s = g_surfaceSlots[(size_t)slot];
    // An occupied slot is refused, not replaced; the caller has to release it first.
    if (s.surface || !Surface_CreateOffscreen(&s.surface, width, height, systemMemory)) {
        return false;
    }
    // An empty name tells Surface_SetMagnification that there is no file to load for this slot.
    s.name.clear();
    s.folder.clear();
    s.width = s.bitmapWidth = (int16_t)width;
    s.height = s.bitmapHeight = (int16_t)height;
    if (systemMemory) {
        s.flags |= SURFACE_FLAG_SYSTEM_MEMORY;
    } else {
        s.flags &= ~SURFACE_FLAG_SYSTEM_MEMORY;
    }
    return true;
}

void Surface_ReleaseSlot(int32_t slot) {
    if (!Surface_SlotSurface(slot)) {
        return;
    }
    SurfaceSlot& s = g_surfaceSlots[(size_t)slot];
    // Done before the slot is overwritten, since the assignment alone would free the surface
    // without lowering the memory count.
    DropSurface(s.surface);
    s = SurfaceSlot();
}

void Surface_ReleaseAll() {
    for (int32_t i = 0; i < SURFACE_SLOT_COUNT; ++i) {
        Surface_ReleaseSlot(i);
    }
}

// Surfaces in ordinary memory are never taken away, so there is nothing to restore.
int32_t Surface_RestoreLost() {
    return 0;
}

// Turns logical into device pixels in place: at magnification 2, 10, 20, 30, 40 becomes 20, 40,
// 60, 80. Calling it twice on one rectangle scales it twice.
void Surface_ScaleRect(PlatRect* rect) {
    if (!rect) {
        return;
    }
    const int32_t m = g_surfaceMagnification;
    rect->left *= m;
    rect->top *= m;
    rect->right *= m;
    rect->bottom *= m;
}

// Swaps the byte order: colours come in with red in the lowest byte, pixels have blue there. Pure
// red 0x0000FF becomes 0xFF0000. Without a back buffer the result is -1.
int32_t Surface_ColorToPixel(uint32_t color) {
    if (!g_backBuffer) {
        return -1;
    }
    const uint32_t r = color & 0xFF;
    const uint32_t g = (color >> 8) & 0xFF;
    const uint32_t b = (color >> 16) & 0xFF;
    return (int32_t)(r << 16 | g << 8 | b);
}

int32_t Surface_ReadPixel(int32_t slot, int32_t x) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    if (!surface) {
        return -1;
    }
    // Reads from the surface's top row, with x in logical pixels: at magnification 2, x 5 is
    // device column 10. A negative x reads column 0, and an x past the right edge gives -1.
    const int32_t column = x < 1 ? 0 : x * g_surfaceMagnification;
    if (column >= Plat_SurfaceWidth(surface)) {
        return -1;
    }
    int32_t pitch = 0;
    const uint32_t* pixels = Plat_LockSurfaceRead(surface, &pitch);
    const int32_t value = (int32_t)pixels[column];
    Plat_UnlockSurface(surface);
    return value;
}

int32_t Surface_GetMemoryUse() {
    return g_surfaceMemory;
}

void Surface_Shutdown() {
    if (!g_surfaceReady) {
        return;
    }
    Surface_ReleaseAll();
    Surface_ReleaseScreen();
    // Runs while g_surfaceWindow is still set, because leaving full screen needs the window.
    if (Plat_IsFullScreen(g_surfaceWindow)) {
        Plat_LeaveFullScreen(g_surfaceWindow, g_returnDisplayMode);
    }
    g_returnDisplayMode = PlatDisplayMode();
    g_surfaceFullScreen = 0;
    g_surfaceReady = false;
    g_surfaceWindow = nullptr;
}
