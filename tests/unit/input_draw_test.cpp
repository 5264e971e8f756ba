// The touch pad's and the key capture's drawing, and the sample pictures they draw from.
#include "app/win_input.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "game/buttons.h"
#include "platform/plat_surface.h"
#include "support/draw_env.h"

#include <filesystem>
#include <string>

namespace {

// Colours expected at chosen points of the sample button picture. They depend on that picture and
// must change with it.
constexpr uint32_t PANEL = 0x1C2630;
constexpr uint32_t SWIM_BLUE = 0x2F7FD0;
constexpr uint32_t DISABLED_GREY = 0x545454;
constexpr uint32_t HALO = 0xF0F0A0;

std::string SamplePicture(const char* name) {
    return std::string(BRINNOCK_SAMPLE_RESOURCE) + "/img/" + name + ".bmp";
}

class PadDrawTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The folder has to be there first, because copy_file does not create it.
        std::filesystem::create_directories(folder->Resource("img"));
        std::filesystem::copy_file(SamplePicture("button"), folder->Resource("img/button.bmp"));
        pad = std::make_unique<TouchPad>(320, 480, 0);
        pad->Relayout(false);
        pad->SetWindowHeight(480);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD);
        ClearBuffer();
    }
    void TearDown() override {
        // The pad is released before the base class takes its environment down; as a member it
        // would otherwise live until after TearDown.
        pad.reset();
        DrawingTest::TearDown();
    }
    std::unique_ptr<TouchPad> pad;
};

TEST_F(PadDrawTest, UprightPadIsDrawnBelowTheViewWithEnabledAndDisabledPictures) {
    // Only Swim is enabled, so this one picture shows an enabled button, a greyed one, one that
    // ignores the setting and one that is not drawn at all.
    pad->SetEnabledButtons(KEY_SWIM);
    pad->Draw();
    EXPECT_EQ(Pixel(100, 100), 0u) << "the view is left alone";
    EXPECT_EQ(Pixel(300, 250), PANEL);
    EXPECT_EQ(Pixel(272, 368), SWIM_BLUE) << "Swim is enabled";
    EXPECT_EQ(Pixel(200, 418), DISABLED_GREY) << "Shot is disabled";
    EXPECT_EQ(Pixel(48, 456), 0x8C6C2Cu) << "Menu is always on";
    EXPECT_EQ(Pixel(104, 456), PANEL) << "a disabled Debug vanishes";
    EXPECT_EQ(Pixel(272, 343), PANEL) << "nothing pressed: no overlay";
}

TEST_F(PadDrawTest, TouchedButtonGetsTheOverlayOnlyWhileTheWindowShowsThePad) {
    pad->SetEnabledButtons(KEY_SWIM);
    PointerList pointers(320, 480);
    // The touch lands on Swim. The overlay is larger than the button, so it is looked for at y =
    // 343, where the untouched pad shows only its panel.
    pointers.Press(272, 384);
    pad->Update(&pointers, false);
    pad->Draw();
    EXPECT_EQ(Pixel(272, 343), HALO);
    ClearBuffer();
    // A window of 240 rows ends where the upright pad begins. The pad is still drawn into the
    // buffer, but without the overlay.
    pad->SetWindowHeight(240);
    pad->Draw();
    EXPECT_EQ(Pixel(272, 343), PANEL);
    EXPECT_EQ(Pixel(272, 368), SWIM_BLUE);
}

TEST_F(PadDrawTest, TurnedPadFillsTheSidesAndTheBottom) {
    Screen_SetOrientation(1);
    Screen_SetViewMode(SCREEN_VIEW_TURNED_PAD);
    ClearBuffer();
    pad->Relayout(true);
    pad->SetEnabledButtons(KEY_SWIM);
    pad->Draw();
    // The turned view covers columns 80 to 399, so 70 and 410 lie in the two side strips, and row
    // 300 lies in the part below the view.
    EXPECT_EQ(Pixel(70, 100), PANEL);
    EXPECT_EQ(Pixel(410, 100), PANEL);
    EXPECT_EQ(Pixel(240, 300), PANEL);
    EXPECT_EQ(Pixel(240, 100), 0u) << "the view between the sides";
    EXPECT_EQ(Pixel(440, 264), SWIM_BLUE);
}

TEST_F(PadDrawTest, CaptureQueuesTheBlinkingCursorAndTheNineCodes) {
    g_draw = new QvDraw(10, 3);
    g_draw->CreateTexture(8, 16, 320, 240);
    ButtonsRecord r;
    Buttons_Defaults(&r);
    r.pad[8] = 35;
    // Starts the blink from its visible phase, so that the cursor is queued too: one cursor and
    // nine codes make the 10 items.
    KeyCapture_ResetCount();
    KeyCapture_Draw(FRect{208, 168, 250, 180}, &r, true);
    ASSERT_EQ(g_draw->GetQueuedCount(8), 10);
    const TexItem* items = g_draw->GetTexture(8)->GetItems();
    EXPECT_EQ(items[0].x, 250);    // the cursor, centred 4 right of the label
    EXPECT_EQ(items[0].y, 78 - 4); // row 0
    EXPECT_EQ(items[0].left, 8);
    // The pictures of the codes stand 16 to a row, 8 x 8 each: 35 = 2 * 16 + 3 gives left 24 and a
    // top 16 below the start of the joystick half at 128.
    EXPECT_EQ(items[9].left, 3 * 8); // joystick code 35: column 3 of the third row of the lower half
    EXPECT_EQ(items[9].top, 128 + 16);
    // Rows are 12 apart, so the ninth code, in row 8, is 96 below the first.
    EXPECT_EQ(items[9].y, 78 + 12 * 8 - 4);
    g_draw->ClearQueues();
    KeyCapture_Draw(FRect{208, 168, 250, 180}, &r, false);
    // With the last argument false the key codes are drawn, from the upper half: 38 gives left 48
    // and top 16.
    EXPECT_EQ(g_draw->GetTexture(8)->GetItems()[1].left, (38 % 16) * 8); // cursor up, key row 0
    EXPECT_EQ(g_draw->GetTexture(8)->GetItems()[1].top, (38 / 16) * 8);

    // The cursor blinks every four capture steps.
    auto queued = [&] {
        g_draw->ClearQueues();
        KeyCapture_Draw(FRect{208, 168, 250, 180}, &r, false);
        return g_draw->GetQueuedCount(8);
    };
    WinInput_Reset();
    const int32_t before = queued();
    for (int i = 0; i < 4; ++i) {
        KeyCapture_Key(&r);
    }
    // Four steps turn the cursor to the other phase whichever one it was in, so the count changes
    // by one in either direction.
    EXPECT_EQ(queued(), before == 10 ? 9 : 10);
}

// Non-key pixels inside a rectangle of a picture.
int InkIn(const PlatBitmap& b, int l, int t, int r, int bottom) {
    // The key colour is taken from the picture's first pixel. The right and bottom edges are not
    // included, and the rectangle must lie inside the picture.
    int count = 0;
    for (int y = t; y < bottom; ++y) {
        for (int x = l; x < r; ++x) {
            count += b.pixels[(size_t)y * b.width + x] != b.pixels[0];
        }
    }
    return count;
}

TEST(SamplePictures, EveryPlaceThePadAndTheCaptureDrawFromHoldsAPicture) {
    PlatBitmap button;
    ASSERT_TRUE(Plat_LoadBmp(SamplePicture("button"), &button));
    EXPECT_GE(button.width, 640);
    EXPECT_GE(button.height, 992);
    EXPECT_EQ(button.pixels[0], 0xFF00FFu);
    // Source rectangles as left, top, right and bottom. An empty one would mean that the pad draws
    // nothing there.
    const int rects[][4] = {
        {0, 48, 48, 96},     {48, 48, 96, 96},   {0, 96, 48, 144},     {48, 96, 96, 144},   {0, 144, 48, 192},
        {0, 192, 48, 240},   {48, 144, 96, 192}, {48, 192, 96, 240},   {96, 144, 144, 192}, {96, 0, 128, 32},
        {96, 32, 128, 64},   {128, 32, 160, 64}, {48, 0, 96, 24},      {96, 64, 160, 128},  {48, 24, 96, 48},
        {208, 88, 256, 112}, {168, 0, 256, 88},  {144, 144, 256, 256},
    };
    for (const auto& r : rects) {
        EXPECT_GT(InkIn(button, r[0], r[1], r[2], r[3]), 0) << r[0] << "," << r[1];
    }
    // The backgrounds are wholly drawn: no key colour shows the black fill through.
    EXPECT_EQ(InkIn(button, 0, 272, 480, 512), 480 * 240);
    // A count equal to the whole area means that not one pixel has the key colour.
    EXPECT_EQ(InkIn(button, 0, 512, 80, 752), 80 * 240);
    EXPECT_EQ(InkIn(button, 560, 512, 640, 752), 80 * 240);
    // This background ends at 640 x 992, which is where the smallest size checked above comes
    // from.
    EXPECT_EQ(InkIn(button, 0, 752, 640, 992), 640 * 240);

    PlatBitmap keycode;
    ASSERT_TRUE(Plat_LoadBmp(SamplePicture("keycode"), &keycode));
    EXPECT_EQ(keycode.width, 128);
    EXPECT_EQ(keycode.height, 256);
    ButtonsRecord defaults;
    Buttons_Defaults(&defaults);
    // The place of a code is worked out as in the capture drawing: column c % 16, row c / 16, 8
    // pixels each. A default key without a picture would leave a blank row.
    for (int c : defaults.keys) {
        EXPECT_GT(InkIn(keycode, c % 16 * 8, c / 16 * 8, c % 16 * 8 + 8, c / 16 * 8 + 8), 0) << "key " << c;
    }
    // Joystick codes 0 to 35 use the same grid, moved down by 128.
    for (int c = 0; c < 36; ++c) {
        EXPECT_GT(InkIn(keycode, c % 16 * 8, 128 + c / 16 * 8, c % 16 * 8 + 8, 128 + c / 16 * 8 + 8), 0)
            << "joystick code " << c;
    }
    // The cursor is a full 8 x 8 block at left 8, the same place that the capture test reads from
    // its first item.
    EXPECT_EQ(InkIn(keycode, 8, 0, 16, 8), 64) << "the cursor";
}

} // namespace
