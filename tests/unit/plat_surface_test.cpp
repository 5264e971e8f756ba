// Software surfaces, the BMP decoder and PNG capture.
#include "platform/plat_surface.h"
#include "support/bmp_builder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

// Reads one pixel through a lock. The pitch counts pixels, not bytes, since it indexes 32-bit
// values directly.
uint32_t PixelAt(PlatSurface* s, int x, int y) {
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurface(s, &pitch);
    return p[(size_t)y * (size_t)pitch + (size_t)x];
}

// One picture to decode: BuildBmp makes the file bytes from the layout and the values, which are
// palette indexes at 1, 4 and 8 bits and raw pixel values at the higher depths.
struct DecodeCase {
    const char* what;
    BmpLayout layout;
    std::vector<uint32_t> values;
    std::vector<uint32_t> expected; // XRGB, top row first
};

std::vector<DecodeCase> DecodeCases() {
    std::vector<DecodeCase> cases;
    const std::vector<uint32_t> pal{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    {
        // The file stores the bottom row first, yet the result equals the values given, so the
        // decoder has to turn the row order round.
        DecodeCase c{"24 bits bottom-up", {}, {0x112233, 0x445566, 0x778899, 0xAABBCC}, {}};
        c.layout.width = 2, c.layout.height = 2;
        c.expected = c.values;
        cases.push_back(c);
    }
    {
        // Three pixels take 9 bytes and a row is padded to 12; without skipping the padding the
        // second row would start 3 bytes early.
        DecodeCase c{"24 bits top-down, odd width (row padding)", {}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
        c.layout.width = 3, c.layout.height = 2, c.layout.topDown = true;
        cases.push_back(c);
    }
    {
        // Nine pixels spill one bit into a second byte, which catches a decoder that stops at
        // whole bytes.
        DecodeCase c{"1 bit palette", {}, {0, 1, 1, 0, 1, 0, 0, 1, 1}, {}};
        c.layout.width = 9, c.layout.height = 1, c.layout.bits = 1, c.layout.palette = {0x101010, 0xF0F0F0};
        for (uint32_t v : c.values) {
            c.expected.push_back(c.layout.palette[v]);
        }
        cases.push_back(c);
    }
    {
        // An odd width leaves the last byte half used, and the palette holds 4 of the 16 colours
        // that the depth allows.
        DecodeCase c{"4 bit palette, short palette via colours used", {}, {0, 1, 2, 3, 3}, {}};
        c.layout.width = 5, c.layout.height = 1, c.layout.bits = 4, c.layout.palette = pal,
        c.layout.colorsUsed = 4;
        for (uint32_t v : c.values) {
            c.expected.push_back(pal[v]);
        }
        cases.push_back(c);
    }
    {
        DecodeCase c{"8 bit palette, index beyond the palette is black", {}, {3, 2, 9, 0}, {}};
        c.layout.width = 2, c.layout.height = 2, c.layout.bits = 8, c.layout.palette = pal,
        c.layout.colorsUsed = 4;
        // Written out by hand because index 9 has no palette entry; it must come out as 0.
        c.expected = {pal[3], pal[2], 0, pal[0]};
        cases.push_back(c);
    }
    {
        // Five bits stretch to the full eight, so 0x1F in a channel becomes 0xFF and not 0xF8.
        DecodeCase c{"16 bits default 5-5-5", {}, {0x7C00, 0x03E0, 0x001F, 0x7FFF}, {}};
        c.layout.width = 4, c.layout.height = 1, c.layout.bits = 16;
        c.expected = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        cases.push_back(c);
    }
    {
        // Compression 3 means that the masks say where each channel sits. Green has six bits here,
        // and all of them set must still give 0xFF.
        DecodeCase c{"16 bits 5-6-5 bit fields", {}, {0xF800, 0x07E0, 0x001F, 0x0000}, {}};
        c.layout.width = 4, c.layout.height = 1, c.layout.bits = 16, c.layout.compression = 3;
        c.layout.masks = {0xF800, 0x07E0, 0x001F};
        c.expected = {0xFF0000, 0x00FF00, 0x0000FF, 0};
        cases.push_back(c);
    }
    {
        // The top byte is no part of the colour: 0xAA112233 decodes to 0x112233.
        DecodeCase c{"32 bits plain", {}, {0xAA112233, 0x00445566}, {0x112233, 0x445566}};
        c.layout.width = 2, c.layout.height = 1, c.layout.bits = 32;
        cases.push_back(c);
    }
    {
        // The masks put red in the lowest byte, so 0x000000FF must come out as 0xFF0000. A decoder
        // that ignored them would return blue.
        DecodeCase c{
            "32 bits bit fields in a later header", {}, {0x000000FF, 0x0000FF00}, {0xFF0000, 0x00FF00}};
        c.layout.width = 2, c.layout.height = 1, c.layout.bits = 32, c.layout.compression = 3,
        c.layout.infoSize = 124;
        c.layout.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
        cases.push_back(c);
    }
    return cases;
}

TEST(PlatBmp, DecodesEveryFormat) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = BuildBmp(c.layout, c.values);
        PlatBitmap bmp;
        ASSERT_TRUE(Plat_DecodeBmp(file.data(), file.size(), &bmp));
        EXPECT_EQ(bmp.width, c.layout.width);
        EXPECT_EQ(bmp.height, c.layout.height);
        EXPECT_EQ(bmp.pixels, c.expected);
    }
}

TEST(PlatBmp, RefusesBadHeaders) {
    // The patched cases below start from this file, which is decoded once first, so that each
    // refusal comes from the changed bytes alone.
    const std::vector<uint8_t> good = BuildBmp24(2, 2, {1, 2, 3, 4});
    PlatBitmap probe;
    ASSERT_TRUE(Plat_DecodeBmp(good.data(), good.size(), &probe));
    // Overwrites four bytes in little-endian order, as BMP fields are stored.
    auto with32 = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) {
            b[at + (size_t)i] = (uint8_t)(v >> (8 * i));
        }
        return b;
    };
    auto with16 = [&](size_t at, uint16_t v) {
        std::vector<uint8_t> b = good;
        b[at] = (uint8_t)v;
        b[at + 1] = (uint8_t)(v >> 8);
        return b;
    };
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The offsets follow the BMP headers: 10 is the pixel data offset, 14 the header size, 18 the
    // width, 22 the height, 26 the planes, 28 the bit depth and 30 the compression. A negative
    // height is legal and means top-down, so -32768 is refused for its size. A height of 3 needs
    // 24 bytes of pixels where two padded rows give 16.
    std::vector<Bad> bad = {
        {"wrong magic", with16(0, 0x4142)},
        {"core header", with32(14, 12)},
        {"width 0", with32(18, 0)},
        {"width 32768", with32(18, 32768)},
        {"negative width", with32(18, (uint32_t)-2)},
        {"height 0", with32(22, 0)},
        {"height -32768", with32(22, (uint32_t)-32768)},
        {"two planes", with16(26, 2)},
        {"bit depth 2", with16(28, 2)},
        {"run-length compression", with32(30, 1)},
        {"pixel data offset past the end", with32(10, 0xFFFFFFF0u)},
        {"pixel data offset inside the header", with32(10, 20)},
        {"more rows than bytes", with32(22, 3)},
        {"huge width overflowing the row size", with32(18, 32767)},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
    };
    BmpLayout pal;
    // Eight bits can address 256 colours, so a count of 300 is refused.
    pal.bits = 8, pal.palette = {0, 1}, pal.colorsUsed = 300;
    bad.push_back({"palette larger than the depth allows", BuildBmp(pal, {0, 0, 0, 0})});
    BmpLayout fields;
    // The red mask lies wholly above bit 15, where a 16-bit pixel has nothing to read.
    fields.bits = 16, fields.compression = 3, fields.masks = {0x1F0000, 0xFF, 0xFF00};
    bad.push_back({"16-bit mask above 16 bits", BuildBmp(fields, {0, 0, 0, 0})});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        PlatBitmap bmp;
        // A leftover width, to show that a failed decode resets the bitmap instead of leaving old
        // contents.
        bmp.width = 9;
        EXPECT_FALSE(Plat_DecodeBmp(b.bytes.data(), b.bytes.size(), &bmp));
        EXPECT_EQ(bmp.width, 0);
        EXPECT_TRUE(bmp.pixels.empty());
    }
}

TEST(PlatSurface, CopiesAndFillsRefuseRectanglesNotWhollyInside) {
    PlatSurfacePtr dst(Plat_CreateSurface(8, 8));
    PlatSurfacePtr src(Plat_CreateSurface(4, 4));
    ASSERT_TRUE(dst && src);
    // Filled with a colour other than 0, so that a stray copied pixel would show in the cleared
    // destination.
    Plat_Fill(src.get(), nullptr, 0x123456);
    const PlatRect whole{0, 0, 4, 4};
    struct Case {
        const char* what;
        PlatRect to;
        bool ok;
    };
    // Rectangles are left, top, right, bottom, with right and bottom exclusive: {2, 2, 6, 6} is 4
    // by 4, the size of the source, and {0, 5, 4, 9} ends one row past a height of 8.
    const Case cases[] = {
        {"inside", {2, 2, 6, 6}, true},           {"empty", {2, 2, 2, 6}, false},
        {"inverted", {6, 2, 2, 6}, false},        {"left of the surface", {-1, 0, 3, 4}, false},
        {"past the bottom", {0, 5, 4, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plat_Fill(dst.get(), nullptr, 0);
        EXPECT_EQ(Plat_Blit(dst.get(), c.to, src.get(), whole, true), c.ok);
        EXPECT_EQ(Plat_Fill(dst.get(), &c.to, 0xFF), c.ok);
        // A refused rectangle is dropped whole, not clipped, so even the part lying inside the
        // surface must stay 0.
        if (!c.ok) {
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    ASSERT_EQ(PixelAt(dst.get(), x, y), 0u);
                }
            }
        }
    }
    // 5 by 5 fits the destination but not the 4 by 4 source, so the source rectangle is checked
    // too.
    EXPECT_FALSE(Plat_Blit(dst.get(), PlatRect{0, 0, 5, 5}, src.get(), PlatRect{0, 0, 5, 5}, true));
}

TEST(PlatSurface, KeyedCopyComparesTheWholePixelValue) {
    PlatSurfacePtr dst(Plat_CreateSurface(3, 1));
    PlatSurfacePtr src(Plat_CreateSurface(3, 1));
    int32_t pitch;
    uint32_t* s = Plat_LockSurface(src.get(), &pitch);
    s[0] = 0xFF00FF;
    // One away from the key in the lowest bit, so it must be copied; comparing with reduced
    // precision would lose it.
    s[1] = 0xFF00FE;
    s[2] = 0x000000;
    Plat_SetColorKey(src.get(), 0xFF00FF);
    Plat_Fill(dst.get(), nullptr, 0x777777);
    ASSERT_TRUE(Plat_Blit(dst.get(), PlatRect{0, 0, 3, 1}, src.get(), PlatRect{0, 0, 3, 1}, true));
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0x777777u);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0xFF00FEu);
    EXPECT_EQ(PixelAt(dst.get(), 2, 0), 0u);
    // With the last argument false the key is ignored, and the key-coloured pixel is copied like
    // the others.
    ASSERT_TRUE(Plat_Blit(dst.get(), PlatRect{0, 0, 3, 1}, src.get(), PlatRect{0, 0, 3, 1}, false));
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0xFF00FFu);
}

TEST(PlatSurface, DrawBitmapRepeatsPixelsAndCutsAtTheEdge) {
    PlatBitmap bmp{2, 1, {0xA, 0xB}};
    PlatSurfacePtr dst(Plat_CreateSurface(5, 4));
    // Two pixels at magnification 3 would cover 6 columns and 3 rows. The sixth column is cut at
    // the width of 5, and the fourth row keeps the 0 of a new surface.
    Plat_DrawBitmap(dst.get(), 0, 0, bmp, PlatRect{0, 0, 2, 1}, 3);
    const uint32_t row[5] = {0xA, 0xA, 0xA, 0xB, 0xB};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelAt(dst.get(), x, y), y < 3 ? row[x] : 0u) << x << "," << y;
        }
    }
}

TEST(PlatSurface, SizesOutsideTheRangeAreRefused) {
    EXPECT_EQ(Plat_CreateSurface(0, 4), nullptr);
    EXPECT_EQ(Plat_CreateSurface(4, 32768), nullptr);
    // 32767 is the largest side accepted; 32768 above is one too many.
    PlatSurfacePtr s(Plat_CreateSurface(32767, 1));
    EXPECT_NE(s, nullptr);
}

// Needs the fixture for its folder, where the PNG is written.
class PlatPng : public HeadlessTest {};

TEST_F(PlatPng, SavesTheSurfaceAsRgb) {
    PlatSurfacePtr s(Plat_CreateSurface(3, 2));
    int32_t pitch;
    uint32_t* p = Plat_LockSurface(s.get(), &pitch);
    const uint32_t values[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0};
    // The six values go in as one run, which holds only while the pitch equals the width of 3.
    std::copy(values, values + 6, p);
    const std::string path = folder->Path() + "/frame.png";
    ASSERT_TRUE(Plat_SaveSurfacePng(path, s.get()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // Set between the two read calls: it makes libpng deliver three bytes per pixel, and
    // PNG_IMAGE_SIZE below works from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ((uint32_t)(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]), values[i]);
    }
}

} // namespace
