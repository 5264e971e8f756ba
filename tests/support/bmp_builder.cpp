/*
 * Assembles BMP files as byte vectors. BuildBmp does the writing for the other builders: it works
 * out the offsets first, allocates the whole file zeroed, then fills in header, masks, palette and
 * pixels. BuildBmp24 sets only the size and relies on the layout's defaults, while BuildRleBmp
 * makes a palette and an encoded stream, which BuildBmp copies in unchanged.
 */
#include "support/bmp_builder.h"

#include <algorithm>
#include <map>

namespace {

// Little-endian, over bytes that must already exist in the vector.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + (size_t)i] = (uint8_t)(v >> (8 * i));
    }
}

} // namespace

std::vector<uint8_t> BuildBmp(const BmpLayout& s, const std::vector<uint32_t>& values) {
    const bool core = s.infoSize == 12;
    const bool rle = s.compression == 1 || s.compression == 2;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4
    // words, so 16 bytes with one of padding.
    const size_t stride = (((size_t)s.width * s.bits + 31) / 32) * 4;
    // After a 40-byte header the bit-field masks stand on their own at offset 54 and push the
    // palette back 12 bytes; a longer header holds them inside itself at that same offset.
    size_t extraMasks = (s.compression == 3 && s.infoSize == 40) ? 12 : 0;
    const size_t paletteAt = 14 + s.infoSize + extraMasks;
    const size_t entry = core ? 3 : 4;
    const size_t dataAt = paletteAt + s.palette.size() * entry;
    std::vector<uint8_t> b(dataAt + (rle ? s.rle.size() : stride * (size_t)s.height), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, (uint32_t)b.size());
    Put32(b, 10, (uint32_t)dataAt);
    Put32(b, 14, s.infoSize);
    if (core) {
        Put16(b, 18, (uint32_t)s.width);
        Put16(b, 20, (uint32_t)s.height);
        Put16(b, 22, 1);
        Put16(b, 24, s.bits);
    } else {
        Put32(b, 18, (uint32_t)s.width);
        Put32(b, 22, (uint32_t)(s.topDown ? -s.height : s.height));
        Put16(b, 26, 1);
        Put16(b, 28, s.bits);
        Put32(b, 30, s.compression);
        Put32(b, 46, s.colorsUsed);
        for (size_t i = 0; i < s.masks.size() && i < 3; ++i) {
            Put32(b, 54 + 4 * i, s.masks[i]);
        }
    }
    for (size_t i = 0; i < s.palette.size(); ++i) {
        const uint32_t c = s.palette[i];
        b[paletteAt + entry * i] = (uint8_t)c;
        b[paletteAt + entry * i + 1] = (uint8_t)(c >> 8);
        b[paletteAt + entry * i + 2] = (uint8_t)(c >> 16);
    }
    // Returns before values is read, so a run-length caller may pass it empty.
    if (rle) {
        std::copy(s.rle.begin(), s.rle.end(), b.begin() + (ptrdiff_t)dataAt);
        return b;
    }
    for (int32_t y = 0; y < s.height; ++y) {
        // Bottom-up files store the last row first: with height 3, y = 0 goes to file row 2.
        const int32_t fileRow = s.topDown ? y : s.height - 1 - y;
        uint8_t* row = b.data() + dataAt + stride * (size_t)fileRow;
        for (int32_t x = 0; x < s.width; ++x) {
            const uint32_t v = values[(size_t)y * (size_t)s.width + (size_t)x];
            switch (s.bits) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = (size_t)x * s.bits;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and
                // x = 1 by 0 in the same byte. The OR relies on the zeroed buffer and on v fitting
                // the depth.
                row[bit / 8] |= (uint8_t)(v << (8 - s.bits - bit % 8));
                break;
            }
            case 16:
                row[2 * x] = (uint8_t)v;
                row[2 * x + 1] = (uint8_t)(v >> 8);
                break;
            case 24:
                row[3 * x] = (uint8_t)v;
                row[3 * x + 1] = (uint8_t)(v >> 8);
                row[3 * x + 2] = (uint8_t)(v >> 16);
                break;
            default:
                for (int i = 0; i < 4; ++i) {
                    row[4 * x + i] = (uint8_t)(v >> (8 * i));
                }
                break;
            }
        }
    }
    return b;
}

std::vector<uint8_t> BuildBmp24(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    return BuildBmp(layout, pixels);
}

std::vector<uint8_t> BuildRleBmp(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                                 uint16_t bits) {
    BmpLayout layout;
    layout.width = width, layout.height = height, layout.bits = bits, layout.compression = bits == 8 ? 1 : 2;
    std::map<uint32_t, uint32_t> index;
    std::vector<uint32_t> indices;
    for (uint32_t p : pixels) {
        // emplace keeps the first entry of a colour, so colours A, B, A give indices 0, 1, 0 and a
        // palette of two.
        auto [it, added] = index.emplace(p, (uint32_t)layout.palette.size());
        if (added) {
            layout.palette.push_back(p);
        }
        indices.push_back(it->second);
    }
    if (layout.palette.size() > (1u << bits)) {
        return {};
    }
    layout.colorsUsed = (uint32_t)layout.palette.size();
    std::vector<uint8_t>& out = layout.rle;
    const uint32_t maxRun = bits == 8 ? 255 : 254; // an even count keeps both nibbles of a pair alike
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint32_t* row = indices.data() + (size_t)y * (size_t)width;
        int32_t x = 0;
        while (x < width) {
            int32_t run = 1;
            while (x + run < width && row[x + run] == row[x] && (uint32_t)run < maxRun) {
                ++run;
            }
            // After a zero byte, a count below 3 is an escape code (end of line, end of picture,
            // move), so pixels as they stand need at least three. With only one or two left in the
            // row, they go out as runs instead.
            if (run >= 3 || width - x < 3) {
                const uint32_t n = (uint32_t)std::min(run, width - x);
                out.push_back((uint8_t)n);
                out.push_back((uint8_t)(bits == 8 ? row[x] : row[x] << 4 | row[x]));
                x += (int32_t)n;
                continue;
            }
            // Pixels as they stand, up to the next run of three or more.
            int32_t n = 0;
            while (x + n < width && n < 255 &&
                   !(x + n + 2 < width && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])) {
                ++n;
            }
            // Raised to that minimum even if it cuts into a run: 1, 2, 2, 2 gives n = 1, so 1, 2,
            // 2 go out as they stand and the last 2 as a run of one.
            if (n < 3) {
                n = std::min(3, width - x);
            }
            out.push_back(0);
            out.push_back((uint8_t)n);
            size_t bytes = 0;
            // At 4 bits two pixels share a byte, the first in the high half: 1, 2, 3 become 0x12,
            // 0x30.
            for (int32_t i = 0; i < n; i += bits == 8 ? 1 : 2, ++bytes) {
                out.push_back(
                    (uint8_t)(bits == 8 ? row[x + i] : row[x + i] << 4 | (i + 1 < n ? row[x + i + 1] : 0)));
            }
            // Such a block must fill whole 16-bit words: three 8-bit pixels take a fourth, zero
            // byte.
            if (bytes & 1) {
                out.push_back(0);
            }
            x += n;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0); // end of line, or of the picture after the top row
    }
    return BuildBmp(layout, {});
}
