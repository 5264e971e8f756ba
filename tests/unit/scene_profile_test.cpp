// The profile scene in the game's own frames, from the sample Resource folder: where the cursor starts,
// saving and clearing with their questions (and when they fail), loading (also at the save lantern), and
// going back.
#include "app/main_window.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/fld_unit.h"
#include "game/game_main.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_profile.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "support/game_env.h"
#include "support/pad_script.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives the profile scene through whole game frames on the headless platform and checks its
// state, its sounds, the slot files and the scene it leads to. A test makes its saves first,
// enters with Scene_Change and a mode, then lets AnswerUntilFree play out the opening text before
// it presses a button. Where a question must be answered yes, the tests set game flag 2 directly,
// except at the lamp, where Swim picks the answer in the event itself. The current slot and the
// cursor are globals that outlive a test, so both are zeroed before and after each one.
class SceneProfileTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        g_mobileUi = 1;
        g_widescreen = 0;
        Headless_SetLocalTime(PlatLocalTime{2031, 5, 3, 14, 5, 0, 0, 0});
        ASSERT_TRUE(GameEnv_Start());
        PadScript_Reset();
        // The base SetUp has to come first, since these paths need its folder. remove_all accepts
        // a path that does not exist, so each test begins with no saved slot whatever the sample
        // folder holds.
        for (int32_t s = 0; s < PROF_SLOT_COUNT; ++s) {
            std::filesystem::remove_all(folder->Resource("profile/profile" + std::to_string(s)));
        }
        g_profSlot = 0;
        g_slotCursor = 0;
    }
    void TearDown() override {
        PadScript_Reset();
        GameEnv_End();
        g_profSlot = 0;
        g_slotCursor = 0;
        Headless_ClearLocalTime();
        g_widescreen = 1;
        g_mobileUi = 0;
        HeadlessTest::TearDown();
    }
    // Held buttons are set before the frame runs, so the frame sees exactly this mask; the default
    // of 0 releases everything.
    static bool Frame(uint32_t held = 0) {
        PadScript_Hold(held);
        return Game_Frame();
    }
    // Takes two frames: one with the button down and one with it up, so that a second Press of the
    // same button counts as a new press.
    static void Press(uint32_t mask) {
        Frame(mask);
        Frame(0);
    }
    // Counts play-once calls since the last Headless_ClearAudioCalls, so tests clear the log just
    // before the press they want to measure.
    static int32_t PlayedCount(int slot) {
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == AUDIO_CALL_PLAY_ONCE && c.slot == slot;
        }
        return n;
    }
    // A saved game in `slot`: a new game in the first field, saved there.
    static void SaveGameIn(int32_t slot) {
        Prof_NewGame();
        ASSERT_TRUE(Prof_SetSlot(slot));
        ASSERT_TRUE(Prof_Save());
    }
    // Frames until the event reader lets the field go (the sample's sections end by themselves or wait
    // for OK, which Swim gives).
    static void AnswerUntilFree(int32_t limit = 600) {
        for (int32_t i = 0; i < limit && g_eveReader->GetLockMode() != 0; ++i) {
            Frame(i % 2 ? KEY_SWIM : 0);
        }
    }
};

TEST_F(SceneProfileTest, WhereTheCursorStarts) {
    struct Case {
        const char* what;
        int32_t mode;
        std::vector<int32_t> used;
        int32_t profSlot, cursorBefore, cursor;
    };
    const Case cases[] = {
        {"load: the current slot", PROF_MODE_LOAD, {0, 2}, 2, 0, 2},
        {"load: the first used", PROF_MODE_LOAD, {1, 2}, 0, 0, 1},
        {"save: none used", PROF_MODE_SAVE, {}, 1, 2, 0},
        {"new: the first empty", PROF_MODE_NEW, {0, 2}, 0, 0, 1},
        {"new: all used keeps the cursor", PROF_MODE_NEW, {0, 1, 2}, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t s = 0; s < PROF_SLOT_COUNT; ++s) {
            std::filesystem::remove_all(folder->Resource("profile/profile" + std::to_string(s)));
        }
        for (int32_t s : c.used) {
            SaveGameIn(s);
        }
        // Set after the saves, because SaveGameIn selects slots itself. In the second case slot 2
        // is saved last, yet the current slot must be the unused 0 for the cursor to fall to 1,
        // the first used.
        g_profSlot = c.profSlot;
        g_slotCursor = c.cursorBefore;
        Scene_Change(SCENE_PROFILE, c.mode);
        EXPECT_EQ(g_slotCursor, c.cursor);
        EXPECT_EQ(g_profState, PROF_STATE_CHOOSING);
        // Slot 1 stands for the slot lines in general: with {0, 2} used its picture must be 0,
        // with {1, 2} it must not be.
        EXPECT_EQ(g_slotSummaries[1].picture != 0,
                  std::find(c.used.begin(), c.used.end(), 1) != c.used.end());
    }
}

TEST_F(SceneProfileTest, SavingAsksFirstAndAFailedSaveGivesTheSlotsBack) {
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    Frame();
    // Ends the first field's greeting at once, so that it is not still running when the profile
    // scene opens.
    g_eveReader->End();
    g_gameFlags->Set(2); // an earlier question's yes must not answer this one
    Scene_Change(SCENE_PROFILE, PROF_MODE_SAVE);
    AnswerUntilFree();
    // The slot file cannot be replaced: the save fails.
    std::filesystem::create_directories(folder->Resource("profile/profile0/blocked"));
    Press(KEY_SWIM);
    EXPECT_EQ(g_profState, PROF_STATE_ASKING);
    EXPECT_FALSE(g_gameFlags->Test(2)) << "cleared before the question";
    Headless_ClearAudioCalls();
    g_gameFlags->Set(2); // the yes
    // One frame is enough to act on the yes; the other four would show a failure that repeats
    // because the flag or the state was left as it was.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(PlayedCount(29), 1) << "one error sound, not one a frame";
    EXPECT_FALSE(g_gameFlags->Test(2));
    EXPECT_EQ(g_profState, PROF_STATE_CHOOSING);

    // Once the slot can be written, the question again, and a yes saves; the field goes on.
    std::filesystem::remove_all(folder->Resource("profile/profile0"));
    Press(KEY_SWIM);
    ASSERT_EQ(g_profState, PROF_STATE_ASKING);
    g_gameFlags->Set(2);
    Frame();
    EXPECT_EQ(g_profState, PROF_STATE_SAVED);
    EXPECT_EQ(g_slotSummaries[0].picture, g_thumb + 1) << "the slot line is made again";
    // From the time given in SetUp, 2031 and 5 become the year and month, 14 the day and 5 the
    // hour; the 3 between them does not appear in the text.
    EXPECT_STREQ(g_slotSummaries[0].dateText, "2031/05/14 05:00"); // the fixed local time
    AnswerUntilFree();
    Frame();
    EXPECT_EQ(g_scene, SCENE_FIELD);
}

TEST_F(SceneProfileTest, ANewGameIntoAUsedSlotClearsItAfterTheYes) {
    SaveGameIn(0);
    SaveGameIn(1);
    SaveGameIn(2);
    // With all three slots used, a new game leaves the cursor where it was, so the press below
    // falls on slot 1.
    g_slotCursor = 1;
    Scene_Change(SCENE_PROFILE, PROF_MODE_NEW);
    AnswerUntilFree();
    Press(KEY_SWIM);
    ASSERT_EQ(g_profState, PROF_STATE_ASKING);
    g_gameFlags->Set(2);
    Frame();
    EXPECT_EQ(g_profState, PROF_STATE_NEWED);
    EXPECT_EQ(folder->ReadResource("profile/profile1").size(), 8u) << "only the magic";
    EXPECT_EQ(g_slotSummaries[1].picture, 0) << "shown as empty";
    EXPECT_EQ(g_profSlot, 1);
    AnswerUntilFree();
    Frame();
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_STREQ(g_field->Name(), "dmPen0");
    // The field's first event needs a frame to run before the life it fills can be checked.
    Frame();
    EXPECT_EQ(g_mpcLifeMax, 8);
    EXPECT_EQ(g_mpcLife, 8) << "the first event fills the new hero's life";
}

TEST_F(SceneProfileTest, LoadingAUsedSlotGoesOnInItsFieldAndAnEmptyOneRefuses) {
    SaveGameIn(2);
    Scene_Change(SCENE_TITLE, 0);
    Frame();
    g_slotCursor = 0;
    Scene_Change(SCENE_PROFILE, PROF_MODE_LOAD);
    EXPECT_EQ(g_slotCursor, 2);
    AnswerUntilFree();
    // The cursor wraps: down from slot 2, the last, gives 0, and the later up from 0 gives 2
    // again.
    Press(KEY_DOWN); // slot 0, empty
    EXPECT_EQ(g_slotCursor, 0);
    Headless_ClearAudioCalls();
    Press(KEY_SWIM);
    EXPECT_EQ(PlayedCount(29), 1);
    EXPECT_EQ(g_scene, SCENE_PROFILE);
    Press(KEY_UP);
    Headless_ClearAudioCalls();
    Press(KEY_SWIM);
    EXPECT_EQ(PlayedCount(26), 1);
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_GT(g_field->captionTimer, 0) << "the loaded field's IN has run";
    // The chosen slot is stored as four bytes, lowest first, so slot 2 reads 2, 0, 0, 0.
    EXPECT_EQ(folder->ReadResource("profile/profidx"), (std::vector<uint8_t>{2, 0, 0, 0}));
}

// A game saved at the lamp and loaded stands on the lamp without being asked again; walking off and back
// asks.
TEST_F(SceneProfileTest, ALoadAtTheSaveLampStartsQuietlyAndTheLampAsksAfterAWalk) {
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    Frame();
    AnswerUntilFree(); // the first field's greeting
    ASSERT_EQ(g_eveReader->GetState(), EVE_IDLE);
    FldUnit* lamp = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Save");
    ASSERT_NE(lamp, nullptr);
    const float lampX = lamp->x, lampY = lamp->y;
    // Frames with the player held at (x, y); true when a touch event (priority 1) started.
    const auto touched = [](int32_t frames, float x, float y) {
        for (int32_t i = 0; i < frames; ++i) {
            g_field->PlacePlayer(x, y);
            Frame();
            if (g_eveReader->GetPriority() == 1) {
                return true;
            }
        }
        return false;
    };
    // Frames until the lamp's question is open.
    const auto asked = [] {
        for (int32_t i = 0; i < 1000; ++i) {
            if (g_eveReader->GetState() == EVE_CHOICE &&
                std::string(g_eveReader->GetChoiceSection()) == "SaveNo") {
                return true;
            }
            Frame();
        }
        return false;
    };
    ASSERT_TRUE(touched(10, lampX, lampY)) << "the lamp's first touch";
    ASSERT_TRUE(asked());
    // Lets the choice's waiting frames pass before Swim is pressed to answer it.
    for (int32_t i = 0; i < EVE_CHOICE_WAIT_FRAMES; ++i) {
        Frame();
    }
    Press(KEY_SWIM); // yes
    AnswerUntilFree();
    ProfThumb thumb;
    ASSERT_TRUE(Prof_ReadSummary(0, &thumb)) << "saved";
    EXPECT_STREQ(thumb.caption, "The First Pen") << "the new game's first save names its place";

    // The load, as the title's Load gives it.
    Scene_Change(SCENE_TITLE, 0);
    Frame();
    Scene_Change(SCENE_PROFILE, PROF_MODE_LOAD);
    AnswerUntilFree();
    Press(KEY_SWIM);
    ASSERT_EQ(g_scene, SCENE_FIELD);
    // Looked up again because the scenes have changed since; the earlier pointer is not used past
    // the load, only the position copied from it.
    lamp = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Save");
    ASSERT_NE(lamp, nullptr);
    float x = 0, y = 0;
    g_field->PlayerPos(&x, &y);
    EXPECT_EQ(x, lampX) << "the save was made on the lamp";
    EXPECT_FALSE(touched(200, x, y)) << "the loaded game starts quietly";
    EXPECT_EQ(g_eveReader->GetState(), EVE_IDLE);
    // Standing 48 to the right for 60 frames must start nothing, and it is this time away that
    // lets the next touch ask again.
    EXPECT_FALSE(touched(60, lampX + 48, lampY)) << "off the lamp";
    EXPECT_TRUE(touched(10, lampX, lampY)) << "back on the lamp";
    EXPECT_TRUE(asked());
}

TEST_F(SceneProfileTest, ShotGoesBackWhereTheSceneCameFrom) {
    struct Case {
        int32_t mode, back;
    };
    // Each pass enters the scene afresh, so the place to return to follows from the mode alone:
    // the field for saving, the title for the other two.
    for (const Case& c : {Case{PROF_MODE_NEW, SCENE_TITLE}, Case{PROF_MODE_LOAD, SCENE_TITLE},
                          Case{PROF_MODE_SAVE, SCENE_FIELD}}) {
        SCOPED_TRACE(c.mode);
        Scene_Change(SCENE_PROFILE, c.mode);
        AnswerUntilFree();
        Press(KEY_SHOT);
        EXPECT_EQ(g_scene, c.back);
    }
}

} // namespace
