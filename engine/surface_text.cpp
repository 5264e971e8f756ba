// Fixed-pitch text on the surfaces: the project's 6 x 12 bitmap font, drawn transparent.
#include "engine/surface.h"

#include "platform/common/plat_font.h"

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

namespace {

// The project's bitmap font is 6 x 12; a font made taller draws each of its pixels larger.
int32_t TextScale() {
    const int32_t scale = g_font ? g_font->height / PLAT_FONT_CELL_H : 1;
    return scale < 1 ? 1 : scale;
}

void TextOn(PlatSurface* surface, int32_t x, int32_t y, const char* text, uint32_t color) {
    if (!surface || !text) {
        return;
    }
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const int32_t m = g_surfaceMagnification;
    int32_t pitch = 0;
    uint32_t* pixels = Plat_LockSurface(surface, &pitch);
    PlatFont_DrawText(pixels, pitch, Plat_SurfaceWidth(surface), Plat_SurfaceHeight(surface), x * m, y * m,
                      text, r << 16 | g << 8 | b, TextScale());
    Plat_UnlockSurface(surface);
}

} // namespace

void Surface_TextOut(int32_t x, int32_t y, const char* text, uint32_t color, int32_t slot) {
    TextOn(Surface_SlotSurface(slot), x, y, text, color);
}

void Surface_TextOutScreen(int32_t x, int32_t y, const char* text, uint32_t color) {
    TextOn(g_backBuffer.get(), x, y, text, color);
}
