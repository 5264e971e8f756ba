// The sound test in the game's own frames on the sample Resource folder: the playlist's entries and its
// faulty lines, playing and stopping entries, the modes, the volume's key repeat, dropped files under the
// two copy names, and leaving back to the music of entry.
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "platform/plat_files.h"
#include "sound/bgm_player.h"
#include "sound/tune_player.h"
#include "support/game_env.h"
#include "support/pad_script.h"
#include "support/test_env.h"

#include <filesystem>
#include <string>

namespace {

class SoundTestSceneTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        g_magnification = 1;
        g_widescreen = 0;
        g_fullScreen = 0;
        g_mobileUi = 1;
        g_rotated = 0;
        ASSERT_TRUE(GameEnv_Start());
        PadScript_Reset();
        g_errorInfo->Reset();
    }
    void TearDown() override {
        PadScript_Reset();
        WinInput_Reset();
        GameEnv_End();
        g_widescreen = 1;
        g_mobileUi = 0;
        g_dropImportMode = 0;
        HeadlessTest::TearDown();
    }
    static bool Frame(uint32_t held = 0) {
        PadScript_Hold(held);
        return Game_Frame();
    }
    static void Press(uint32_t mask) {
        Frame(mask);
        Frame(0);
    }
    void Open() {
        Scene_Change(SCENE_SOUNDTEST, 0);
        Frame();
    }
    // The entry's row by its file name.
    static int32_t Row(const char* file) {
        for (int32_t i = 0; i < SceneSouTest_GetCount(); ++i) {
            if (std::string(SceneSouTest_GetFile(i)) == file) {
                return i;
            }
        }
        return -1;
    }
    std::string BgmPath(const std::string& name) const { return folder->Path() + "/Resource/bgm/" + name; }
};

TEST_F(SoundTestSceneTest, TheSamplePlaylistAndItsFaultyLines) {
    Open();
    EXPECT_EQ(g_dropImportMode, 1);
    EXPECT_EQ(g_sysMenuLock, 1);
    ASSERT_EQ(SceneSouTest_GetCount(), 6);
    EXPECT_STREQ(SceneSouTest_GetTitle(0), "A little ditty");
    EXPECT_STREQ(SceneSouTest_GetFile(0), "ditty");
    EXPECT_STREQ(SceneSouTest_GetExt(0), "zuk");
    EXPECT_STREQ(SceneSouTest_GetFile(4), "opening");
    EXPECT_STREQ(SceneSouTest_GetExt(4), "") << "by name";
    EXPECT_STREQ(SceneSouTest_GetExt(5), "vmgdp");
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    // The background picture is in the sample: its tile goes into slot 1.
    Frame();
    EXPECT_STREQ(g_draw->GetLoadedName(1), "soundtest");

    struct Case {
        const char* what;
        std::string text;
        int32_t count;
        const char* error;
    } cases[] = {
        {"a 33-byte title stops", "One,ditty.zuk\n" + std::string(33, 't') + ",fanfare.zuk\nTwo,x.zuk\n", 1,
         "playlist read(1)"},
        {"a long name plays nothing", "Long,abcdefghijklmnopq.zuk\n", 1, nullptr},
        {"nothing", "/ only a comment\nno comma\n", 0, "playlist read(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder->WriteResourceText("text_EN/!playlist.txt", c.text);
        g_errorInfo->Reset();
        EXPECT_EQ(SceneSouTest_LoadPlaylist(), c.error == nullptr);
        EXPECT_EQ(SceneSouTest_GetCount(), c.count);
        if (c.error) {
            EXPECT_STREQ(g_errorInfo->GetText(), c.error);
        }
    }
    EXPECT_STREQ(SceneSouTest_GetFile(0), "") << "the long name";
    std::string full;
    for (int i = 0; i < PLAYLIST_ROWS + 1; ++i) {
        full += "T" + std::to_string(i) + ",f" + std::to_string(i) + ".zuk\n";
    }
    folder->WriteResourceText("text_EN/!playlist.txt", full);
    g_errorInfo->Reset();
    EXPECT_FALSE(SceneSouTest_LoadPlaylist());
    EXPECT_EQ(SceneSouTest_GetCount(), PLAYLIST_ROWS);
    EXPECT_STREQ(g_errorInfo->GetText(), "playlist read(2048)");
    EXPECT_STREQ(SceneSouTest_GetFile(PLAYLIST_ROWS - 1), "f2047");
}

TEST_F(SoundTestSceneTest, EntriesStartAndStopModesCycleAndMenuBringsTheMusicBack) {
    ASSERT_TRUE(g_tunePlayer->Play("opening", 1));
    Open();
    EXPECT_TRUE(g_tunePlayer->IsStopped()) << "the entry stops the music";
    // Swim twice on the ditty: started, then stopped.
    Frame();
    Press(KEY_SWIM);
    EXPECT_EQ(SceneSouTest_GetPlaying(), 0);
    EXPECT_FALSE(g_bgmPlayer->IsStopped());
    EXPECT_STREQ(g_bgmPlayer->GetName(), "ditty");
    Press(KEY_SWIM);
    EXPECT_EQ(SceneSouTest_GetPlaying(), -1);
    EXPECT_TRUE(g_bgmPlayer->IsStopped());
    // Shot four times: the same mode; in mode 3 Swim plays the ditty again.
    const int32_t mode = SceneSouTest_GetMode();
    for (int i = 0; i < 4; ++i) {
        Press(KEY_SHOT);
    }
    EXPECT_EQ(SceneSouTest_GetMode(), mode);
    Press(KEY_SHOT);
    Press(KEY_SHOT);
    ASSERT_EQ(SceneSouTest_GetMode(), 3);
    Press(KEY_SWIM);
    EXPECT_FALSE(g_bgmPlayer->IsStopped());
    EXPECT_STREQ(g_bgmPlayer->GetName(), "ditty") << "the piece last played, not the one before";
    Press(KEY_SWIM);
    EXPECT_TRUE(g_bgmPlayer->IsStopped());
    Press(KEY_SHOT);
    Press(KEY_SHOT);
    Press(KEY_SHOT); // mode 2: selector and panel

    // "opening": beat 4, tempo 96.
    for (int i = 0; i < 3; ++i) {
        Press(KEY_DOWN);
    }
    Press(KEY_SWIM);
    EXPECT_EQ(SceneSouTest_GetPlaying(), 3);
    EXPECT_STREQ(g_tunePlayer->GetName(), "opening");
    Frame();
    int32_t beat = 0, tempo = 0, measure = 0;
    SceneSouTest_GetShown(&beat, &tempo, &measure);
    EXPECT_EQ(beat, 4);
    EXPECT_EQ(tempo, 96);

    Press(KEY_MENU);
    EXPECT_EQ(g_scene, SCENE_OPTIONS);
    EXPECT_EQ(g_dropImportMode, 0);
    EXPECT_EQ(g_sysMenuLock, 0);
    EXPECT_FALSE(g_tunePlayer->IsStopped());
    EXPECT_STREQ(g_tunePlayer->GetName(), "opening");
    EXPECT_EQ(g_tunePlayer->GetMode(), 1);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(SoundTestSceneTest, APieceThatWasToGoBackReturnsAsItsLoopingPiece) {
    g_tunePlayer->Stop(); // the title's tune
    ASSERT_TRUE(g_bgmPlayer->Play("lullaby", 1));
    ASSERT_TRUE(g_bgmPlayer->Play("fanfare", 3));
    Open();
    EXPECT_TRUE(g_bgmPlayer->IsStopped());
    Frame();
    Press(KEY_SWIM); // the ditty
    Press(KEY_DOWN);
    Press(KEY_SWIM); // the fanfare
    EXPECT_STREQ(g_bgmPlayer->GetName(), "fanfare");
    Press(KEY_MENU);
    ASSERT_EQ(g_scene, SCENE_OPTIONS);
    EXPECT_STREQ(g_bgmPlayer->GetName(), "lullaby") << "not a piece of the visit";
    EXPECT_EQ(g_bgmPlayer->GetMode(), 1);
    EXPECT_FALSE(g_bgmPlayer->IsStopped());
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(SoundTestSceneTest, TheVolumeRepeatsAndKeepsItsBounds) {
    Open();
    Press(KEY_SHOT); // mode 2: the panel
    ASSERT_EQ(SceneSouTest_GetMode(), 2);
    while (SceneSouTest_GetVolume() > 90) {
        Press(KEY_LEFT);
    }
    ASSERT_EQ(SceneSouTest_GetVolume(), 90.0f);
    Frame(KEY_RIGHT);
    EXPECT_EQ(SceneSouTest_GetVolume(), 92.0f) << "at once";
    for (int i = 0; i < 19; ++i) {
        Frame(KEY_RIGHT);
    }
    EXPECT_EQ(SceneSouTest_GetVolume(), 92.0f);
    Frame(KEY_RIGHT);
    EXPECT_EQ(SceneSouTest_GetVolume(), 94.0f) << "20 frames held after the press";
    Frame(KEY_RIGHT);
    EXPECT_EQ(SceneSouTest_GetVolume(), 94.0f);
    Frame(KEY_RIGHT);
    EXPECT_EQ(SceneSouTest_GetVolume(), 96.0f) << "every second frame";
    for (int i = 0; i < 20; ++i) {
        Frame(KEY_RIGHT);
    }
    EXPECT_EQ(SceneSouTest_GetVolume(), 100.0f);
    EXPECT_FLOAT_EQ(g_tunePlayer->GetVolume(), 1.0f);
    EXPECT_EQ(g_bgmPlayer->GetVolume(), 128.0f);
    Frame();
    for (int i = 0; i < 200; ++i) {
        Frame(KEY_LEFT);
    }
    EXPECT_EQ(SceneSouTest_GetVolume(), 4.0f);
    EXPECT_EQ(g_bgmPlayer->GetVolume(), 32.0f);
}

TEST_F(SoundTestSceneTest, DropsTakeTheOtherCopyNameAndLeaveNoCopy) {
    Open();
    const std::string outside = folder->Path() + "/dropped";
    std::filesystem::create_directories(outside);
    std::filesystem::copy_file(BgmPath("ditty.zuk"), outside + "/mine.zuk");
    std::filesystem::copy_file(BgmPath("fanfare.zuk"), outside + "/other.zuk");
    std::filesystem::copy_file(BgmPath("opening.vmtune"), outside + "/song.vmtune");

    ASSERT_TRUE(SceneSouTest_PlayDropped(nullptr, (outside + "/mine.zuk").c_str(), "mine", "zuk"));
    EXPECT_STREQ(g_bgmPlayer->GetSequencer().GetName(), "temp2");
    EXPECT_STREQ(SceneSouTest_GetDropName(), "mine");
    EXPECT_FALSE(g_bgmPlayer->IsStopped());
    const uint32_t firstEvents = g_bgmPlayer->GetSequencer().GetEventCount();
    // A tune in between flips the toggle; the next piece would be "temp2" again, which the sequencer
    // holds: it takes "temp1" and so really plays the new piece.
    ASSERT_TRUE(SceneSouTest_PlayDropped(nullptr, (outside + "/song.vmtune").c_str(), "song", "vmtune"));
    EXPECT_STREQ(g_tunePlayer->GetName(), "temp1");
    Frame();
    int32_t beat = 0, tempo = 0, measure = 0;
    SceneSouTest_GetShown(&beat, &tempo, &measure);
    EXPECT_EQ(beat, 0) << "mode 1: no panel yet";
    Press(KEY_SHOT);
    SceneSouTest_GetShown(&beat, &tempo, &measure);
    EXPECT_EQ(beat, 4) << "the dropped tune's own header, read before its copy went";
    EXPECT_EQ(tempo, 96);
    ASSERT_TRUE(SceneSouTest_PlayDropped(nullptr, (outside + "/other.zuk").c_str(),
                                         "a-very-long-display-name", "zuk"));
    EXPECT_STREQ(g_bgmPlayer->GetSequencer().GetName(), "temp1");
    EXPECT_NE(g_bgmPlayer->GetSequencer().GetEventCount(), firstEvents) << "the new piece";
    EXPECT_STREQ(SceneSouTest_GetDropName(), "a-very-long-dis");
    for (const char* copy : {"temp1.zuk", "temp2.zuk", "temp1.vmtune", "temp2.vmtune"}) {
        EXPECT_FALSE(std::filesystem::exists(BgmPath(copy))) << copy;
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
