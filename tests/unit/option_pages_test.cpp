// The volume, screen and colour pages in the game's own frames on the sample Resource folder: switches and
// volumes in hundredths, the screen's window requests, the colour steps, text speed and frame rate, and the
// "settings.bin" each page writes when it is left.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/settings.h"
#include "platform/headless/headless.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"
#include "support/scene_game_env.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// Runs the option scenes frame by frame and reads their effect from the engine's globals, the
// sound players and the settings file on disk. Several of those globals are changed by the pages
// themselves, so the fixture gives them known values around each test.
class OptionPagesTest : public SceneGameEnv {
protected:
    // The screen page opens on choice 1 because of this value: choices count from 0, so choice 1
    // is 2x and choice 2 is 3x.
    int32_t Magnification() const override { return 2; }
    void SetUp() override {
        SceneGameEnv::SetUp();
        // Cleared after the base set-up, so that a request found later was made by the page under
        // test.
        g_windowRequest = 0;
    }
    // These globals outlive a test. The screen test ends at magnification 3 and the colour test at
    // 20 ms and text speed 2, which would otherwise carry over into whatever runs next.
    void TearDown() override {
        SceneGameEnv::TearDown();
        g_magnification = 1;
        g_frameInterval = 17;
        g_textSpeed = 3;
    }
    // The page, its cursor on the first row (the volume page keeps its cursor between visits).
    static void Open(int32_t scene) {
        Scene_Change(scene, 0);
        Frame();
        // Stops as soon as row 0 is reached; the limit of four presses keeps a cursor that will
        // not move from hanging the test.
        for (int i = 0; i < 4 && scene == SCENE_VOLUME && SceneVolume_GetCursor() != 0; ++i) {
            Press(KEY_UP);
        }
        // Drops the sounds of opening the page and moving the cursor, so that Played() speaks of
        // the test's own presses.
        Headless_ClearAudioCalls();
    }
    // Reads the file back from disk, so it is useful once a page has been left. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; if the read fails,
    // the test goes on with the zeroed array.
    static std::array<uint8_t, SETTINGS_FILE_BYTES> SettingsBytes() {
        std::array<uint8_t, SETTINGS_FILE_BYTES> bytes{};
        BinaryFile file("profile", "settings.bin", "rb");
        EXPECT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Read(bytes.data(), 1, bytes.size()));
        return bytes;
    }
    // Rounds instead of cutting off: steps of 0.01 are not exact in a float, and a volume a hair
    // under 0.86 must still count as 86, not 85.
    static int32_t TuneHundredths() { return (int32_t)std::lround(g_tunePlayer->GetVolume() * 100.0f); }
};

TEST_F(OptionPagesTest, TuneVolumeSwitchesAtItsLowestValueAndCountsHundredths) {
    Open(SCENE_VOLUME);
    // The low six button bits must all be enabled on this page; higher bits are masked out and may
    // have either value.
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x3F, 0x3Fu);
    g_tunePlayer->SetDisabled(false);
    g_tunePlayer->SetVolume(0.01f);
    Press(KEY_LEFT);
    EXPECT_EQ(TuneHundredths(), 0);
    EXPECT_TRUE(g_tunePlayer->IsDisabled()) << "below the lowest value the player is off";
    // Switching the player off is heard as sound 26, while an ordinary step gives 55.
    EXPECT_EQ(Played().back(), 26);
    Press(KEY_RIGHT);
    EXPECT_EQ(TuneHundredths(), 1);
    EXPECT_FALSE(g_tunePlayer->IsDisabled());

    // From 0.85 every Right shows the next number, and 100 is the last.
    g_tunePlayer->SetVolume(0.85f);
    // Fifteen presses pass 86 to 100 and the sixteenth must stay at 100. Comparing the whole list
    // finds a number that is skipped or shown twice, which adding up floats could cause.
    std::vector<int32_t> seen;
    for (int i = 0; i < 16; ++i) {
        Press(KEY_RIGHT);
        seen.push_back(TuneHundredths());
    }
    std::vector<int32_t> expected;
    for (int v = 86; v <= 100; ++v) {
        expected.push_back(v);
    }
    expected.push_back(100);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Played().back(), 55) << "also at the bound";
    // TuneHundredths() would round 1.004 to 100, so the upper bound is checked on the float
    // itself.
    EXPECT_LE(g_tunePlayer->GetVolume(), 1.0f);
}

TEST_F(OptionPagesTest, HeldRightRepeatsEverySecondFrameUpTo128) {
    Open(SCENE_VOLUME);
    Press(KEY_DOWN);
    ASSERT_EQ(SceneVolume_GetCursor(), 1);
    g_bgmPlayer->SetDisabled(false);
    g_bgmPlayer->SetVolume(29);
    Headless_ClearAudioCalls();
    int32_t frames = 0;
    // From 29 to 128 takes 99 steps: the first on frame 1, the second on frame 21, the last on
    // frame 21 + 2 * 97 = 215. The limit of 400 turns a repeat that never comes into a failed
    // check instead of an endless loop.
    for (; frames < 400 && g_bgmPlayer->GetVolume() < 128; ++frames) {
        Frame(KEY_RIGHT);
    }
    EXPECT_EQ(g_bgmPlayer->GetVolume(), 128.0f);
    // One step on the press, then after 20 frames one every second frame.
    EXPECT_EQ(frames, 20 + 2 * 98 - 1);
    // Right stays held at the bound. Ten more frames hold five repeats, which sound without
    // changing the volume: 99 + 5 sounds in all.
    for (int i = 0; i < 10; ++i) {
        Frame(KEY_RIGHT);
    }
    EXPECT_EQ(g_bgmPlayer->GetVolume(), 128.0f);
    const std::vector<int> played = Played();
    EXPECT_EQ(played.size(), (size_t)(99 + 5)) << "sound 55 on every step, also at the bound";
    // A frame without keys releases Right, so that the presses below start anew and not as
    // repeats.
    Frame();
    g_bgmPlayer->SetVolume(29);
    Press(KEY_LEFT);
    EXPECT_TRUE(g_bgmPlayer->IsDisabled());
    Press(KEY_RIGHT);
    EXPECT_FALSE(g_bgmPlayer->IsDisabled());
}

TEST_F(OptionPagesTest, EffectVolumeMutesAndReachesEverySlotAndLeavingWritesTheSettings) {
    Open(SCENE_VOLUME);
    Press(KEY_DOWN);
    Press(KEY_DOWN);
    ASSERT_EQ(SceneVolume_GetCursor(), 2);
    g_seBank->SetMute(false);
    g_seBank->SetEffectVolume(0.01f);
    Press(KEY_LEFT);
    EXPECT_TRUE(g_seBank->IsMuted());
    // The first Right ends the mute and returns to 0.01; the second makes it 0.02.
    Press(KEY_RIGHT);
    Press(KEY_RIGHT);
    EXPECT_FALSE(g_seBank->IsMuted());
    EXPECT_FLOAT_EQ(g_seBank->GetEffectVolume(), 0.02f);

    // Volume and switch are set to differ between the players, so that bytes written to the wrong
    // place show. A tune player that is off still keeps its volume of 50 in the file.
    g_tunePlayer->SetVolume(0.5f);
    g_tunePlayer->SetDisabled(true);
    g_bgmPlayer->SetVolume(100);
    g_bgmPlayer->SetDisabled(false);
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_OPTIONS);
    EXPECT_EQ(SceneVolume_GetCursor(), 0);
    const auto b = SettingsBytes();
    EXPECT_EQ(b[SETTINGS_TUNE_VOLUME], 50);
    EXPECT_EQ(b[SETTINGS_TUNE_OFF], 1);
    EXPECT_EQ(b[SETTINGS_SEQ_VOLUME], 100);
    EXPECT_EQ(b[SETTINGS_SEQ_OFF], 0);
    EXPECT_EQ(b[SETTINGS_SE_VOLUME], 2);
    EXPECT_EQ(b[SETTINGS_SE_MUTE], 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(OptionPagesTest, ScreenRowsMakeTheirWindowRequests) {
    Open(SCENE_SCREEN);
    EXPECT_EQ(SceneScreen_GetChoice(), 1) << "2x";
    // 2x confirmed at 2x: nothing but the sound.
    Frame(KEY_SWIM);
    EXPECT_EQ(g_windowRequest, 0);
    EXPECT_EQ(Played().back(), 26);
    Frame();
    Press(KEY_RIGHT);
    EXPECT_EQ(SceneScreen_GetChoice(), 2);
    // Confirming a magnification must also end full screen, so the flag is set beforehand.
    g_fullScreen = 1;
    Frame(KEY_SWIM);
    EXPECT_EQ(g_windowRequest, WINDOW_REQUEST_MAGNIFICATION);
    EXPECT_EQ(g_magnification, 3);
    EXPECT_EQ(g_fullScreen, 0);
    Frame();
    g_windowRequest = 0;

    // The order of the cases matters: each round moves the cursor down once from the row before,
    // and the row number itself moves nothing.
    struct Case {
        int32_t row;
        uint8_t request;
    } cases[] = {{1, WINDOW_REQUEST_WIDESCREEN},
                 {2, WINDOW_REQUEST_FULL_SCREEN},
                 {3, WINDOW_REQUEST_PIXEL_GRID},
                 {4, WINDOW_REQUEST_MOBILE_UI}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Press(KEY_DOWN);
        Press(KEY_LEFT); // nothing on these rows
        EXPECT_EQ(SceneScreen_GetChoice(), 2);
        // Prepares a widescreen layout, so that the change back from 480 to 320 can be seen when
        // full screen is confirmed.
        if (c.row == 2) {
            g_widescreen = 1;
            g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = 480;
        }
        Frame(KEY_SWIM);
        EXPECT_EQ(g_windowRequest, c.request);
        if (c.row == 2) {
            EXPECT_EQ(g_widescreen, 0) << "full screen turns widescreen off first";
            EXPECT_EQ(g_screenWidths[0], 320);
            EXPECT_EQ(g_screenWidths[2], 320);
        }
        Frame();
        // Cleared by hand, so that the next row's check cannot see this row's request.
        g_windowRequest = 0;
    }
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_OPTIONS);
    // The byte holds the magnification itself, 3, and not the choice index 2.
    EXPECT_EQ(SettingsBytes()[SETTINGS_MAGNIFICATION], 3);
}

TEST_F(OptionPagesTest, ColourStepsTextSpeedAndFrameRate) {
    // The pairs agree with rounding to the nearest multiple of 8, halves upwards: 3.9 gives step
    // 0, 4 gives 1 and 12 gives 2. 252 gives 32, one past the last step, which is why
    // SceneColor_StepValue holds its result between 0 and 248.
    struct StepCase {
        float value;
        int32_t step;
    } steps[] = {{0, 0}, {3.9f, 0}, {4, 1}, {12, 2}, {247, 31}, {248, 31}, {252, 32}, {255, 32}};
    for (const StepCase& c : steps) {
        EXPECT_EQ(SceneColor_ToStep(c.value), c.step) << c.value;
    }
    EXPECT_EQ(SceneColor_StepValue(-1), 0);
    EXPECT_EQ(SceneColor_StepValue(31), 248);
    EXPECT_EQ(SceneColor_StepValue(32), 248);

    Open(SCENE_COLOR);
    // Background red at step 31, then Right twice: 248 both times.
    g_bgColor[0] = 240.0f / 255.0f;
    Press(KEY_RIGHT);
    // Background colours are fractions from 0 to 1, whereas the frame colour below is a byte,
    // hence the factor here.
    EXPECT_FLOAT_EQ(g_bgColor[0] * 255.0f, 248.0f);
    Press(KEY_RIGHT);
    EXPECT_FLOAT_EQ(g_bgColor[0] * 255.0f, 248.0f);
    EXPECT_EQ(SceneColor_GetStep(0), 31);
    // Frame green: the byte and list 0's default.
    for (int i = 0; i < 4; ++i) {
        Press(KEY_DOWN);
    }
    g_frameColor[1] = 16;
    Press(KEY_LEFT);
    EXPECT_EQ(g_frameColor[1], 8);
    EXPECT_EQ(Played().back(), 55);
    // Text speed 9 and Right: 1.
    Press(KEY_DOWN);
    Press(KEY_DOWN);
    g_textSpeed = 9;
    Press(KEY_RIGHT);
    EXPECT_EQ(g_textSpeed, 1);
    Press(KEY_SWIM);
    EXPECT_EQ(g_textSpeed, 2);
    // Frame rate: Swim switches 17 and 20 ms.
    Press(KEY_DOWN);
    g_frameInterval = 17;
    Press(KEY_SWIM);
    EXPECT_EQ(g_frameInterval, 20);
    // The back row: Left reports, Swim leaves.
    Press(KEY_DOWN);
    // Checked before the Left press, so that the text found afterwards comes from that press.
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    Press(KEY_LEFT);
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-color (0)");
    Press(KEY_SWIM);
    EXPECT_EQ(g_scene, SCENE_OPTIONS);
    const auto b = SettingsBytes();
    EXPECT_EQ(b[SETTINGS_BG_COLOR], 248);
    EXPECT_EQ(b[SETTINGS_FRAME_COLOR + 1], 8);
    // 20 ms is stored as 0.
    EXPECT_EQ(b[SETTINGS_FRAME_RATE], 0);
    EXPECT_EQ(b[SETTINGS_TEXT_SPEED], 2);
}

} // namespace
