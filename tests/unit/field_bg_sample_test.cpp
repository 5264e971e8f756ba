// The sample background picture as the field draws it: every piece of modes 1 to 18 has its picture at
// its place, the repeating parts repeat without seams, and each mode fills the back buffer through the
// drawing front end in both widths. With BRINNOCK_CAPTURE naming a folder, each frame is saved there.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "field/field_bg.h"
#include "platform/common/audio_mixer.h"
#include "sound/se_bank.h"
#include "support/draw_env.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t PICTURE_SLOT = 10;

class SampleBackground : public DrawingTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void TearDown() override {
        delete g_seBank;
        g_seBank = nullptr;
        g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = 320;
        DrawingTest::TearDown();
    }
    // The picture's pixels, read from the surface it was loaded into.
    void LoadPicture() {
        ASSERT_EQ(Surface_LoadBmp(PICTURE_SLOT, "img", "bgReef"), PICTURE_SLOT);
        pixels = Plat_LockSurfaceRead(Surface_SlotSurface(PICTURE_SLOT), &pitch);
        key = Plat_GetColorKey(Surface_SlotSurface(PICTURE_SLOT));
    }
    uint32_t At(int32_t x, int32_t y) const { return pixels[(size_t)y * (size_t)pitch + (size_t)x]; }
    int32_t KeyCount(const FRect& r) const {
        int32_t n = 0;
        for (int32_t y = (int32_t)r.top; y < (int32_t)r.bottom; ++y) {
            for (int32_t x = (int32_t)r.left; x < (int32_t)r.right; ++x) {
                n += At(x, y) == key;
            }
        }
        return n;
    }
    // True when the rectangle equals itself moved by (dx, dy), wherever both lie inside it.
    bool Repeats(const FRect& r, int32_t dx, int32_t dy) const {
        for (int32_t y = (int32_t)r.top; y + dy < (int32_t)r.bottom; ++y) {
            for (int32_t x = (int32_t)r.left; x + dx < (int32_t)r.right; ++x) {
                if (At(x, y) != At(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    }
    const uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    uint32_t key = 0;
};

TEST_F(SampleBackground, EveryPieceOfModesOneToEighteenHasItsPicture) {
    LoadPicture();
    EXPECT_EQ(g_surfaceSlots[PICTURE_SLOT].width, 992);
    EXPECT_EQ(g_surfaceSlots[PICTURE_SLOT].height, 512);
    EXPECT_EQ(key, At(0, 0));
    FieldBg bg;
    for (int32_t mode = 1; mode <= 18; ++mode) {
        SCOPED_TRACE(g_bgModeNames[mode]);
        bg.SetMode(g_bgModeNames[mode], 0);
        for (int32_t i = 0; i < bg.GetPieceCount(); ++i) {
            const FRect& r = bg.GetPieces()[i].src;
            const int32_t area = (int32_t)((r.right - r.left) * (r.bottom - r.top));
            EXPECT_LT(KeyCount(r), area) << "piece " << i << " is empty";
        }
    }
    // Panels, the sky, the lower wave rows and the grid cells are opaque.
    for (const FRect& r : {FRect{512, 0, 992, 240}, FRect{320, 388, 480, 512}, FRect{512, 372, 992, 512},
                           FRect{128, 416, 160, 448}, FRect{288, 464, 320, 512}, FRect{240, 432, 304, 464},
                           FRect{240, 464, 288, 512}, FRect{192, 448, 240, 512}, FRect{128, 448, 192, 512},
                           FRect{48, 432, 128, 512}}) {
        EXPECT_EQ(KeyCount(r), 0) << r.left << "," << r.top;
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(SampleBackground, RepeatingPartsHaveNoSeams) {
    LoadPicture();
    // Waves and panels repeat every 160 pixels, so their 320- and 480-wide parts both tile; the panel's
    // bottom row continues into its top row.
    EXPECT_TRUE(Repeats(FRect{512, 360, 992, 512}, 160, 0));
    EXPECT_TRUE(Repeats(FRect{512, 0, 992, 240}, 160, 0));
    EXPECT_TRUE(Repeats(FRect{512, 0, 992, 240}, 0, 239));
    // Strips wrap onto themselves: their two edge columns match.
    for (const FRect& r : {FRect{256, 256, 416, 288}, FRect{256, 288, 416, 304}, FRect{256, 304, 416, 312},
                           FRect{256, 312, 416, 328}, FRect{256, 328, 416, 376}, FRect{320, 388, 480, 512}}) {
        EXPECT_TRUE(Repeats(r, (int32_t)(r.right - r.left) - 1, 0)) << r.left << "," << r.top;
    }
    // Grid cells whose rows or columns overlap at the wrap repeat every 16 pixels both ways; the others
    // match edge to edge.
    for (const FRect& r : {FRect{128, 416, 160, 448}, FRect{240, 432, 304, 464}, FRect{240, 464, 288, 512},
                           FRect{192, 448, 240, 512}, FRect{128, 448, 192, 512}}) {
        EXPECT_TRUE(Repeats(r, 16, 0) && Repeats(r, 0, 16)) << r.left << "," << r.top;
    }
    for (const FRect& r : {FRect{288, 464, 320, 512}, FRect{48, 432, 128, 512}}) {
        EXPECT_TRUE(Repeats(r, (int32_t)(r.right - r.left) - 1, 0)) << r.left << "," << r.top;
        EXPECT_TRUE(Repeats(r, 0, (int32_t)(r.bottom - r.top) - 1)) << r.left << "," << r.top;
    }
}

// Each mode as the field draws it: the clear, the background queued under the camera and slot 0 flushed
// into the back buffer, after some frames of motion.
TEST_F(SampleBackground, EveryModeDrawsIntoTheBackBufferAtBothWidths) {
    const char* capture = std::getenv("BRINNOCK_CAPTURE");
    constexpr uint32_t CLEAR = 0x010203;
    for (int32_t width : {320, 480}) {
        g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = width;
        Screen_Create(width, 480, width, 240);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
        delete g_draw;
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(0, 4095, (float)width, 240);
        ASSERT_TRUE(g_draw->LoadTexture(0, 10, "img", "bgReef", true));
        FieldBg bg;
        bg.SetViewSize((float)width, 240);
        for (int32_t mode = 1; mode < BG_MODE_COUNT; ++mode) {
            SCOPED_TRACE(testing::Message() << g_bgModeNames[mode] << " at " << width);
            bg.SetMode(g_bgModeNames[mode], 34);
            for (int i = 0; i < 40; ++i) {
                bg.Update();
            }
            g_draw->ClearQueues();
            ClearBuffer(CLEAR);
            bg.Draw(523, 171);
            g_draw->FlushTexture(0);
            int32_t bare = 0;
            for (int32_t y = 0; y < 240; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    bare += Pixel(x, y) == CLEAR;
                }
            }
            if (mode >= BG_MODE_MOON && mode < BG_MODE_SOUTEST) {
                EXPECT_EQ(bare, 0) << "the view is not covered";
            } else if (mode < BG_MODE_SOUTEST) {
                EXPECT_LT(bare, width * 240) << "nothing drawn";
            }
            if (capture && capture[0]) {
                const std::string path = std::string(capture) + "/bg_" + std::to_string(width) + "_" +
                                         g_bgModeNames[mode] + ".png";
                Surface_SaveScreenPng(path.c_str());
            }
        }
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(SampleBackground, AStreamLoopsTheSampleStreamSound) {
    g_seBank = new SeBank(SE_SLOT_COUNT);
    ASSERT_TRUE(g_seBank->Load(g_seSlotNames[40], 40, false));
    FieldBg bg;
    bg.SetMode("StreamR", 0);
    EXPECT_FALSE(AudioMixer_GetVoice(40).playing);
    bg.Update();
    EXPECT_TRUE(AudioMixer_GetVoice(40).playing);
    EXPECT_TRUE(AudioMixer_GetVoice(40).looping);
    bg.SetMode("Misty", 0);
    EXPECT_TRUE(AudioMixer_GetVoice(40).playing);
    bg.SetMode(nullptr, 0);
    EXPECT_FALSE(AudioMixer_GetVoice(40).playing);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
