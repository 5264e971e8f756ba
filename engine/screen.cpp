#include "engine/screen.h"

#include "app/main_window.h"
#include "engine/surface.h"

int32_t g_screenDims[4] = {320, 480, 320, 240};

bool Screen_Create(int32_t screenWidth, int32_t screenHeight, int32_t viewWidth, int32_t viewHeight) {
    const bool ready = Surface_Init(g_hwnd, 0, 0);
    const bool made = Surface_CreateScreen(screenWidth, screenHeight, 1);
    g_screenDims[0] = screenWidth;
    g_screenDims[1] = screenHeight;
    g_screenDims[2] = viewWidth;
    g_screenDims[3] = viewHeight;
    return ready && made;
}

void Screen_Release() {
    Surface_Shutdown();
}

bool Screen_SetFullScreen(uint8_t fullScreen) {
    return Surface_SetCooperative(fullScreen);
}

void Screen_Clear(float red, float green, float blue) {
    // Scales 0.0 to 1.0 up to 0 to 255 and cuts the fraction: 0.5 gives 127.
    Surface_FillScreen((uint8_t)(int32_t)(red * 255.0f), (uint8_t)(int32_t)(green * 255.0f),
                       (uint8_t)(int32_t)(blue * 255.0f));
}

bool Screen_Flip() {
    return Surface_Present();
}

void Screen_SetOrientation(uint8_t turned, bool placeWindow) {
    if (turned) {
        Surface_Resize(g_screenDims[1], g_screenDims[0], placeWindow);
    } else {
        Surface_Resize(g_screenDims[0], g_screenDims[1], placeWindow);
    }
}

void Screen_SetViewMode(int32_t mode) {
    const int32_t w = g_screenDims[0];
    const int32_t h = g_screenDims[1];
    const int32_t vw = g_screenDims[2];
    const int32_t vh = g_screenDims[3];
    switch (mode) {
    case SCREEN_VIEW_TURNED_GAME: {
        // Centres the view across the turned buffer: height 480 and view width 320 give 80, so the
        // view spans 80 to 400.
        const int32_t ox = (h - vw) / 2;
        Surface_SetView(ox, 0, ox + vw, vh, ox, 0);
        break;
    }
    case SCREEN_VIEW_UPRIGHT_GAME:
        Surface_SetView(0, 0, vw, vh, 0, 0);
        break;
    case SCREEN_VIEW_TURNED_PAD:
        Surface_SetView(0, 0, h, w, 0, 0);
        break;
    case SCREEN_VIEW_UPRIGHT_PAD:
        Surface_SetView(0, 0, w, h, 0, 0);
        break;
    // An unknown mode leaves the current view in place.
    default:
        break;
    }
}

void Screen_ApplyMagnification(int32_t magnification) {
    Surface_SetMagnification(magnification);
    // Read back after the call, so the window matches the magnification actually stored.
    const int32_t m = g_surfaceMagnification;
    Plat_SetWindowPos(g_surfaceWindow, 0, 0, g_screenSize[0] * m, g_screenSize[1] * m, PLAT_SWP_SHOWWINDOW);
}
