// Fixed-pitch text on the surfaces: ASCII from the project's 6 x 12 bitmap font, every other character
// from its cell of the font picture, drawn transparent in the text colour.
#include "engine/surface.h"

#include "engine/qv_draw.h"
#include "platform/common/plat_font.h"

#include <cstring>

static_assert(QVDRAW_FONT_CELL_H == PLAT_FONT_CELL_H, "a sheet cell is as high as a bitmap-font cell");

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

// The light pixels of a font-picture cell as rows of bits; false when the picture or the cell is missing.
// The picture is magnified, so every logical pixel is read at its top-left device pixel.
bool SheetCell(int32_t cell, uint8_t rows[QVDRAW_FONT_CELL_H]) {
    const Tex* tex = g_draw ? g_draw->GetTexture(g_draw->GetFontSlot()) : nullptr;
    const PlatSurface* sheet = tex ? Surface_SlotSurface(tex->GetSurface()) : nullptr;
    if (!sheet || cell < 0) {
        return false;
    }
    const int32_t m = g_surfaceMagnification;
    const int32_t left = cell % QVDRAW_FONT_COLUMNS * QVDRAW_FONT_CELL_W * m;
    const int32_t top = cell / QVDRAW_FONT_COLUMNS * QVDRAW_FONT_CELL_H * m;
    if ((left + QVDRAW_FONT_CELL_W * m) > Plat_SurfaceWidth(sheet) ||
        (top + QVDRAW_FONT_CELL_H * m) > Plat_SurfaceHeight(sheet)) {
        return false;
    }
    const uint32_t key = Plat_GetColorKey(sheet);
    int32_t pitch = 0;
    const uint32_t* pixels = Plat_LockSurfaceRead(sheet, &pitch);
    for (int32_t row = 0; row < QVDRAW_FONT_CELL_H; ++row) {
        const uint32_t* line = pixels + (size_t)(top + row * m) * (size_t)pitch + left;
        rows[row] = 0;
        for (int32_t col = 0; col < QVDRAW_FONT_CELL_W; ++col) {
            const uint32_t v = line[col * m];
            const uint32_t r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
            // The glyph's ink, not its shade.
            if (v != key && (r >= 0x80 || g >= 0x80 || b >= 0x80)) {
                rows[row] = (uint8_t)(rows[row] | 1u << col);
            }
        }
    }
    Plat_UnlockSurface(sheet);
    return true;
}

void TextOn(PlatSurface* surface, int32_t x, int32_t y, const char* text, uint32_t color) {
    if (!surface || !text) {
        return;
    }
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const uint32_t pixel = r << 16 | g << 8 | b;
    const int32_t m = g_surfaceMagnification;
    const int32_t scale = TextScale();
    const int32_t encoding = QvDraw::IsUtf8(text, (int32_t)std::strlen(text));
    const int32_t width = Plat_SurfaceWidth(surface), height = Plat_SurfaceHeight(surface);
    int32_t pitch = 0;
    uint32_t* pixels = Plat_LockSurface(surface, &pitch);
    int64_t penX = (int64_t)x * m, penY = (int64_t)y * m;
    const char* p = text;
    while (*p) {
        if (*p == '\n') {
            penX = (int64_t)x * m;
            penY += PLAT_FONT_CELL_H * scale;
            ++p;
            continue;
        }
        uint16_t code = 0;
        const int32_t n = encoding == 1 ? QvDraw::DecodeUtf8(p, &code) : QvDraw::DecodeSjis(p, &code);
        if (n == 0) {
            ++p; // a byte that starts no character
            continue;
        }
        p += n;
        const uint8_t* rows = nullptr;
        uint8_t sheetRows[QVDRAW_FONT_CELL_H];
        int32_t advance = PLAT_FONT_CELL_W;
        bool full = false;
        if (code >= PLAT_FONT_FIRST && code <= PLAT_FONT_LAST) {
            rows = PlatFont_Glyph((unsigned char)code);
        } else if (SheetCell(QvDraw::FontCell(code, encoding, &full), sheetRows)) {
            rows = sheetRows;
            advance = g_draw->GetAdvance(full) + 1;
        } else {
            continue; // a character without a glyph takes no room
        }
        PlatFont_DrawCell(pixels, pitch, width, height, penX, penY, rows, PLAT_FONT_CELL_H, pixel, scale);
        penX += (int64_t)advance * scale;
    }
    Plat_UnlockSurface(surface);
}

} // namespace

void Surface_TextOut(int32_t x, int32_t y, const char* text, uint32_t color, int32_t slot) {
    TextOn(Surface_SlotSurface(slot), x, y, text, color);
}

void Surface_TextOutScreen(int32_t x, int32_t y, const char* text, uint32_t color) {
    TextOn(g_backBuffer.get(), x, y, text, color);
}
