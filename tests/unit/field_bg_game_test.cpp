// Backgrounds in the game itself, from the sample Resource folder: from a new game's first field (the
// moon) down into the cave, which runs the leftward stream with its particles and its looping sound; the
// keeper's pen picks a grid with a parallax code, and the practice pool has none.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/field_bg.h"
#include "game/game_main.h"
#include "game/profile.h"
#include "game/scene.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "support/game_env.h"
#include "support/pad_script.h"
#include "support/test_env.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t SE_STREAM = 40;

class FieldBgGameTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(GameEnv_Start());
        PadScript_Reset();
    }
    void TearDown() override {
        PadScript_Reset();
        GameEnv_End();
        HeadlessTest::TearDown();
    }
    static void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            PadScript_Hold(0);
            Game_Frame();
        }
    }
    static bool StreamLoopStarted() {
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            if (c.kind == AUDIO_CALL_PLAY_LOOP && c.slot == SE_STREAM) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FieldBgGameTest, ANewGameReachesTheStreamWithItsParticlesAndSound) {
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    Frames(3);
    EXPECT_EQ(g_bgMode, BG_MODE_MOON);
    g_eveReader->End();
    Headless_ClearAudioCalls();
    ASSERT_TRUE(g_eveReader->StartSection("Sign", 1));
    // The sign asks twice; the first yes dives into the cave through the fade.
    for (int32_t i = 0; i < 400 && std::strcmp(g_field->Name(), "dmCave0") != 0; ++i) {
        PadScript_Hold(i % 2 ? KEY_SWIM : 0);
        Game_Frame();
    }
    Frames(3);
    ASSERT_STREQ(g_field->Name(), "dmCave0");
    EXPECT_EQ(g_bgMode, BG_MODE_STREAM_L);
    EXPECT_STREQ(g_draw->GetLoadedName(0), "bgReef");
    EXPECT_TRUE(StreamLoopStarted());
    // The particles move right, so the background drawn two frames apart differs.
    const uint64_t before = PadScript_BackBufferHash();
    Frames(2);
    EXPECT_NE(PadScript_BackBufferHash(), before);
    EXPECT_GT(g_field->bg->GetPieceCount(), 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(FieldBgGameTest, EachSampleFieldPicksItsMode) {
    struct Case {
        const char* field;
        const char* section;
        int32_t mode;
        int32_t parallax;
    };
    const Case cases[] = {
        {"dmPen0", "IN", BG_MODE_MOON, -1},
        {"dmPen1", "IN", BG_MODE_GRID_FIRST, 23},
        {"dmCave0", "IN", BG_MODE_STREAM_L, -1},
        {"dmSwim0", nullptr, BG_MODE_NONE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Prof_ResetGame();
        ASSERT_TRUE(g_field->Load(c.field, nullptr, c.section));
        Scene_Change(SCENE_FIELD, 0);
        Frames(2);
        EXPECT_EQ(g_bgMode, c.mode);
        if (c.parallax >= 0) {
            EXPECT_EQ(g_field->bg->GetParallax(), c.parallax);
        }
        g_eveReader->End();
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
