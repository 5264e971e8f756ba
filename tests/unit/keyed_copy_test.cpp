// Keyed copies: every vector form gives the same bytes as the plain loop, row by row and through the
// surface module's clipped copies of random sprites, keys and clip rectangles.
#include "app/main_window.h"
#include "engine/rand.h"
#include "engine/surface.h"
#include "platform/common/keyed_copy.h"
#include "support/draw_env.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the vector kinds against the plain loop at two levels. The first test hands random rows
// straight to KeyedCopy_Block and compares the whole destination with a loop written out in the
// test. The fixture further down selects a kind through KeyedCopy_SetCurrent, draws clipped
// sprites and returns the back buffer, so two kinds can be compared after the same seed. Kinds the
// machine lacks are skipped, not failed.
const KeyedCopyKind VECTOR_KINDS[] = {KEYED_COPY_SSE2, KEYED_COPY_AVX2, KEYED_COPY_AVX512};

// A pixel from a few colours, the key among them, so that rows hold runs and mixes of both.
uint32_t RandomPixel(uint32_t key) {
    const int r = Rand_Next() % 8;
    // Three draws in eight give the key. The rest run from 0x030303 (r = 3, plus 0) to 0x070709 (r
    // = 7, plus 2), so they can't equal a key used here: 0 to 3, or 0xFF00FF to 0xFF0102.
    return r < 3 ? key : 0x010101u * (uint32_t)r + (uint32_t)(Rand_Next() % 3);
}

TEST(KeyedCopy, EveryKindCopiesRowsAsThePlainLoop) {
    Rand_Seed(7);
    for (int trial = 0; trial < 400; ++trial) {
        // Width 0 is included: such a block must leave the destination unchanged.
        const int32_t width = Rand_Next() % 70;
        const int32_t rows = 1 + Rand_Next() % 4;
        const int32_t pitch = width + Rand_Next() % 9;
        const int32_t offset = Rand_Next() % 8; // any alignment of both rows
        const uint32_t key = Rand_Next() % 2 ? 0 : 0xFF00FFu + (uint32_t)(Rand_Next() % 4);
        // The offset is at most 7, so the 16 spare pixels leave at least 9 behind the last row,
        // where a write past the end shows up.
        std::vector<uint32_t> src((size_t)(pitch * rows + 16));
        std::vector<uint32_t> dst(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            src[i] = RandomPixel(key);
            // Each destination pixel has its own value, outside the range of the source colours,
            // so a skipped, misplaced or extra write changes the comparison.
            dst[i] = 0xA00000u + (uint32_t)i;
        }
        std::vector<uint32_t> expected = dst;
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = (size_t)(offset + y * pitch + x);
                if (src[at] != key) {
                    expected[at] = src[at];
                }
            }
        }
        for (int k = 0; k < KEYED_COPY_KINDS; ++k) {
            if (!KeyedCopy_Available((KeyedCopyKind)k)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "kind " << k << ", trial " << trial << ", width " << width);
            std::vector<uint32_t> out = dst;
            KeyedCopy_Block((KeyedCopyKind)k, out.data() + offset, pitch, src.data() + offset, pitch, width,
                            rows, key);
            ASSERT_EQ(out, expected);
        }
    }
}

TEST(KeyedCopy, TheBestKindIsAvailable) {
    EXPECT_TRUE(KeyedCopy_Available(KEYED_COPY_PLAIN));
    EXPECT_TRUE(KeyedCopy_Available(KeyedCopy_Best()));
#if defined(__x86_64__)
    EXPECT_TRUE(KeyedCopy_Available(KEYED_COPY_SSE2));
    // This relies on the enum listing the kinds in rising order.
    EXPECT_GE(KeyedCopy_Best(), KEYED_COPY_SSE2);
#endif
    EXPECT_EQ(KeyedCopy_Current(), KeyedCopy_Best());
}

class KeyedBlitTest : public DrawingTest {
protected:
    void TearDown() override {
        // The current kind is global and outlives the test; TheBestKindIsAvailable expects to find
        // the best one set.
        KeyedCopy_SetCurrent(KeyedCopy_Best());
        DrawingTest::TearDown();
    }
    // A run of random sprites at random places, magnifications and clips, drawn with the given kind;
    // the whole back buffer afterwards.
    std::vector<uint32_t> Draw(KeyedCopyKind kind, int seed) {
        KeyedCopy_SetCurrent(kind);
        // Magnification, grid, sprites and clips below all come from this seed, so the order of
        // the Rand_Next calls must not depend on the kind.
        Rand_Seed((unsigned)seed);
        const int32_t m = 1 + Rand_Next() % 3;
        Surface_SetMagnification(m);
        g_pixelGrid = (uint8_t)(Rand_Next() % 2);
        int32_t pitch = 0;
        uint32_t* buffer = Plat_LockSurface(g_backBuffer.get(), &pitch);
        const size_t pixels = (size_t)pitch * (size_t)BufferHeight();
        for (size_t i = 0; i < pixels; ++i) {
            // Gives neighbouring pixels different values with a zero top byte; i = 1 gives
            // 0x3779B1.
            buffer[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
        }
        for (int sprite = 0; sprite < 40; ++sprite) {
            const int32_t w = 1 + Rand_Next() % 40, h = 1 + Rand_Next() % 40;
            Surface_ReleaseSlot(3);
            Surface_MakeSlot(w, h, 3, false);
            PlatSurface* s = Surface_SlotSurface(3);
            const uint32_t key = Rand_Next() % 3 ? 0xFF00FFu : (uint32_t)(Rand_Next() % 4);
            int32_t sp = 0;
            uint32_t* p = Plat_LockSurface(s, &sp);
            for (int32_t i = 0; i < sp * Plat_SurfaceHeight(s); ++i) {
                p[i] = RandomPixel(key);
            }
            Plat_SetColorKey(s, key);
            const int32_t cl = Rand_Next() % 200 - 20, ct = Rand_Next() % 160 - 20;
            const PlatRect clip{cl, ct, cl + 1 + Rand_Next() % 200, ct + 1 + Rand_Next() % 160};
            const int32_t sl = Rand_Next() % w, st = Rand_Next() % h;
            // Stays inside the sprite: with w = 10 and sl = 7 the right edge is 8 to 10. Braced
            // initialisers are evaluated left to right, which fixes the order of the random draws.
            const PlatRect src{sl, st, sl + 1 + Rand_Next() % (w - sl), st + 1 + Rand_Next() % (h - st)};
            // From -40.0 to 319.9 in tenths, so sprites also start off the edge and between whole
            // pixels.
            const float x = (float)(Rand_Next() % 3600 - 400) / 10.0f;
            const float y = (float)(Rand_Next() % 2800 - 400) / 10.0f;
            Surface_BlitClipped(clip, x, y, src, 3);
        }
        return std::vector<uint32_t>(buffer, buffer + pixels);
    }
};

TEST_F(KeyedBlitTest, EveryKindDrawsTheSameBytesAsThePlainLoop) {
    for (int seed = 1; seed <= 12; ++seed) {
        const std::vector<uint32_t> plain = Draw(KEYED_COPY_PLAIN, seed);
        for (KeyedCopyKind kind : VECTOR_KINDS) {
            if (!KeyedCopy_Available(kind)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", seed " << seed);
            const std::vector<uint32_t> fast = Draw(kind, seed);
            ASSERT_EQ(fast.size(), plain.size());
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole buffers.
            EXPECT_TRUE(fast == plain);
        }
    }
}

} // namespace
