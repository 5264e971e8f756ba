// Software surfaces, the BMP decoder and PNG capture.
#include "platform/plat_surface.h"
#include "support/bmp_builder.h"
#include "support/test_env.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>

namespace {

// The pitch counts pixels and not bytes, because it is used as an index into 32-bit values.
// Nothing is checked against the surface's size, so x and y must lie inside it.
uint32_t PixelAt(PlatSurface* s, int x, int y) {
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurface(s, &pitch);
    return p[(size_t)y * (size_t)pitch + (size_t)x];
}

// One picture to encode and decode. The values are raw pixels as the depth stores them, such as
// palette indices or 5-5-5 words, also with the top row first; BuildBmp puts them in file order.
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
        DecodeCase c{"24 bits bottom-up", {}, {0x112233, 0x445566, 0x778899, 0xAABBCC}, {}};
        c.layout.width = 2, c.layout.height = 2;
        c.expected = c.values;
        cases.push_back(c);
    }
    {
        // Three pixels of three bytes make 9 bytes, padded to 12 in the file. A decoder that
        // ignored the padding would read the second row from the wrong place.
        DecodeCase c{"24 bits top-down, odd width (row padding)", {}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
        c.layout.width = 3, c.layout.height = 2, c.layout.topDown = true;
        cases.push_back(c);
    }
    {
        // Nine pixels need a second byte of which one bit is used, so this checks the bit order
        // and the step to the next byte.
        DecodeCase c{"1 bit palette", {}, {0, 1, 1, 0, 1, 0, 0, 1, 1}, {}};
        c.layout.width = 9, c.layout.height = 1, c.layout.bits = 1, c.layout.palette = {0x101010, 0xF0F0F0};
        for (uint32_t v : c.values) {
            c.expected.push_back(c.layout.palette[v]);
        }
        cases.push_back(c);
    }
    {
        // Five pixels fill two and a half bytes. The table holds 4 colours instead of the 16 that
        // the depth allows, so its length must come from the colours-used field.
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
        // Index 9 lies past the four colours and gives 0 instead of a read beyond the table.
        c.expected = {pal[3], pal[2], 0, pal[0]};
        cases.push_back(c);
    }
    {
        DecodeCase c{"16 bits default 5-5-5", {}, {0x7C00, 0x03E0, 0x001F, 0x7FFF}, {}};
        c.layout.width = 4, c.layout.height = 1, c.layout.bits = 16;
        // A full 5-bit channel must become 255; just shifting 31 up by three bits would give 248.
        c.expected = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        cases.push_back(c);
    }
    {
        DecodeCase c{"16 bits 5-6-5 bit fields", {}, {0xF800, 0x07E0, 0x001F, 0x0000}, {}};
        c.layout.width = 4, c.layout.height = 1, c.layout.bits = 16, c.layout.compression = 3;
        // Green has six bits here. Read with the default 5-5-5 layout, 0xF800 would give red 30 of
        // 31 and so not a full 0xFF.
        c.layout.masks = {0xF800, 0x07E0, 0x001F};
        c.expected = {0xFF0000, 0x00FF00, 0x0000FF, 0};
        cases.push_back(c);
    }
    {
        // The top byte is not part of the colour: 0xAA is dropped.
        DecodeCase c{"32 bits plain", {}, {0xAA112233, 0x00445566}, {0x112233, 0x445566}};
        c.layout.width = 2, c.layout.height = 1, c.layout.bits = 32;
        cases.push_back(c);
    }
    {
        DecodeCase c{
            "32 bits bit fields in a later header", {}, {0x000000FF, 0x0000FF00}, {0xFF0000, 0x00FF00}};
        c.layout.width = 2, c.layout.height = 1, c.layout.bits = 32, c.layout.compression = 3,
        c.layout.infoSize = 124;
        // The masks put red in the lowest byte, the reverse of the usual order, so the result is
        // right just when the masks are really used. In a header this long they are part of the
        // header itself.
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
    const std::vector<uint8_t> good = BuildBmp24(2, 2, {1, 2, 3, 4});
    PlatBitmap probe;
    // Proves that the unchanged file decodes, so that each refusal below comes from the one field
    // that was altered.
    ASSERT_TRUE(Plat_DecodeBmp(good.data(), good.size(), &probe));
    // Returns a copy of the good file with four bytes replaced, lowest byte first as BMP stores
    // them; the position counts from the start of the file.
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
    // The positions are those of the BMP headers: 10 is the pixel data offset, 14 the header size,
    // 18 the width, 22 the height, 26 the planes, 28 the depth and 30 the compression. A row of
    // two 24-bit pixels takes 6 bytes padded to 8, so height 3 asks for 24 bytes where the file
    // has 16.
    std::vector<Bad> bad = {
        {"wrong magic", with16(0, 0x4142)},
        {"core header size over an info header's fields", with32(14, 12)},
        {"width 0", with32(18, 0)},
        {"width 32768", with32(18, 32768)},
        {"negative width", with32(18, (uint32_t)-2)},
        {"height 0", with32(22, 0)},
        {"height -32768", with32(22, (uint32_t)-32768)},
        {"two planes", with16(26, 2)},
        {"bit depth 2", with16(28, 2)},
        {"run-length compression of 24 bits", with32(30, 1)},
        {"pixel data offset past the end", with32(10, 0xFFFFFFF0u)},
        {"pixel data offset inside the header", with32(10, 20)},
        {"more rows than bytes", with32(22, 3)},
        {"huge width overflowing the row size", with32(18, 32767)},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
    };
    BmpLayout pal;
    // 8 bits can address 256 colours, so a count of 300 is refused.
    pal.bits = 8, pal.palette = {0, 1}, pal.colorsUsed = 300;
    bad.push_back({"palette larger than the depth allows", BuildBmp(pal, {0, 0, 0, 0})});
    BmpLayout fields;
    // The red mask reaches bits 16 to 20, which a 16-bit pixel does not have.
    fields.bits = 16, fields.compression = 3, fields.masks = {0x1F0000, 0xFF, 0xFF00};
    bad.push_back({"16-bit mask above 16 bits", BuildBmp(fields, {0, 0, 0, 0})});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        PlatBitmap bmp;
        // A leftover value, to show that a refusal resets the caller's bitmap instead of leaving
        // old sizes in it.
        bmp.width = 9;
        EXPECT_FALSE(Plat_DecodeBmp(b.bytes.data(), b.bytes.size(), &bmp));
        EXPECT_EQ(bmp.width, 0);
        EXPECT_TRUE(bmp.pixels.empty());
    }
}

// --- Run-length data and the core header ------------------------------------------------------------------

// Sixteen colours, none black, so that index 0 shows where nothing was drawn.
std::vector<uint32_t> Palette16() {
    std::vector<uint32_t> pal;
    for (uint32_t i = 0; i < 16; ++i) {
        // Red rises while green falls and blue counts on, so no two entries are alike: entry 1 is
        // 0x11EE41 and entry 15 is 0xFF004F.
        pal.push_back((0x11 * i) << 16 | (0xFF - 0x11 * i) << 8 | (0x40 + i));
    }
    return pal;
}

// A hand-made picture: its file, and the palette indices it shows (top row first).
struct BmpFixture {
    // Also the file name in the fuzz corpus, so the names in the two fixture lists must be unique
    // and fit for a file.
    const char* name;
    BmpLayout layout;
    // For the 24-bit core picture these are the colours themselves, as it has no palette.
    std::vector<uint32_t> indices;
};

// Expects 8 or 4 bits: 8 selects compression 1 and anything else compression 2. The table has 16
// colours at both depths, so data for 8 bits must keep its indices below 16 to show a colour.
BmpFixture Rle(const char* name, uint16_t bits, int32_t width, int32_t height, std::vector<uint8_t> data,
               std::vector<uint32_t> indices) {
    BmpFixture f{name, {}, std::move(indices)};
    f.layout.width = width, f.layout.height = height, f.layout.bits = bits;
    f.layout.compression = bits == 8 ? 1 : 2;
    f.layout.palette = Palette16();
    f.layout.colorsUsed = 16;
    f.layout.rle = std::move(data);
    return f;
}

// Run-length pictures: every command, then runs and moves that leave the picture (clipped) or the file.
std::vector<BmpFixture> RleFixtures() {
    // Rows are drawn from the bottom, so the first command line makes the last row of the index
    // list. A count above 0 is a run; after a 0 byte, 0 ends the line, 1 ends the picture, 2 moves
    // by the next two bytes, and 3 or more copies that many pixels, padded to an even number of
    // bytes. In the first picture four 7s leave the position at column 4, and the move puts the 8s
    // in columns 5 and 6 one row higher. A run past the row is cut and does not wrap.
    return {
        Rle("rle8_commands", 8, 7, 4,
            {0x03, 0x01,                         // run of three 1s
             0x00, 0x03, 0x02, 0x03, 0x04, 0x00, // three pixels as they stand, a pad byte
             0x01, 0x05, 0x00, 0x00,             // one 5, end of line
             0x00, 0x02, 0x02, 0x00,             // move two right
             0x05, 0x06, 0x00, 0x00,             // five 6s, end of line
             0x04, 0x07, 0x00, 0x02, 0x01, 0x01, // four 7s, move one right and one up
             0x02, 0x08, 0x00, 0x01},            // two 8s, end of picture
            {0, 0, 0, 0, 0, 8, 8,                //
             7, 7, 7, 7, 0, 0, 0,                //
             0, 0, 6, 6, 6, 6, 6,                //
             1, 1, 1, 2, 3, 4, 5}),
        Rle("rle4_commands", 4, 7, 4,
            {0x03, 0x12,                                     // 1 2 1: the nibbles take turns
             0x00, 0x03, 0x34, 0x50,                         // three pixels in two bytes, no pad
             0x01, 0x60, 0x00, 0x00,                         // one 6, end of line
             0x00, 0x02, 0x02, 0x00, 0x05, 0xAB, 0x00, 0x00, // move two right, A B A B A
             0x00, 0x05, 0xCD, 0xEF, 0x10, 0x00,             // five pixels in three bytes, a pad byte
             0x00, 0x00,                                     // end of line
             0x02, 0x77},                                    // 7 7, and the data ends: the rest is index 0
            {7,  7,  0,  0,  0,  0,  0,                      //
             12, 13, 14, 15, 1,  0,  0,                      //
             0,  0,  10, 11, 10, 11, 10,                     //
             1,  2,  1,  3,  4,  5,  6}),
        Rle("rle8_run_past_the_row", 8, 4, 3, {0x09, 0x05, 0x00, 0x00, 0x02, 0x06},
            {0, 0, 0, 0, 6, 6, 0, 0, 5, 5, 5, 5}),
        Rle("rle8_pixels_past_the_row", 8, 4, 3, {0x00, 0x06, 1, 2, 3, 4, 5, 6, 0x01, 0x07},
            {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}),
        Rle("rle8_move_past_the_right", 8, 4, 3, {0x00, 0x02, 0x09, 0x00, 0x02, 0x05, 0x00, 0x00, 0x01, 0x06},
            {0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}),
        Rle("rle8_move_past_the_top", 8, 4, 3, {0x01, 0x05, 0x00, 0x02, 0x00, 0x09, 0x01, 0x06},
            {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}),
        Rle("rle8_lines_past_the_top", 8, 4, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x09},
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        Rle("rle8_pixels_cut_by_the_end", 8, 4, 3, {0x00, 0x05, 0x01, 0x02},
            {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0}),
        Rle("rle8_move_cut_by_the_end", 8, 4, 3, {0x01, 0x03, 0x00, 0x02, 0x01},
            {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}),
        Rle("rle4_run_past_the_row", 4, 3, 2, {0x07, 0x9A, 0x00, 0x00, 0x00, 0x04, 0x12, 0x34},
            {1, 2, 3, 9, 10, 9}),
    };
}

// Core-header pictures of each depth; the same picture with a 40-byte header decodes alike.
std::vector<BmpFixture> CoreFixtures() {
    std::vector<BmpFixture> out;
    for (uint16_t bits : {1, 4, 8, 24}) {
        BmpFixture f{nullptr, {}, {}};
        // A width of 5 leaves padding at each of the four depths: the rows take 1, 3, 5 and 15
        // bytes before they are filled up to a multiple of 4.
        f.layout.infoSize = 12, f.layout.bits = bits, f.layout.width = 5, f.layout.height = 3;
        const uint32_t colours = bits == 24 ? 0 : (bits == 1 ? 2 : 16);
        for (uint32_t i = 0; i < 15; ++i) {
            // Steps of 7 through 16 colours give 3, 10, 1, 8 and so on, with no repeat in 15
            // pixels; with two colours they alternate 1 and 0. At 24 bits the pixels run from
            // 0x010203 to 0x0F1E2D, with three different bytes in each, so swapped channels would
            // show.
            f.indices.push_back(colours ? (i * 7 + 3) % colours : 0x010203 * (i + 1));
        }
        if (colours) {
            std::vector<uint32_t> pal = Palette16();
            f.layout.palette.assign(pal.begin(), pal.begin() + colours);
            // The 8-bit picture still uses indices below 16; the filler entries just give the
            // table its full length, as a core header has no field for a shorter one.
            if (bits == 8) {
                f.layout.palette.resize(256, 0x0F0E0D); // the core header's palette is always whole
            }
        }
        f.name = bits == 1 ? "core1" : bits == 4 ? "core4" : bits == 8 ? "core8" : "core24";
        out.push_back(f);
    }
    return out;
}

// Decodes a file that must be valid. A refusal is reported here and leaves the bitmap empty, so
// the caller's comparison fails too instead of using stale pixels.
PlatBitmap Decoded(const std::vector<uint8_t>& file) {
    PlatBitmap bmp;
    EXPECT_TRUE(Plat_DecodeBmp(file.data(), file.size(), &bmp));
    return bmp;
}

// The same picture, uncompressed with a 40-byte header.
PlatBitmap Uncompressed(const BmpFixture& f) {
    BmpLayout plain = f.layout;
    // Clearing the run-length data along with the compression makes the picture come from the
    // indices, which gives the other tests their reference.
    plain.infoSize = 40, plain.compression = 0, plain.rle.clear();
    return Decoded(BuildBmp(plain, f.indices));
}

TEST(PlatBmp, RunLengthPicturesMatchTheirUncompressedSelves) {
    for (const BmpFixture& f : RleFixtures()) {
        SCOPED_TRACE(f.name);
        const PlatBitmap expected = Uncompressed(f);
        // No pixel values are passed: the picture is in the layout's run-length bytes.
        const PlatBitmap bmp = Decoded(BuildBmp(f.layout, {}));
        ASSERT_EQ(bmp.width, f.layout.width);
        ASSERT_EQ(bmp.height, f.layout.height);
        // Must hold before the loop, which indexes both pictures by the size of one.
        ASSERT_EQ(bmp.pixels.size(), expected.pixels.size());
        for (size_t i = 0; i < bmp.pixels.size(); ++i) {
            EXPECT_EQ(bmp.pixels[i], expected.pixels[i])
                << "pixel " << i % (size_t)bmp.width << "," << i / (size_t)bmp.width;
        }
        // Both pictures pass through the same decoder and could be wrong alike, so one pixel is
        // compared with the palette directly.
        EXPECT_EQ(expected.pixels[0], Palette16()[f.indices[0]])
            << "the uncompressed picture is itself right";
    }
}

TEST(PlatBmp, RunLengthIndicesPastThePaletteAreBlack) {
    BmpFixture f = Rle("short palette", 8, 2, 1, {0x01, 0x09, 0x01, 0x01}, {9, 1});
    // Cuts the table after the file's commands were chosen, so that index 9 has no entry while
    // index 1 still has one. The result is the same rule as for uncompressed pictures.
    f.layout.palette.resize(4);
    f.layout.colorsUsed = 4;
    EXPECT_EQ(Decoded(BuildBmp(f.layout, {})).pixels, (std::vector<uint32_t>{0, Palette16()[1]}));
}

TEST(PlatBmp, CoreHeaderPicturesMatchTheInfoHeaderOnes) {
    for (const BmpFixture& f : CoreFixtures()) {
        SCOPED_TRACE(f.name);
        const PlatBitmap bmp = Decoded(BuildBmp(f.layout, f.indices));
        EXPECT_EQ(bmp.width, 5);
        EXPECT_EQ(bmp.height, 3);
        EXPECT_EQ(bmp.pixels, Uncompressed(f).pixels);
    }
}

TEST(PlatBmp, RefusesRunLengthAndCoreFormsThatDoNotExist) {
    struct Bad {
        const char* what;
        BmpLayout layout;
    };
    std::vector<Bad> bad;
    // Builds a 2 x 2 picture that is complete apart from the combination under test: a full
    // palette for its depth, and run-length data that ends the picture at once. The refusal can
    // then come from nothing else.
    auto add = [&](const char* what, uint16_t bits, uint32_t compression, uint32_t infoSize, bool topDown) {
        BmpLayout l;
        l.bits = bits, l.compression = compression, l.infoSize = infoSize, l.topDown = topDown;
        l.width = 2, l.height = 2;
        if (bits <= 8) {
            l.palette.assign((size_t)1 << bits, 0x123456);
        }
        if (compression == 1 || compression == 2) {
            l.rle = {0x00, 0x01};
        }
        bad.push_back({what, l});
    };
    // Compression 1 belongs to 8 bits and 2 to 4 bits, run-length rows always start at the bottom,
    // and a core header knows no 16 or 32 bits.
    add("8-bit run-length data at 4 bits", 4, 1, 40, false);
    add("4-bit run-length data at 8 bits", 8, 2, 40, false);
    add("run-length data at 1 bit", 1, 1, 40, false);
    add("run-length data top-down", 8, 1, 40, true);
    add("core header at 16 bits", 16, 0, 12, false);
    add("core header at 32 bits", 32, 0, 12, false);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        const std::vector<uint8_t> file = BuildBmp(b.layout, {0, 0, 0, 0});
        PlatBitmap bmp;
        EXPECT_FALSE(Plat_DecodeBmp(file.data(), file.size(), &bmp));
    }
    BmpLayout wide;
    // A core header stores its width in 16 unsigned bits, so 40000 fits the field and has to be
    // stopped by the surface limit of 32767.
    wide.infoSize = 12, wide.width = 40000, wide.height = 1;
    const std::vector<uint8_t> file = BuildBmp(wide, std::vector<uint32_t>(40000, 0));
    PlatBitmap bmp;
    EXPECT_FALSE(Plat_DecodeBmp(file.data(), file.size(), &bmp)) << "wider than a surface";
}

TEST(PlatBmp, APictureTooLargeOnceEnlargedIsRefused) {
    // Two bytes of data are valid for a picture of any size, so the file's length says nothing
    // about the memory needed and the limit has to be worked out from the header.
    auto endOnly = [](int32_t width, int32_t height) {
        BmpLayout l;
        l.bits = 8, l.compression = 1, l.width = width, l.height = height, l.palette = {0x102030};
        l.colorsUsed = 1, l.rle = {0x00, 0x01};
        return BuildBmp(l, {});
    };
    struct Case {
        int32_t width, height, magnification;
        bool ok;
    };
    // The limit counts four bytes for each enlarged pixel: 4096 * 2 squared, times 4, is 268435456
    // bytes. One more column or row goes over it. The last case passes because the 32767 limit
    // applies to the picture's own width, while its enlarged area is just about 2 MB.
    const Case cases[] = {
        {4096, 4096, 2, true},    // exactly 256 MiB at magnification 2
        {4097, 4096, 2, false},   //
        {2048, 2049, 4, false},   //
        {32767, 32767, 1, false}, // 4 GiB from a few bytes
        {32767, 1, 4, true},      //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.magnification);
        const std::vector<uint8_t> file = endOnly(c.width, c.height);
        PlatBitmap bmp;
        EXPECT_EQ(Plat_DecodeBmp(file.data(), file.size(), &bmp, c.magnification), c.ok);
        if (c.ok) {
            EXPECT_EQ(bmp.pixels.size(), (size_t)c.width * (size_t)c.height);
            EXPECT_EQ(bmp.pixels.back(), 0x102030u) << "what no command reaches takes index 0";
        }
    }
}

TEST(PlatBmp, LoadRefusesATooLargePictureFromItsHeader) {
    TestProgramFolder dir;
    // A 1-bit 32767 x 32767 picture would be 134 MB; its header alone is enough to refuse it.
    BmpLayout huge;
    // Built with one row, so that the test itself does not have to make the large file; the height
    // is then patched in the header.
    huge.bits = 1, huge.width = 32767, huge.height = 1, huge.palette = {0, 0xFFFFFF};
    std::vector<uint8_t> file = BuildBmp(huge, std::vector<uint32_t>(32767, 1));
    file[22] = 0xFF, file[23] = 0x7F; // 32767 rows, of which the file holds one
    const std::string path = dir.Path() + "/huge.bmp";
    WriteFileBytes(path, file);
    PlatBitmap bmp;
    EXPECT_FALSE(Plat_LoadBmp(path, &bmp));
    // The same path and bitmap are used again, which shows that the earlier refusal leaves neither
    // unusable. The pixels come back at their own size: the magnification counts for the limit and
    // enlarges nothing here.
    WriteFileBytes(path, BuildBmp24(2, 2, {1, 2, 3, 4}));
    EXPECT_TRUE(Plat_LoadBmp(path, &bmp, 4));
    EXPECT_EQ(bmp.pixels, (std::vector<uint32_t>{1, 2, 3, 4}));
}

// The hand-made pictures seed the BMP fuzzer. With BRINNOCK_WRITE_CORPUS set the files are written.
TEST(PlatBmp, TheFuzzCorpusHoldsTheHandMadePictures) {
    std::vector<BmpFixture> all = RleFixtures();
    for (const BmpFixture& f : CoreFixtures()) {
        all.push_back(f);
    }
    // Being set is enough; the variable's value is not looked at.
    const bool write = std::getenv("BRINNOCK_WRITE_CORPUS") != nullptr;
    for (const BmpFixture& f : all) {
        SCOPED_TRACE(f.name);
        const std::string path =
            std::string(BRINNOCK_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_bmp/" + f.name + ".bmp";
        const std::vector<uint8_t> file = BuildBmp(f.layout, f.indices);
        if (write) {
            WriteFileBytes(path, file);
        }
        // Compares whole files, so a change to a fixture or to the BMP builder fails here until
        // the corpus has been written again.
        EXPECT_EQ(ReadFileBytes(path), file) << "run the test with BRINNOCK_WRITE_CORPUS=1 to renew " << path;
    }
}

TEST(PlatSurface, CopiesAndFillsRefuseRectanglesNotWhollyInside) {
    PlatSurfacePtr dst(Plat_CreateSurface(8, 8));
    PlatSurfacePtr src(Plat_CreateSurface(4, 4));
    ASSERT_TRUE(dst && src);
    // The source differs from the cleared destination, so even one pixel copied by a refused call
    // would show.
    Plat_Fill(src.get(), nullptr, 0x123456);
    const PlatRect whole{0, 0, 4, 4};
    struct Case {
        const char* what;
        PlatRect to;
        bool ok;
    };
    // Right and bottom are exclusive: {2, 2, 6, 6} is 4 x 4, the size of the source. An empty
    // rectangle counts as refused, not as a copy of nothing.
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
        // A refusal must leave the surface as it was. Clipping to the part that fits would draw
        // something and fail here.
        if (!c.ok) {
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    ASSERT_EQ(PixelAt(dst.get(), x, y), 0u);
                }
            }
        }
    }
    // Here the destination has room and the source rectangle is the one too large, by a row and a
    // column.
    EXPECT_FALSE(Plat_Blit(dst.get(), PlatRect{0, 0, 5, 5}, src.get(), PlatRect{0, 0, 5, 5}, true));
}

TEST(PlatSurface, KeyedCopyComparesTheWholePixelValue) {
    PlatSurfacePtr dst(Plat_CreateSurface(3, 1));
    PlatSurfacePtr src(Plat_CreateSurface(3, 1));
    int32_t pitch;
    uint32_t* s = Plat_LockSurface(src.get(), &pitch);
    s[0] = 0xFF00FF;
    // One bit away from the key, so it must be copied; black is an ordinary colour here too.
    s[1] = 0xFF00FE;
    s[2] = 0x000000;
    Plat_SetColorKey(src.get(), 0xFF00FF);
    // A background that is in neither the source nor the key, to show where the copy skipped a
    // pixel.
    Plat_Fill(dst.get(), nullptr, 0x777777);
    ASSERT_TRUE(Plat_Blit(dst.get(), PlatRect{0, 0, 3, 1}, src.get(), PlatRect{0, 0, 3, 1}, true));
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0x777777u);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0xFF00FEu);
    EXPECT_EQ(PixelAt(dst.get(), 2, 0), 0u);
    // With the last argument false the key that is still set is ignored and its pixel is copied.
    ASSERT_TRUE(Plat_Blit(dst.get(), PlatRect{0, 0, 3, 1}, src.get(), PlatRect{0, 0, 3, 1}, false));
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0xFF00FFu);
}

TEST(PlatSurface, DrawBitmapRepeatsPixelsAndCutsAtTheEdge) {
    PlatBitmap bmp{2, 1, {0xA, 0xB}};
    PlatSurfacePtr dst(Plat_CreateSurface(5, 4));
    // Three times 2 x 1 is 6 x 3 on a surface 5 wide: the last column of 0xB is cut and the fourth
    // row stays 0. Unlike Plat_Blit, this call clips instead of refusing.
    Plat_DrawBitmap(dst.get(), 0, 0, bmp, PlatRect{0, 0, 2, 1}, 3);
    const uint32_t row[5] = {0xA, 0xA, 0xA, 0xB, 0xB};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelAt(dst.get(), x, y), y < 3 ? row[x] : 0u) << x << "," << y;
        }
    }
}

// Both sides may run from 1 to 32767; outside that the result is null.
TEST(PlatSurface, SizesOutsideTheRangeAreRefused) {
    EXPECT_EQ(Plat_CreateSurface(0, 4), nullptr);
    EXPECT_EQ(Plat_CreateSurface(4, 32768), nullptr);
    PlatSurfacePtr s(Plat_CreateSurface(32767, 1));
    EXPECT_NE(s, nullptr);
}

// Based on the headless fixture for its folder, where the picture is written.
class PlatPng : public HeadlessTest {};

TEST_F(PlatPng, SavesTheSurfaceAsRgb) {
    PlatSurfacePtr s(Plat_CreateSurface(3, 2));
    int32_t pitch;
    uint32_t* p = Plat_LockSurface(s.get(), &pitch);
    const uint32_t values[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0};
    std::copy(values, values + 6, p);
    const std::string path = folder->Path() + "/frame.png";
    ASSERT_TRUE(Plat_SaveSurfacePng(path, s.get()));

    png_image image{};
    // libpng wants a zeroed structure with the version set before the read begins. The format is
    // chosen between the two read calls, and the buffer size depends on it.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    for (int i = 0; i < 6; ++i) {
        // Joins the three bytes in the order red, green, blue. 0x123456 has three different bytes,
        // so a swapped channel cannot pass.
        EXPECT_EQ((uint32_t)(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]), values[i]);
    }
}

} // namespace
