/*
 * Sets up a window and screen for each drawing test and reads the result back from the shared
 * g_backBuffer. SetUp runs the base fixture first, then makes the window and the screen on it;
 * TearDown takes them apart in the opposite order and ends with the base fixture. The pixel
 * helpers need that screen, so they work only between the two. Pictures are written into the
 * test's own resource folder.
 */
#include "support/draw_env.h"

#include "app/main_window.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "support/bmp_builder.h"

namespace {

// Adds no behaviour of its own, so tests see only the platform's default handling.
intptr_t TestWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Plat_DefWindowProc(window, message, wParam, lParam);
}

} // namespace

void DrawingTest::SetUp() {
    HeadlessTest::SetUp();
    Plat_RegisterClass("DrawTest", TestWindowProc);
    g_hwnd = Plat_CreateWindow("DrawTest", "test", 320, 480);
    g_pixelGrid = 0;
    // These globals outlive a test, so they are put back to 320 here.
    g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = 320;
    Screen_Create(320, 480, 320, 240);
    Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
}

void DrawingTest::TearDown() {
    // Goes while the screen and window still exist; the null keeps the next test from meeting a
    // dangling pointer.
    delete g_draw;
    g_draw = nullptr;
    Surface_DeleteFont();
    Screen_Release();
    Plat_DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    g_pixelGrid = 0;
    HeadlessTest::TearDown();
}

void DrawingTest::WritePicture(const std::string& name, int32_t width, int32_t height,
                               const std::vector<uint32_t>& pixels) {
    folder->WriteResource("img/" + name + ".bmp", BuildBmp24(width, height, pixels));
}

void DrawingTest::WriteSolidPicture(const std::string& name, int32_t width, int32_t height, uint32_t color,
                                    uint32_t key) {
    std::vector<uint32_t> pixels((size_t)width * (size_t)height, color);
    // Index 0 is the top-left pixel, since rows run top first. Width and height must both be above
    // zero.
    pixels[0] = key;
    WritePicture(name, width, height, pixels);
}

uint32_t DrawingTest::Pixel(int32_t x, int32_t y) {
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurfaceRead(g_backBuffer.get(), &pitch);
    // The pitch counts pixels, not bytes: with a pitch of 320, (5, 2) is at index 645. The
    // coordinates must lie inside the buffer.
    return p[(size_t)y * (size_t)pitch + (size_t)x];
}

int32_t DrawingTest::BufferWidth() {
    return Plat_SurfaceWidth(g_backBuffer.get());
}
int32_t DrawingTest::BufferHeight() {
    return Plat_SurfaceHeight(g_backBuffer.get());
}

bool DrawingTest::BoundsOf(uint32_t value, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    bool any = false;
    for (int32_t y = 0; y < BufferHeight(); ++y) {
        for (int32_t x = 0; x < BufferWidth(); ++x) {
            if (Pixel(x, y) != value) {
                continue;
            }
            // The first match sets all four edges, so the caller's old values don't enter the
            // comparisons. Edges are inclusive: matches at (3, 5) and (7, 6) give 3, 5, 7, 6.
            // Without a match the outputs stay untouched.
            if (!any) {
                *left = *right = x;
                *top = *bottom = y;
                any = true;
            }
            *left = std::min(*left, x);
            *right = std::max(*right, x);
            *top = std::min(*top, y);
            *bottom = std::max(*bottom, y);
        }
    }
    return any;
}

int32_t DrawingTest::CountOf(uint32_t value) {
    int32_t n = 0;
    for (int32_t y = 0; y < BufferHeight(); ++y) {
        for (int32_t x = 0; x < BufferWidth(); ++x) {
            n += Pixel(x, y) == value;
        }
    }
    return n;
}

void DrawingTest::ClearBuffer(uint32_t value) {
    Plat_Fill(g_backBuffer.get(), nullptr, value);
}
