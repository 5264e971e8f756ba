// Pictures, keyed copies, fills and presenting on the surface module's surfaces.
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/surface.h"
#include "engine/timing.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Frame capture for people and tests: with BRINNOCK_CAPTURE naming a folder, the first frames presented
// are saved there as "frame_00001.png" and on.
constexpr int32_t MAX_CAPTURED_FRAMES = 100;
int32_t g_capturedFrames = 0;

void CaptureFrame() {
    // The environment is read once, at the first call; later changes to the variable have no
    // effect.
    static const char* const folder = std::getenv("BRINNOCK_CAPTURE");
    if (!folder || !folder[0] || g_capturedFrames >= MAX_CAPTURED_FRAMES) {
        return;
    }
    char path[DATA_PATH_MAX];
    if (std::snprintf(path, sizeof path, "%s/frame_%05d.png", folder, (int)g_capturedFrames + 1) <
        (int)sizeof path) {
        // Counted before the save, so a picture that cannot be written still uses up its number. A
        // path too long for the buffer is skipped and not counted.
        ++g_capturedFrames;
        Surface_SaveScreenPng(path);
    }
}

int32_t Mag() {
    return g_surfaceMagnification;
}

// Adds the extension to the name and builds the full path. The output string is written on success
// alone.
bool PicturePath(const char* folder, const char* name, std::string* out) {
    if (!name) {
        return false;
    }
    const std::string file = std::string(name) + ".bmp";
    char path[DATA_PATH_MAX];
    if (!DataFile_BuildPath(path, folder, file.c_str())) {
        return false;
    }
    *out = path;
    return true;
}

// The picture, refused when its surface at `magnification` would be too large.
bool LoadPicture(const char* folder, const char* name, PlatBitmap* bitmap, int32_t magnification) {
    std::string path;
    return PicturePath(folder, name, &path) && Plat_LoadBmp(path, bitmap, magnification);
}

// Takes the rectangle by value, so the caller's logical rectangle stays unscaled.
PlatRect Scaled(PlatRect r) {
    Surface_ScaleRect(&r);
    return r;
}

// Cuts from the source whatever would stick out of the clip, then sizes the target from what is
// left, so the picture is cropped and not squeezed. With a clip from 0 to 320, a source 64 wide at
// x 300 would end at 364; 44 columns are cut and 20 are drawn at 300 to 320. At x -10 the source
// starts 10 columns later and is drawn at 0 to 54.
void BlitClipped(const PlatRect& clip, float x, float y, const PlatRect& src, int32_t slot, bool keyed) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    if (!surface || !g_backBuffer) {
        return;
    }
    PlatRect s = src;
    // The right edge is worked out before x is moved to the clip's left side. Afterwards the sum
    // would be too large: 64 instead of 54 for a source 64 wide at x -10. The bottom edge comes
    // before the top for the same reason.
    const float width = (float)src.right + x - (float)src.left;
    if (width > (float)clip.right) {
        s.right -= (int32_t)(width - (float)clip.right);
    }
    if ((float)clip.left > x) {
        s.left += (int32_t)((float)clip.left - x);
        x = (float)clip.left;
    }
    const float height = (float)src.bottom + y - (float)src.top;
    if (height > (float)clip.bottom) {
        s.bottom -= (int32_t)(height - (float)clip.bottom);
    }
    if ((float)clip.top > y) {
        s.top += (int32_t)((float)clip.top - y);
        y = (float)clip.top;
    }
    // Decides whether positions are cut to whole logical pixels before or after scaling. At
    // magnification 2, x 10.5 lands on device column 20 with the grid and on 21 without it.
    const bool grid = g_pixelGrid != 0;
    const float m = grid ? 1.0f : (float)Mag();
    PlatRect to{(int32_t)(m * x), (int32_t)(m * y), (int32_t)(((float)s.right + x - (float)s.left) * m),
                (int32_t)(((float)s.bottom + y - (float)s.top) * m)};
    // Scaled after the target has been computed, because the target is worked out from the logical
    // source size.
    Surface_ScaleRect(&s);
    if (grid) {
        Surface_ScaleRect(&to);
    }
    Plat_Blit(g_backBuffer.get(), to, surface, s, keyed);
}

} // namespace

// Empties the slot first, so a failed load leaves it free. Surface_CreateFromBmp alone keeps the
// old picture when the new file cannot be loaded. The result is the slot number or 0, which makes
// success in slot 0 look like a failure.
int32_t Surface_LoadBmp(int32_t slot, const char* folder, const char* name) {
    if (Surface_SlotSurface(slot)) {
        Surface_ReleaseSlot(slot);
    }
    return Surface_CreateFromBmp(folder, name, slot);
}

int32_t Surface_CreateFromBmp(const char* folder, const char* name, int32_t slot) {
    if (slot < 0 || slot >= SURFACE_SLOT_COUNT) {
        return 0;
    }
    PlatBitmap bitmap;
    if (!LoadPicture(folder, name, &bitmap, Mag())) {
        return 0;
    }
    // Done after the file has been read, and needed before Surface_CreateOffscreen, which expects
    // an empty surface pointer.
    Surface_ReleaseSlot(slot);
    SurfaceSlot& s = g_surfaceSlots[(size_t)slot];
    if (!Surface_CreateOffscreen(&s.surface, bitmap.width, bitmap.height, false)) {
        s = SurfaceSlot();
        return 0;
    }
    Surface_DrawBmp(s.surface.get(), bitmap, bitmap.width, bitmap.height);
    // The stored name and folder let Surface_SetMagnification load the picture again at another
    // size.
    s.name = name;
    s.folder = folder ? folder : "";
    s.width = s.bitmapWidth = (int16_t)bitmap.width;
    s.height = s.bitmapHeight = (int16_t)bitmap.height;
    s.flags = SURFACE_FLAG_FROM_FILE;
    return slot;
}

// Draws into the surface the slot already has. The slot keeps its logical width and height; the
// size of the new picture goes to bitmapWidth and bitmapHeight, which Surface_GetBmpSize reports.
bool Surface_ReloadBmp(const char* folder, const char* name, int32_t slot) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    PlatBitmap bitmap;
    if (!surface || !LoadPicture(folder, name, &bitmap, Mag())) {
        return false;
    }
    Surface_DrawBmp(surface, bitmap, bitmap.width, bitmap.height);
    SurfaceSlot& s = g_surfaceSlots[(size_t)slot];
    s.name = name;
    s.folder = folder ? folder : "";
    s.bitmapWidth = (int16_t)bitmap.width;
    s.bitmapHeight = (int16_t)bitmap.height;
    s.flags |= SURFACE_FLAG_FROM_FILE;
    return true;
}

void Surface_DrawBmp(PlatSurface* surface, const PlatBitmap& bitmap, int32_t width, int32_t height) {
    if (!surface) {
        return;
    }
    const int32_t m = Mag();
    if (!g_rowShuffle) {
        Plat_DrawBitmap(surface, 0, 0, bitmap, PlatRect{0, 0, width, height}, m);
    } else {
        RowShuffle shuffle;
        // The seeds are fixed, so the row table depends on the height alone, and each picture of
        // the same height is put in order with the same table.
        if (RowShuffle_Build(&shuffle, height, RANDOM16_SEED0, RANDOM16_SEED1)) {
            for (int32_t i = 0; i < height; ++i) {
                const int32_t row = shuffle.rows[i];
                // Target row i takes the bitmap row that the table names. The target position is
                // in device pixels and the source in bitmap pixels: at magnification 2, row 5 is
                // drawn at y 10.
                Plat_DrawBitmap(surface, 0, i * m, bitmap, PlatRect{0, row, width, row + 1}, m);
            }
        }
        RowShuffle_Free(&shuffle);
    }
    // The top-left pixel is the picture's transparent colour.
    int32_t pitch = 0;
    const uint32_t* pixels = Plat_LockSurfaceRead(surface, &pitch);
    // Read back after drawing, because in a shuffled bitmap the picture's top row can be stored
    // further down.
    const uint32_t key = pixels[0];
    Plat_UnlockSurface(surface);
    Plat_SetColorKey(surface, key);
}

// Fills rows with each number from 0 to count - 1 exactly once, in an order set by the seeds. An
// array left from an earlier build is not freed here, so call RowShuffle_Free before using the
// same object again.
bool RowShuffle_Build(RowShuffle* shuffle, int32_t count, uint16_t seed0, uint16_t seed1) {
    if (!shuffle) {
        return false;
    }
    *shuffle = RowShuffle();
    shuffle->state[0] = seed0;
    shuffle->state[1] = seed1;
    shuffle->count = count;
    if (count < 1) {
        return false;
    }
    shuffle->rows = new (std::nothrow) int32_t[(size_t)count];
    if (!shuffle->rows) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Marks a free place; 0 would not do, since it is a valid row number.
        shuffle->rows[i] = -1;
    }
    int32_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t k = (RowShuffle_Next(shuffle) >> 8) & 0xFF;
        // A step count of 0 would end the walk on a place already taken, or carry on below zero
        // from a free one.
        if (k == 0) {
            k = 1;
        }
        // Walks round the table and counts free places alone. With count 4 and steps 2, 3, 1,
        // number 0 goes to place 2, number 1 to place 1 and number 2 to place 3; number 3 gets the
        // last place, 0, for any step count. The result is 3, 1, 0, 2. The walk ends because at
        // least one place is free for each i.
        do {
            pos = (pos + 1) % count;
            if (shuffle->rows[pos] == -1) {
                --k;
            }
        } while (k != 0);
        shuffle->rows[pos] = i;
    }
    return true;
}

uint16_t RowShuffle_Next(RowShuffle* shuffle) {
    // The generator works on 16-bit state, while the struct keeps 32-bit fields. The copy has to
    // be written back, or each call would return the same value.
    uint16_t state[2] = {(uint16_t)shuffle->state[0], (uint16_t)shuffle->state[1]};
    const uint16_t value = Random16_Step(state);
    shuffle->state[0] = state[0];
    shuffle->state[1] = state[1];
    return value;
}

void RowShuffle_Free(RowShuffle* shuffle) {
    if (shuffle) {
        delete[] shuffle->rows;
        // Makes a second call harmless, and a call after a failed build as well.
        shuffle->rows = nullptr;
    }
}

// Draws into a slot that already has a surface and scales by factor instead of the module's
// magnification: at factor 2 the 480 x 240 part covers 960 x 480 device pixels. The slot's name,
// size and colour key stay as they were, so a change of magnification does not bring this picture
// back.
bool Surface_LoadWideBmp(int32_t slot, const char* folder, const char* name, int32_t factor) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    PlatBitmap bitmap;
    if (!surface || factor < 1 || !LoadPicture(folder, name, &bitmap, 1)) {
        return false;
    }
    Plat_DrawBitmap(surface, 0, 0, bitmap, PlatRect{0, 0, 480, 240}, factor);
    return true;
}

void Surface_Blit(int32_t x, int32_t y, const PlatRect& src, int32_t slot) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    if (!surface || !g_backBuffer) {
        return;
    }
    // The target has the source's size, so nothing is stretched, and this function does no
    // clipping to the view.
    const PlatRect to = Scaled(PlatRect{x, y, x + src.right - src.left, y + src.bottom - src.top});
    Plat_Blit(g_backBuffer.get(), to, surface, Scaled(src), true);
}

void Surface_BlitClipped(const PlatRect& clip, float x, float y, const PlatRect& src, int32_t slot) {
    BlitClipped(clip, x, y, src, slot, true);
}

void Surface_BlitClippedOpaque(const PlatRect& clip, float x, float y, const PlatRect& src, int32_t slot) {
    BlitClipped(clip, x, y, src, slot, false);
}

void Surface_BlitView(float x, float y, const PlatRect& src, int32_t slot) {
    BlitClipped(g_viewRect.rect, x + (float)g_viewRect.offsetX, y + (float)g_viewRect.offsetY, src, slot,
                true);
}

void Surface_CopySlot(int32_t x, int32_t y, const PlatRect& src, int32_t dstSlot, int32_t srcSlot) {
    PlatSurface* from = Surface_SlotSurface(srcSlot);
    PlatSurface* to = Surface_SlotSurface(dstSlot);
    if (!from || !to) {
        return;
    }
    const PlatRect dst = Scaled(PlatRect{x, y, x + src.right - src.left, y + src.bottom - src.top});
    // A keyed copy: transparent pixels of the source leave the target slot as it was.
    Plat_Blit(to, dst, from, Scaled(src), true);
}

void Surface_CaptureScreen(int32_t slot) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    if (!surface || !g_backBuffer) {
        return;
    }
    // Uses the real surface sizes, which are already magnified, so nothing is scaled here. The
    // copy ignores the colour key, as the screen has no transparent parts.
    Plat_Blit(
        surface, PlatRect{0, 0, Plat_SurfaceWidth(surface), Plat_SurfaceHeight(surface)}, g_backBuffer.get(),
        PlatRect{0, 0, Plat_SurfaceWidth(g_backBuffer.get()), Plat_SurfaceHeight(g_backBuffer.get())}, false);
}

void Surface_FillScreen(uint8_t red, uint8_t green, uint8_t blue) {
    const int32_t pixel = Surface_ColorToPixel((uint32_t)red | (uint32_t)green << 8 | (uint32_t)blue << 16);
    if (g_backBuffer) {
        Plat_Fill(g_backBuffer.get(), nullptr, (uint32_t)pixel);
    }
}

void Surface_FillRect(const PlatRect& rect, uint32_t pixel) {
    if (g_backBuffer) {
        const PlatRect r = Scaled(rect);
        Plat_Fill(g_backBuffer.get(), &r, pixel);
    }
}

void Surface_FillRectClipped(const PlatRect& clip, const PlatRect& rect, uint32_t pixel) {
    // Pulls each edge into the clip separately. A rectangle wholly outside collapses to no width
    // or height: 330 to 350 with a clip ending at 320 becomes 320 to 320.
    auto pull = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    const PlatRect r{pull(rect.left, clip.left, clip.right), pull(rect.top, clip.top, clip.bottom),
                     pull(rect.right, clip.left, clip.right), pull(rect.bottom, clip.top, clip.bottom)};
    Surface_FillRect(r, pixel);
}

void Surface_FillRectView(const PlatRect& rect, uint32_t pixel) {
    const int32_t ox = g_viewRect.offsetX;
    const int32_t oy = g_viewRect.offsetY;
    Surface_FillRectClipped(
        g_viewRect.rect, PlatRect{rect.left + ox, rect.top + oy, rect.right + ox, rect.bottom + oy}, pixel);
}

void Surface_FillSlot(const PlatRect* rect, uint32_t pixel, int32_t slot) {
    PlatSurface* surface = Surface_SlotSurface(slot);
    if (!surface) {
        return;
    }
    const SurfaceSlot& s = g_surfaceSlots[(size_t)slot];
    // The given rectangle and the slot's stored size are both logical, so either one is scaled
    // here before the fill.
    const PlatRect r = Scaled(rect ? *rect : PlatRect{0, 0, s.width, s.height});
    Plat_Fill(surface, &r, pixel);
}

// Draws four lines one logical pixel thick inside the rectangle, since right and bottom are
// exclusive: for 10 to 50 the right line covers 49 to 50. An edge outside the clip disappears and
// is not drawn along the clip's border.
void Surface_FrameRect(const PlatRect& clip, const PlatRect& rect, uint32_t pixel) {
    Surface_FillRectClipped(clip, PlatRect{rect.left, rect.top, rect.left + 1, rect.bottom}, pixel);
    Surface_FillRectClipped(clip, PlatRect{rect.left, rect.top, rect.right, rect.top + 1}, pixel);
    Surface_FillRectClipped(clip, PlatRect{rect.right - 1, rect.top, rect.right, rect.bottom}, pixel);
    Surface_FillRectClipped(clip, PlatRect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, pixel);
}

bool Surface_Present() {
    if (!g_surfaceReady || !g_surfaceWindow || !g_backBuffer) {
        return false;
    }
    const bool shown =
        Plat_Present(g_surfaceWindow, g_backBuffer.get(), g_windowOffset[0], g_windowOffset[1]);
    // Frames that could not be shown are neither saved nor counted.
    if (shown) {
        CaptureFrame();
    }
    Surface_RestoreLost();
    return shown;
}

// Reports the picture last drawn into the slot, whose size can differ from the slot's own after a
// reload. Either pointer may be null when that value is not wanted.
bool Surface_GetBmpSize(int32_t* width, int32_t* height, int32_t slot) {
    if (!Surface_SlotSurface(slot)) {
        return false;
    }
    const SurfaceSlot& s = g_surfaceSlots[(size_t)slot];
    if (width) {
        *width = s.bitmapWidth;
    }
    if (height) {
        *height = s.bitmapHeight;
    }
    return true;
}

// The file gets the buffer's device pixels, so a 320 x 240 screen at magnification 2 is saved as
// 640 x 480.
bool Surface_SaveScreenPng(const char* path) {
    return path && g_backBuffer && Plat_SaveSurfacePng(path, g_backBuffer.get());
}
