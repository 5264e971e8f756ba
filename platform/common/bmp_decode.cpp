// BMP decoder: every header value is checked against the bytes the file really holds.
#include "platform/plat_surface.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <new>

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;
constexpr size_t MAX_BMP_FILE = 256u << 20;
// The file header, the header size and the core header's four fields: enough to know the picture's size.
constexpr size_t SIZE_PROBE_BYTES = FILE_HEADER_SIZE + CORE_HEADER_SIZE;

uint16_t U16(const uint8_t* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
    // For the mask 0x07E0 the shift is 5 and max is 63. An empty mask leaves max at 0, and Get
    // then answers 0 instead of dividing by it.
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    uint32_t Get(uint32_t value) const {
        if (!max) {
            return 0;
        }
        // Scales 0 to max onto 0 to 255, truncated: 16 of 31 gives 4080 / 31 = 131. The product is
        // formed in 64 bits because a wide mask times 255 would not fit in 32.
        return (uint32_t)((uint64_t)((value & mask) >> shift) * 255u / max);
    }
};

// Filled by ReadHeader, and usable when that returned true. Offsets count from the start of the
// file; the masks matter for 16 and 32 bits and the palette fields for 1 to 8, so paletteCount
// stays 0 for the deeper formats.
struct Header {
    int32_t width = 0;
    int32_t height = 0; // rows, always positive
    bool topDown = false;
    uint16_t bits = 0;
    uint32_t compression = 0;
    uint32_t masks[3] = {0, 0, 0};
    size_t paletteOffset = 0;
    size_t paletteEntrySize = 4;
    uint32_t paletteCount = 0;
    size_t dataOffset = 0;
    size_t stride = 0;
};

// Every size accepted here holds at least the 40 bytes whose fields ReadHeader reads, and none is
// large enough to overflow the offsets added to it.
bool IsInfoHeaderSize(uint32_t infoSize) {
    return infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
}

// The picture's width and height (height negative for top-down rows) from the first bytes of a file.
bool ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    // The last byte read here is number 25, the end of a 4-byte height at offset 22, so 26 bytes
    // are enough.
    if (size < SIZE_PROBE_BYTES || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const uint32_t infoSize = U32(data + 14);
    const uint8_t* info = data + FILE_HEADER_SIZE;
    if (infoSize == CORE_HEADER_SIZE) {
        *width = U16(info + 4);
        *height = U16(info + 6);
        return true;
    }
    if (!IsInfoHeaderSize(infoSize)) {
        return false;
    }
    *width = (int32_t)U32(info + 4);
    *height = (int32_t)U32(info + 8);
    return true;
}

// Whether the picture, enlarged by the magnification, stays within the decoder's limit.
bool Fits(int32_t width, int32_t height, int32_t magnification) {
    if (width < 1 || height == 0 || magnification < 1) {
        return false;
    }
    const uint64_t m = (uint64_t)magnification;
    const uint64_t rows = (uint64_t)(height < 0 ? -(int64_t)height : height);
    // The magnification counts in both directions, with 4 bytes a pixel: 320 x 240 doubled is 640
    // x 480 x 4 = 1228800 bytes.
    return (uint64_t)width * m * rows * m * 4 <= PLAT_BMP_MAX_BYTES;
}

bool ReadHeader(const uint8_t* data, size_t size, int32_t magnification, Header& h) {
    int32_t width = 0;
    int32_t height = 0;
    if (!ReadSize(data, size, &width, &height)) {
        return false;
    }
    const uint32_t dataOffset = U32(data + 10);
    const uint32_t infoSize = U32(data + 14);
    // Has to pass before the fields below are read: ReadSize vouched for the first 26 bytes, but
    // the longer info headers reach further.
    if (FILE_HEADER_SIZE + infoSize > size) {
        return false;
    }
    const uint8_t* info = data + FILE_HEADER_SIZE;
    const bool core = infoSize == CORE_HEADER_SIZE;
    const uint16_t planes = U16(info + (core ? 8 : 12));
    h.bits = U16(info + (core ? 10 : 14));
    h.compression = core ? BI_RGB : U32(info + 16);
    const uint32_t colorsUsed = core ? 0 : U32(info + 32);
    if (planes != 1 || width < 1 || width > PLAT_SURFACE_MAX_SIZE || height == 0 ||
        height < -PLAT_SURFACE_MAX_SIZE || height > PLAT_SURFACE_MAX_SIZE ||
        !Fits(width, height, magnification)) {
        return false;
    }
    h.width = width;
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.paletteEntrySize = core ? 3 : 4;

    size_t afterInfo = FILE_HEADER_SIZE + infoSize;
    switch (h.bits) {
    case 1:
    case 4:
    case 8: {
        // Run-length data only for its own depth, and only bottom-up.
        const bool rle =
            (h.compression == BI_RLE8 && h.bits == 8) || (h.compression == BI_RLE4 && h.bits == 4);
        if ((h.compression != BI_RGB && !rle) || (rle && h.topDown)) {
            return false;
        }
        if (colorsUsed > (1u << h.bits)) {
            return false;
        }
        // 0 colours used means the full table, 16 entries at 4 bits. The bound above keeps larger
        // counts from the file out of the palette's allocation, and the test below keeps its
        // reading loop inside the data.
        h.paletteCount = colorsUsed ? colorsUsed : (1u << h.bits);
        h.paletteOffset = afterInfo;
        if (h.paletteOffset + (size_t)h.paletteCount * h.paletteEntrySize > size) {
            return false;
        }
        break;
    }
    case 24:
        if (h.compression != BI_RGB) {
            return false;
        }
        break;
    case 16:
    case 32:
        if (core) {
            return false;
        }
        if (h.compression == BI_RGB) {
            if (h.bits == 16) {
                h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
            } else {
                h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
            }
        } else if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
            // The masks sit in the later headers, or right after the 40-byte one.
            size_t at = FILE_HEADER_SIZE + 40;
            if (at + 12 > size) {
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                h.masks[i] = U32(data + at + 4 * i);
            }
            // Behind a 40-byte header the masks take extra room, so pixels start at 66 at the
            // earliest, or at 70 with a fourth mask, which is skipped unread. Longer headers
            // already contain them.
            if (infoSize == 40) {
                afterInfo += h.compression == BI_ALPHABITFIELDS ? 16 : 12;
            }
            if (h.bits == 16 && ((h.masks[0] | h.masks[1] | h.masks[2]) & 0xFFFF0000u)) {
                return false;
            }
        } else {
            return false;
        }
        break;
    default:
        return false;
    }
    // Guarantees that size - dataOffset cannot wrap, on which the length test below and DecodeRle
    // both rely.
    if (afterInfo > size || dataOffset < afterInfo || dataOffset > size) {
        return false;
    }
    h.dataOffset = dataOffset;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // = 4 words make 16 bytes.
    h.stride = (((size_t)h.width * h.bits + 31) / 32) * 4;
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        return true; // run-length data is as long as it is; what it leaves out takes index 0
    }
    // DecodeRows reads without further length checks, so the whole picture has to be present here.
    const uint64_t needed = (uint64_t)h.stride * (uint64_t)h.height;
    return needed <= (uint64_t)(size - h.dataOffset);
}

uint32_t Xrgb(uint32_t r, uint32_t g, uint32_t b) {
    return r << 16 | g << 8 | b;
}

void DecodeRows(const uint8_t* data, const Header& h, const std::vector<uint32_t>& palette,
                std::vector<uint32_t>& pixels) {
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    for (int32_t row = 0; row < h.height; ++row) {
        const uint8_t* s = data + h.dataOffset + (size_t)row * h.stride;
        // Bottom-up files begin with the lowest row: at height 4, row 0 goes to y = 3.
        const int32_t y = h.topDown ? row : h.height - 1 - row;
        uint32_t* d = pixels.data() + (size_t)y * (size_t)h.width;
        for (int32_t x = 0; x < h.width; ++x) {
            uint32_t value;
            switch (h.bits) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = (size_t)x * h.bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 gives bit 4 and a
                // shift of 0, the low half of byte 0. An index beyond a short palette becomes
                // black.
                const uint32_t index = (s[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                value = index < palette.size() ? palette[index] : 0;
                break;
            }
            case 16: {
                const uint32_t v = U16(s + 2 * (size_t)x);
                value = Xrgb(red.Get(v), green.Get(v), blue.Get(v));
                break;
            }
            case 24: {
                const uint8_t* q = s + 3 * (size_t)x;
                value = Xrgb(q[2], q[1], q[0]);
                break;
            }
            default: {
                const uint32_t v = U32(s + 4 * (size_t)x);
                value = Xrgb(red.Get(v), green.Get(v), blue.Get(v));
                break;
            }
            }
            d[x] = value;
        }
    }
}

// Run-length data, bottom row first. Every run and move stays inside the picture: pixels past a row's
// end are dropped, a move past the top ends the picture, and whatever no command reaches keeps the
// colour of palette index 0.
void DecodeRle(const uint8_t* data, size_t size, const Header& h, const std::vector<uint32_t>& palette,
               std::vector<uint32_t>& pixels) {
    const bool four = h.compression == BI_RLE4;
    int32_t x = 0;
    int32_t y = 0; // counted from the bottom row
    auto put = [&](uint32_t index) {
        // Guards the column; the row needs no test, as y changes between pixel commands and the
        // loop head checks it before the next one.
        if (x < h.width) {
            pixels[(size_t)(h.height - 1 - y) * (size_t)h.width + (size_t)x] =
                index < palette.size() ? palette[index] : 0;
            ++x;
        }
    };
    size_t p = h.dataOffset;
    // p never passes size, because each step below is tested or clamped, so the subtraction cannot
    // wrap. Fewer than 2 bytes left end the picture without an error.
    while (y < h.height && size - p >= 2) {
        const uint8_t count = data[p];
        const uint8_t value = data[p + 1];
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < h.width; ++i) {
                // At 4 bits the two halves of the value alternate, high half first: count 5 with
                // 0x12 gives 1, 2, 1, 2, 1.
                put(four ? (i & 1 ? value & 15u : value >> 4) : value);
            }
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (size - p < 2) {
                break;
            }
            x = std::min(x + data[p], h.width);
            // y may go past the top here; the loop head then ends the decoding before a pixel is
            // written.
            y += data[p + 1];
            p += 2;
        } else { // `value` pixels as they stand, padded to a whole number of 16-bit words
            // 5 pixels at 4 bits take 3 bytes and, with the padding, 4.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            // Data cut short yields the pixels that are there; p then moves to the end of the data
            // and the loop stops.
            const size_t available = std::min(bytes, size - p);
            for (int i = 0; i < value; ++i) {
                const size_t at = four ? (size_t)i / 2 : (size_t)i;
                if (at >= available) {
                    break;
                }
                put(four ? (i & 1 ? data[p + at] & 15u : data[p + at] >> 4) : data[p + at]);
            }
            p += std::min(bytes + (bytes & 1), size - p);
        }
    }
}

} // namespace

// The output is cleared first and filled last, so a failure leaves an empty bitmap. The
// magnification serves the size limit alone; the pixels come out at the file's own size.
bool Plat_DecodeBmp(const uint8_t* data, size_t size, PlatBitmap* out, int32_t magnification) {
    if (!out) {
        return false;
    }
    *out = PlatBitmap();
    Header h;
    if (!data || !ReadHeader(data, size, magnification, h)) {
        return false;
    }
    std::vector<uint32_t> palette(h.paletteCount);
    for (uint32_t i = 0; i < h.paletteCount; ++i) {
        const uint8_t* q = data + h.paletteOffset + h.paletteEntrySize * (size_t)i;
        palette[i] = Xrgb(q[2], q[1], q[0]);
    }
    std::vector<uint32_t> pixels;
    try {
        // Palette entry 0 is the background for run-length pictures, whose commands may skip
        // pixels; DecodeRows overwrites every pixel.
        pixels.assign((size_t)h.width * (size_t)h.height, palette.empty() ? 0u : palette[0]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        DecodeRle(data, size, h, palette, pixels);
    } else {
        DecodeRows(data, h, palette, pixels);
    }
    out->width = h.width;
    out->height = h.height;
    out->pixels = std::move(pixels);
    return true;
}

bool Plat_LoadBmp(const std::string& path, PlatBitmap* out, int32_t magnification) {
    if (!out) {
        return false;
    }
    *out = PlatBitmap();
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        return false;
    }
    // A picture too large for the limit is refused before the file is read whole.
    uint8_t probe[SIZE_PROBE_BYTES];
    int32_t width = 0;
    int32_t height = 0;
    // ok gathers the results: once it is false, the remaining reads and seeks are skipped, yet the
    // file is still closed below.
    bool ok = std::fread(probe, 1, sizeof probe, fp) == sizeof probe &&
              ReadSize(probe, sizeof probe, &width, &height) && Fits(width, height, magnification);
    std::vector<uint8_t> bytes;
    ok = ok && std::fseek(fp, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(fp) : -1;
    ok = ok && size > 0 && (size_t)size <= MAX_BMP_FILE && std::fseek(fp, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize((size_t)size);
        ok = std::fread(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    }
    std::fclose(fp);
    return ok && Plat_DecodeBmp(bytes.data(), bytes.size(), out, magnification);
}
