// Software surfaces: keyed copies, fills and picture drawing over XRGB8888 pixels.
#include "platform/plat_surface.h"

#include "platform/common/keyed_copy.h"

#include <algorithm>
#include <new>

// Pixels lie row after row without padding, since pitch, counted in pixels, is set to the width on
// creation. Row() checks nothing, so callers must have checked y against height first.
struct PlatSurface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    uint32_t key = 0;
    std::vector<uint32_t> pixels;

    // Widening both factors before the multiplication keeps the offset from overflowing 32 bits.
    uint32_t* Row(int32_t y) { return pixels.data() + (size_t)y * (size_t)pitch; }
    const uint32_t* Row(int32_t y) const { return pixels.data() + (size_t)y * (size_t)pitch; }
};

PlatSurface* Plat_CreateSurface(int32_t width, int32_t height) {
    // Checked before anything is allocated, so the pixel count below is formed only from positive,
    // bounded sizes.
    if (width < 1 || height < 1 || width > PLAT_SURFACE_MAX_SIZE || height > PLAT_SURFACE_MAX_SIZE) {
        return nullptr;
    }
    auto* surface = new (std::nothrow) PlatSurface;
    if (!surface) {
        return nullptr;
    }
    try {
        // Running out of memory here is turned into the same null result as a bad size, and the
        // half-made surface is freed first. A new surface starts with every pixel 0.
        surface->pixels.assign((size_t)width * (size_t)height, 0u);
    } catch (const std::bad_alloc&) {
        delete surface;
        return nullptr;
    }
    surface->width = width;
    surface->height = height;
    surface->pitch = width;
    return surface;
}

void Plat_DestroySurface(PlatSurface* surface) {
    delete surface;
}

int32_t Plat_SurfaceWidth(const PlatSurface* surface) {
    return surface ? surface->width : 0;
}
int32_t Plat_SurfaceHeight(const PlatSurface* surface) {
    return surface ? surface->height : 0;
}

// Hands out the surface's own storage, not a copy, so writes take effect at once and the pointer
// is good only until the surface is destroyed.
uint32_t* Plat_LockSurface(PlatSurface* surface, int32_t* pitchPixels) {
    if (!surface) {
        return nullptr;
    }
    if (pitchPixels) {
        *pitchPixels = surface->pitch;
    }
    return surface->pixels.data();
}

const uint32_t* Plat_LockSurfaceRead(const PlatSurface* surface, int32_t* pitchPixels) {
    if (!surface) {
        return nullptr;
    }
    if (pitchPixels) {
        *pitchPixels = surface->pitch;
    }
    return surface->pixels.data();
}

// Nothing to release or write back, as the lock functions take no lock and make no copy.
void Plat_UnlockSurface(const PlatSurface*) {}

void Plat_SetColorKey(PlatSurface* surface, uint32_t key) {
    if (surface) {
        surface->key = key;
    }
}

uint32_t Plat_GetColorKey(const PlatSurface* surface) {
    return surface ? surface->key : 0;
}

// Right and bottom are exclusive, so {0, 0, width, height} fits exactly. Empty and inverted
// rectangles fail, and so does a null surface, which lets Plat_Blit use this as its null check
// too.
bool Plat_IsRectInside(const PlatSurface* surface, const PlatRect& r) {
    return surface && r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= surface->width && r.bottom <= surface->height;
}

namespace {

void CopyRows(uint32_t* d, int32_t dPitch, const uint32_t* s, int32_t sPitch, int32_t width, int32_t rows,
              bool keyed, uint32_t key) {
    if (keyed) {
        KeyedCopy_Block(KeyedCopy_Current(), d, dPitch, s, sPitch, width, rows, key);
        return;
    }
    for (int32_t y = 0; y < rows; ++y) {
        std::copy(s + (ptrdiff_t)y * sPitch, s + (ptrdiff_t)y * sPitch + width, d + (ptrdiff_t)y * dPitch);
    }
}

} // namespace

// Rectangles are not clipped: if either one reaches outside its surface, nothing is drawn and the
// result is false. Equal sizes are copied directly, others are scaled row by row.
bool Plat_Blit(PlatSurface* dst, const PlatRect& to, const PlatSurface* src, const PlatRect& from,
               bool keyed) {
    if (!Plat_IsRectInside(dst, to) || !Plat_IsRectInside(src, from)) {
        return false;
    }
    const int32_t tw = to.right - to.left;
    const int32_t th = to.bottom - to.top;
    const int32_t fw = from.right - from.left;
    const int32_t fh = from.bottom - from.top;
    // The key belongs to the source surface; the destination's own key plays no part.
    const uint32_t key = src->key;
    uint32_t* d = dst->Row(to.top) + to.left;
    if (tw == fw && th == fh) {
        if (dst == src) {
            // Overlapping copy within one surface: go through a copy of the source rows.
            std::vector<uint32_t> rows((size_t)fw * (size_t)fh);
            // The first pass is unkeyed so that the key pixels reach the temporary rows, where the
            // second pass can recognise and skip them. Copying directly would break
            // KeyedCopy_Block's rule against overlap.
            CopyRows(rows.data(), fw, src->Row(from.top) + from.left, src->pitch, fw, fh, false, key);
            CopyRows(d, dst->pitch, rows.data(), fw, tw, th, keyed, key);
        } else {
            CopyRows(d, dst->pitch, src->Row(from.top) + from.left, src->pitch, tw, th, keyed, key);
        }
        return true;
    }
    // A stretched copy takes the nearest source pixel.
    std::vector<uint32_t> line((size_t)tw);
    for (int32_t y = 0; y < th; ++y) {
        // Rounds down, so scaling 2 rows to 5 reads source rows 0, 0, 0, 1, 1. As y is below th,
        // the result stays below fh and inside the rectangle. The product is taken in 64 bits to
        // avoid overflow.
        const uint32_t* s = src->Row(from.top + (int32_t)((int64_t)y * fh / th)) + from.left;
        for (int32_t x = 0; x < tw; ++x) {
            line[(size_t)x] = s[(int64_t)x * fw / tw];
        }
        CopyRows(dst->Row(to.top + y) + to.left, dst->pitch, line.data(), tw, tw, 1, keyed, key);
    }
    return true;
}

bool Plat_Fill(PlatSurface* dst, const PlatRect* rect, uint32_t pixel) {
    if (!dst) {
        return false;
    }
    // A null rect means the whole surface. A given one must lie fully inside, as it is refused
    // rather than clipped.
    PlatRect r = rect ? *rect : PlatRect{0, 0, dst->width, dst->height};
    if (!Plat_IsRectInside(dst, r)) {
        return false;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::fill(dst->Row(y) + r.left, dst->Row(y) + r.right, pixel);
    }
    return true;
}

// Unlike Plat_Blit this clips, both to the bitmap and to the surface, and it writes every visible
// pixel without regard to a colour key.
void Plat_DrawBitmap(PlatSurface* dst, int32_t x, int32_t y, const PlatBitmap& bitmap, const PlatRect& from,
                     int32_t magnification) {
    if (!dst || magnification < 1 || bitmap.width < 1 || bitmap.height < 1 ||
        bitmap.pixels.size() < (size_t)bitmap.width * (size_t)bitmap.height) {
        return;
    }
    const int64_t m = magnification;
    // Only the loop bounds are clipped; positions are still measured from from.left and from.top.
    // With from.left = -2, x = 10 and magnification 3, bitmap column 0 lands at 16, so the picture
    // does not shift.
    const int32_t left = std::max(from.left, 0);
    const int32_t top = std::max(from.top, 0);
    const int32_t right = std::min(from.right, bitmap.width);
    const int32_t bottom = std::min(from.bottom, bitmap.height);
    for (int32_t by = top; by < bottom; ++by) {
        const uint32_t* s = bitmap.pixels.data() + (size_t)by * (size_t)bitmap.width;
        for (int64_t r = 0; r < m; ++r) {
            int64_t dy = y + (by - from.top) * m + r;
            if (dy < 0 || dy >= dst->height) {
                continue;
            }
            uint32_t* d = dst->Row((int32_t)dy);
            for (int32_t bx = left; bx < right; ++bx) {
                // Each bitmap pixel covers columns dx0 up to dx1, cut to the surface. With x = -4
                // and magnification 3, the second pixel would span -1 to 1 and fills only columns
                // 0 and 1.
                int64_t dx0 = x + (bx - from.left) * m;
                int64_t dx1 = std::min<int64_t>(dx0 + m, dst->width);
                for (int64_t dx = std::max<int64_t>(dx0, 0); dx < dx1; ++dx) {
                    d[dx] = s[bx];
                }
            }
        }
    }
}
