// The surface module: the back buffer, 64 picture slots, magnification, full screen, and the pictures,
// copies, fills, text and presenting drawn on them. Positions and sizes are logical pixels; the module
// multiplies them by the magnification itself.
#pragma once

#include "platform/plat_surface.h"
#include "platform/plat_window.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int SURFACE_SLOT_COUNT = 64;

enum : uint32_t {
    SURFACE_FLAG_FROM_FILE = 1,
    SURFACE_FLAG_SYSTEM_MEMORY = 2,
};

struct SurfaceSlot {
    uint32_t flags = 0;
    std::string name;              // the picture's name, without folder and extension; empty when none
    std::string folder;            // its folder below the resource folder
    PlatSurfacePtr surface;        // null: the slot is free
    int16_t width = 0, height = 0; // logical size
    int16_t bitmapWidth = 0, bitmapHeight = 0; // the picture last drawn into it
};

struct SurfaceView {
    PlatRect rect; // logical pixels
    int32_t offsetX = 0, offsetY = 0;
};

// Module state.
extern bool g_surfaceReady; // between Surface_Init and Surface_Shutdown
extern PlatWindow* g_surfaceWindow;
extern PlatSurfacePtr g_backBuffer;
extern int32_t g_screenSize[2];
extern int8_t g_surfaceMagnification;
extern int8_t g_prevMagnification;
extern int32_t g_windowOffset[2];
extern int32_t g_surfaceFullScreen;
extern int32_t g_rowShuffle;
extern PlatDisplayMode g_returnDisplayMode;
extern SurfaceView g_viewRect;
extern int32_t g_surfaceMemory;
extern std::array<SurfaceSlot, SURFACE_SLOT_COUNT> g_surfaceSlots;

// --- Module, screen and slots ---------------------------------------------------------------------------
bool Surface_Init(PlatWindow* window, int32_t fullScreen, int32_t rowShuffle);
bool Surface_SetCooperative(int32_t fullScreen);
bool Surface_CreateScreen(int32_t width, int32_t height, int32_t magnification);
void Surface_ReleaseScreen();
// placeWindow false: the window is left where and as it is (its owner sizes and places it next).
void Surface_Resize(int32_t width, int32_t height, bool placeWindow = true);
void Surface_SetMagnification(int32_t magnification);
bool Surface_EnterFullScreen(PlatWindow* window);
void Surface_LeaveFullScreen(PlatWindow* window);
void Surface_CenterWindow();
void Surface_SetWindowOffset(int32_t x, int32_t y);
void Surface_SetView(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t offsetX,
                     int32_t offsetY);
bool Surface_CreateOffscreen(PlatSurfacePtr* out, int32_t width, int32_t height, bool systemMemory);
bool Surface_MakeSlot(int32_t width, int32_t height, int32_t slot, bool systemMemory);
void Surface_ReleaseSlot(int32_t slot);
void Surface_ReleaseAll();
int32_t Surface_RestoreLost();
void Surface_ScaleRect(PlatRect* rect);
int32_t Surface_ColorToPixel(uint32_t color);
int32_t Surface_ReadPixel(int32_t slot, int32_t x);
int32_t Surface_GetMemoryUse();
void Surface_Shutdown();
// The slot's surface when the number is below 64 and the slot holds one, else null.
PlatSurface* Surface_SlotSurface(int32_t slot);

// --- Pictures, copies, fills, text, presenting ----------------------------------------------------------
int32_t Surface_LoadBmp(int32_t slot, const char* folder, const char* name);
int32_t Surface_CreateFromBmp(const char* folder, const char* name, int32_t slot);
bool Surface_ReloadBmp(const char* folder, const char* name, int32_t slot);
void Surface_DrawBmp(PlatSurface* surface, const PlatBitmap& bitmap, int32_t width, int32_t height);
bool Surface_LoadWideBmp(int32_t slot, const char* folder, const char* name, int32_t factor);
void Surface_Blit(int32_t x, int32_t y, const PlatRect& src, int32_t slot);
void Surface_BlitClipped(const PlatRect& clip, float x, float y, const PlatRect& src, int32_t slot);
// The same without the colour key: every pixel of the source is copied.
void Surface_BlitClippedOpaque(const PlatRect& clip, float x, float y, const PlatRect& src, int32_t slot);
void Surface_BlitView(float x, float y, const PlatRect& src, int32_t slot);
void Surface_CopySlot(int32_t x, int32_t y, const PlatRect& src, int32_t dstSlot, int32_t srcSlot);
void Surface_CaptureScreen(int32_t slot);
void Surface_FillScreen(uint8_t red, uint8_t green, uint8_t blue);
void Surface_FillRect(const PlatRect& rect, uint32_t pixel);
void Surface_FillRectClipped(const PlatRect& clip, const PlatRect& rect, uint32_t pixel);
void Surface_FillRectView(const PlatRect& rect, uint32_t pixel);
// rect null: the whole slot.
void Surface_FillSlot(const PlatRect* rect, uint32_t pixel, int32_t slot);
void Surface_FrameRect(const PlatRect& clip, const PlatRect& rect, uint32_t pixel);
bool Surface_Present();

struct SurfaceFont {
    std::string face;
    int8_t width = 0;
    int32_t height = 0;
};
extern SurfaceFont* g_font;

SurfaceFont* Surface_CreateFont(const char* face, int8_t width, int32_t height);
void Surface_DeleteFont();
void Surface_TextOut(int32_t x, int32_t y, const char* text, uint32_t color, int32_t slot);
void Surface_TextOutScreen(int32_t x, int32_t y, const char* text, uint32_t color);
bool Surface_GetBmpSize(int32_t* width, int32_t* height, int32_t slot);
// Saves the back buffer as a PNG file.
bool Surface_SaveScreenPng(const char* path);

// --- Row shuffle of the picture loader ------------------------------------------------------------------
struct RowShuffle {
    int32_t count = 0;
    int32_t* rows = nullptr;
    int32_t state[2] = {0, 0};
};

bool RowShuffle_Build(RowShuffle* shuffle, int32_t count, uint16_t seed0, uint16_t seed1);
uint16_t RowShuffle_Next(RowShuffle* shuffle);
void RowShuffle_Free(RowShuffle* shuffle);
