// Fixed-pitch text on the surfaces: the project's 6 x 12 bitmap font, drawn transparent.
#include "engine/surface.h"

SurfaceFont* g_font = nullptr;

SurfaceFont* Surface_CreateFont(const char* face, int8_t width, int32_t height) {
    Surface_DeleteFont();
    g_font = new SurfaceFont{face ? face : "", width, height};
    return g_font;
}

void Surface_DeleteFont() {
    delete g_font;
    g_font = nullptr;
}
