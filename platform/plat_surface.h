// Drawing: software surfaces of XRGB8888 pixels, BMP pictures, PNG capture, presenting a surface in a
// window and the display modes of full screen.
//
// A raw pixel is (R << 16) | (G << 8) | B. Rectangles are PlatRect (right and bottom exclusive) in the
// surface's own pixels. Surfaces live in ordinary memory and are never lost.
#pragma once

#include "platform/plat_window.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// --- Surfaces -------------------------------------------------------------------------------------------
constexpr int32_t PLAT_SURFACE_MAX_SIZE = 32767;

struct PlatSurface;

// A zero-filled surface with colour key 0. Null when a side is not 1 to 32767 or memory runs out.
PlatSurface* Plat_CreateSurface(int32_t width, int32_t height);
void Plat_DestroySurface(PlatSurface* surface);

struct PlatSurfaceDeleter {
    void operator()(PlatSurface* surface) const { Plat_DestroySurface(surface); }
};
using PlatSurfacePtr = std::unique_ptr<PlatSurface, PlatSurfaceDeleter>;

int32_t Plat_SurfaceWidth(const PlatSurface* surface);
int32_t Plat_SurfaceHeight(const PlatSurface* surface);

// The pixels, row after row; `pitchPixels` is the distance between two rows, in pixels.
uint32_t* Plat_LockSurface(PlatSurface* surface, int32_t* pitchPixels);
const uint32_t* Plat_LockSurfaceRead(const PlatSurface* surface, int32_t* pitchPixels);
void Plat_UnlockSurface(const PlatSurface* surface);

// The source colour key: pixels equal to it (the whole value) are left out of keyed copies.
void Plat_SetColorKey(PlatSurface* surface, uint32_t key);
uint32_t Plat_GetColorKey(const PlatSurface* surface);

// True when the rectangle is not empty, not inverted and wholly inside the surface.
bool Plat_IsRectInside(const PlatSurface* surface, const PlatRect& rect);

// Copies `from` of the source to `to` of the destination, leaving out the source's key colour when `keyed`.
// A destination of another size is filled by repeating or dropping source pixels (nearest pixel).
// Nothing is drawn, and false returned, when either rectangle is not inside its surface.
bool Plat_Blit(PlatSurface* dst, const PlatRect& to, const PlatSurface* src, const PlatRect& from,
               bool keyed);
// Fills the rectangle (null: the whole surface). Nothing, and false, when it is not inside the surface.
bool Plat_Fill(PlatSurface* dst, const PlatRect* rect, uint32_t pixel);

// --- Pictures -------------------------------------------------------------------------------------------
struct PlatBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // top row first, XRGB8888
};

// The largest picture decoded: its pixels, enlarged by the magnification it will be drawn at, in bytes.
constexpr uint64_t PLAT_BMP_MAX_BYTES = 256ull << 20;

// Decodes a BMP file held in memory: the 12-byte core header (1, 4, 8 and 24 bits, 3-byte palette
// entries) and info headers of 40 bytes and later, rows bottom-up or top-down, 1, 4 and 8 bits with a
// palette (8 and 4 bits also run-length encoded), 16 and 32 bits with bit fields, 24 bits. False for
// anything else, for any header value out of range, and, before anything is allocated, for a picture
// that at `magnification` would pass PLAT_BMP_MAX_BYTES; `out` is then left empty.
bool Plat_DecodeBmp(const uint8_t* data, size_t size, PlatBitmap* out, int32_t magnification = 1);
// Reads and decodes a BMP file; a picture too large is refused before the file is read whole.
bool Plat_LoadBmp(const std::string& path, PlatBitmap* out, int32_t magnification = 1);

// Draws the part `from` of the bitmap (cut to the bitmap) into the surface with its top-left corner at
// (x, y), every bitmap pixel a magnification x magnification square; whatever falls outside the surface
// is cut off.
void Plat_DrawBitmap(PlatSurface* dst, int32_t x, int32_t y, const PlatBitmap& bitmap, const PlatRect& from,
                     int32_t magnification);

// Saves pixels (or a whole surface) as an 8-bit RGB PNG file. False on failure.
bool Plat_SavePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                  int32_t pitchPixels);
bool Plat_SaveSurfacePng(const std::string& path, const PlatSurface* surface);

// --- Presenting and display modes -----------------------------------------------------------------------
struct PlatDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0; // storage bits: 32 for 8-bit red, green and blue in four bytes
    int32_t refreshRate = 0;  // Hz, 0 when unknown
    uint32_t format = 0;      // the back end's own format code, kept so a mode can be set again exactly
};

inline bool Plat_SameDisplayMode(const PlatDisplayMode& a, const PlatDisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.refreshRate == b.refreshRate && a.format == b.format;
}

// The modes of the display that shows the window, as the system lists them. False when none can be read.
bool Plat_ListDisplayModes(PlatWindow* window, std::vector<PlatDisplayMode>& out);
// The mode of that display now.
bool Plat_GetDisplayMode(PlatWindow* window, PlatDisplayMode* out);
// Full screen on the window's display, in `mode` (one of the listed modes), or, with null, at the
// display's own desktop mode. False when it cannot be had; the display is then as before.
bool Plat_EnterFullScreen(PlatWindow* window, const PlatDisplayMode* mode);
// Back to a window; the display returns to `restore` (the mode in force before full screen).
bool Plat_LeaveFullScreen(PlatWindow* window, const PlatDisplayMode& restore);
bool Plat_IsFullScreen(PlatWindow* window);

// Shows the surface in the window, unscaled, with its top-left corner at (x, y) of the client area; the
// rest of the client area is black. False when the window cannot be drawn to.
bool Plat_Present(PlatWindow* window, const PlatSurface* surface, int32_t x, int32_t y);
