// A small fixed-width ASCII font for menus and debug text: 6 x 12 pixel cells for the characters 0x20 to
// 0x7E.
#pragma once

#include <cstdint>

constexpr int PLAT_FONT_CELL_W = 6;
constexpr int PLAT_FONT_CELL_H = 12;
constexpr int PLAT_FONT_FIRST = 0x20;
constexpr int PLAT_FONT_LAST = 0x7E;

// The twelve rows of a character's cell, top first; bit c of a row is the pixel in column c (0 the left one).
// Characters outside the set give the cell of '?'.
const uint8_t* PlatFont_Glyph(unsigned char ch);

// Draws the text in an XRGB8888 buffer with the top-left of its first cell at (x, y), each font pixel a
// magnification x magnification square of `pixel`; the background is left as it is. Everything outside the
// buffer is clipped. A '\n' starts a new line below the first one.
void PlatFont_DrawText(uint32_t* pixels, int pitchPixels, int width, int height, int x, int y,
                       const char* text, uint32_t pixel, int magnification);

// Draws one cell of up to eight columns: `rowCount` rows, top first, bit c of a row the pixel in column c,
// each set pixel a magnification x magnification square of `pixel` with the cell's top-left at (x, y).
// Everything outside the buffer is clipped.
void PlatFont_DrawCell(uint32_t* pixels, int pitchPixels, int width, int height, int64_t x, int64_t y,
                       const uint8_t* rows, int rowCount, uint32_t pixel, int magnification);

// Width in pixels of the text's longest line.
int PlatFont_TextWidth(const char* text, int magnification);
