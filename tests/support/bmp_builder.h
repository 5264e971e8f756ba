// Builds BMP files in memory for tests: any bit depth, header size, row order and bit fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpLayout {
    int32_t width = 2;
    int32_t height = 2; // rows; stored negative when topDown
    bool topDown = false;
    uint16_t bits = 24;
    uint32_t infoSize = 40;        // 12: the core header, with 3-byte palette entries
    uint32_t compression = 0;      // 0 plain, 1 and 2 run-length (8 and 4 bits), 3 bit fields
    std::vector<uint32_t> masks;   // red, green, blue (bit fields)
    std::vector<uint32_t> palette; // XRGB entries for 1, 4 and 8 bits
    uint32_t colorsUsed = 0;
    std::vector<uint8_t> rle; // the pixel data of a run-length picture, as it stands
};

// `values` holds one value per pixel, top row first: a palette index for 1, 4 and 8 bits, the raw
// little-endian pixel word for 16 and 32 bits, XRGB for 24 bits. A run-length picture takes its pixel
// data from `layout.rle` instead.
std::vector<uint8_t> BuildBmp(const BmpLayout& layout, const std::vector<uint32_t>& values);

// A 24-bit picture from XRGB pixels, top row first.
std::vector<uint8_t> BuildBmp24(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

// A picture (XRGB pixels, top row first) as a run-length BMP of 8 or 4 bits with a palette of its own
// colours, written with runs, pixels as they stand and ends of lines as a paint program writes them.
// Empty when the picture has more colours than the depth holds.
std::vector<uint8_t> BuildRleBmp(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                                 uint16_t bits);
