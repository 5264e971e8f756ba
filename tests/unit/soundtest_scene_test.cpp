// The sound test in the game's own frames on the sample Resource folder: the playlist's entries and its
// faulty lines, playing and stopping entries, the modes, the volume's key repeat, dropped files under the
// two copy names, and leaving back to the music of entry.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "platform/headless/headless.h"
#include "platform/plat_files.h"
#include "sound/bgm_player.h"
#include "sound/tune_player.h"
#include "support/scene_game_env.h"

#include <filesystem>
#include <string>

namespace {

class SoundTestSceneTest : public SceneGameEnv {
protected:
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
    // Swim on the entry of that file, moved down to from the first row.
    static void PlayEntry(const char* file) {
        for (int32_t i = 0; i < Row(file); ++i) {
            Press(KEY_DOWN);
        }
        Press(KEY_SWIM);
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

// A piece of entry that was to go back to a looping one (an event's, over the field's loop), whatever the
// visit played, the loop itself included: a sequencer piece has lost its place, so leaving goes back to the
// loop where that piece interrupted it; a tune plays once again and then goes back there.
TEST_F(SoundTestSceneTest, APieceThatWasToGoBackReturnsToItsLoopWhereItWasLeft) {
    g_tunePlayer->Stop(); // the title's tune
    ASSERT_TRUE(g_bgmPlayer->Play("lullaby", 1));
    for (int i = 0; i < 12; ++i) {
        Headless_AdvanceTick(400); // a tick of the lullaby a frame
        Frame();
    }
    const int32_t where = g_bgmPlayer->GetSequencer().GetPosition();
    ASSERT_GT(where, 4);
    ASSERT_TRUE(g_bgmPlayer->Play("fanfare", 3));
    const BgmSequencer::ReturnState kept = g_bgmPlayer->GetSequencer().GetReturnState();
    ASSERT_EQ(kept.savedPosition, where);
    Open();
    EXPECT_TRUE(g_bgmPlayer->IsStopped());
    Frame();
    PlayEntry("ditty");
    PlayEntry("lullaby"); // from its start
    ASSERT_STREQ(g_bgmPlayer->GetName(), "lullaby");
    Headless_AdvanceTick(400);
    Frame();
    Press(KEY_MENU);
    ASSERT_EQ(g_scene, SCENE_OPTIONS);
    const BgmSequencer& sequencer = g_bgmPlayer->GetSequencer();
    EXPECT_STREQ(g_bgmPlayer->GetName(), "lullaby");
    EXPECT_EQ(g_bgmPlayer->GetMode(), 1);
    EXPECT_FALSE(g_bgmPlayer->IsStopped());
    EXPECT_EQ(sequencer.GetPosition(), where) << "where the fanfare interrupted it";
    EXPECT_EQ(sequencer.GetReturnState().savedLoopPosition, kept.savedLoopPosition);
    EXPECT_EQ(sequencer.GetReturnState().resume, 0) << "returned: nothing more to go back to";
    Headless_AdvanceTick(400);
    Frame();
    EXPECT_GT(sequencer.GetPosition(), where) << "and it goes on from there";

    // The tune player: the title tune loops into its third measure, then a once-played tune interrupts it.
    g_bgmPlayer->Stop();
    g_tunePlayer->Stop();
    ASSERT_TRUE(g_tunePlayer->Play("opening", 1));
    Headless_PullAudio(44100 * 6); // 2.5-second measures
    ASSERT_EQ(g_tunePlayer->GetPlayMeas(), 3);
    ASSERT_TRUE(g_tunePlayer->Play("abyss", 3));
    Open();
    EXPECT_TRUE(g_tunePlayer->IsStopped());
    Frame();
    PlayEntry("opening"); // the title tune from its start
    ASSERT_STREQ(g_tunePlayer->GetName(), "opening");
    EXPECT_EQ(g_tunePlayer->GetPlayMeas(), 1);
    for (int32_t i = Row("opening"); i < Row("abyss"); ++i) {
        Press(KEY_DOWN);
    }
    Press(KEY_SWIM); // and the once-played tune itself, looping
    ASSERT_STREQ(g_tunePlayer->GetName(), "abyss");
    Headless_PullAudio(44100 * 3);
    Press(KEY_MENU);
    EXPECT_STREQ(g_tunePlayer->GetName(), "abyss");
    EXPECT_EQ(g_tunePlayer->GetMode(), 3);
    EXPECT_FALSE(g_tunePlayer->IsStopped());
    EXPECT_EQ(g_tunePlayer->GetPlayMeas(), 1) << "again from its start";
    Headless_PullAudio(44100 * 20);
    Frame();
    EXPECT_STREQ(g_tunePlayer->GetName(), "abyss") << "still playing";
    Headless_PullAudio(44100 * 11); // the abyss plays 30 seconds, once
    Frame();
    EXPECT_STREQ(g_tunePlayer->GetName(), "opening");
    EXPECT_EQ(g_tunePlayer->GetMode(), 1);
    EXPECT_FALSE(g_tunePlayer->IsStopped());
    EXPECT_EQ(g_tunePlayer->GetPlayMeas(), 3) << "where the once-played tune interrupted it";
    EXPECT_EQ(g_tunePlayer->GetReturnState().resume, 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// Music of entry that goes back to nothing plays again in its mode, and what the players would go back
// to afterwards is what it was at entry: no piece of the visit.
TEST_F(SoundTestSceneTest, MusicOfEntryPlaysAgainInItsModeAndKeepsItsReturns) {
    g_tunePlayer->Stop();
    ASSERT_TRUE(g_bgmPlayer->Play("ditty", 1));
    ASSERT_TRUE(g_bgmPlayer->Play("lullaby", 2));
    Open();
    Frame();
    PlayEntry("fanfare");
    ASSERT_STREQ(g_bgmPlayer->GetName(), "fanfare");
    Press(KEY_MENU);
    EXPECT_STREQ(g_bgmPlayer->GetName(), "lullaby");
    EXPECT_EQ(g_bgmPlayer->GetMode(), 2);
    EXPECT_FALSE(g_bgmPlayer->IsStopped());
    EXPECT_EQ(g_bgmPlayer->GetSequencer().GetPosition(), 0) << "again from its start";
    EXPECT_STREQ(g_bgmPlayer->GetSequencer().GetPreviousName(), "ditty") << "not the fanfare";

    // A looping tune plays again from its start; a once-played tune later still goes back to it, where
    // it was then.
    g_bgmPlayer->Stop();
    ASSERT_TRUE(g_tunePlayer->Play("opening", 1));
    Headless_PullAudio(44100 * 3);
    Open();
    Frame();
    PlayEntry("abyss");
    ASSERT_STREQ(g_tunePlayer->GetName(), "abyss");
    Press(KEY_MENU);
    EXPECT_STREQ(g_tunePlayer->GetName(), "opening");
    EXPECT_EQ(g_tunePlayer->GetMode(), 1);
    EXPECT_EQ(g_tunePlayer->GetPlayMeas(), 1);
    Headless_PullAudio(44100 * 6);
    ASSERT_EQ(g_tunePlayer->GetPlayMeas(), 3);
    ASSERT_TRUE(g_tunePlayer->Play("abyss", 3));
    Headless_PullAudio(44100 * 31); // the abyss plays 30 seconds
    g_tunePlayer->Update();
    EXPECT_STREQ(g_tunePlayer->GetName(), "opening");
    EXPECT_EQ(g_tunePlayer->GetPlayMeas(), 3);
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
