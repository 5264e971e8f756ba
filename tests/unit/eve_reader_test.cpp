// The event reader's runtime: starts and priorities, the frame's states, text stepping, choices,
// messages, registers, the ending, and scripts that go wrong. The pad is the real one, pressed by
// pointers at its buttons with one mask per frame.
#include "app/debug_log.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/scene.h"
#include "game/settings.h"
#include "support/input_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

constexpr uint32_t SWIM = KEY_SWIM;
constexpr uint32_t SHOT = KEY_SHOT;
constexpr uint32_t DOWN = KEY_DOWN;

// The fixture owns its reader and steps it directly, without the game's frame loop. The global
// g_eveReader is left alone, so a test whose commands reach the reader through that global has to
// set it itself.
class EveRunTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
        // The frame counts below rest on this setting: at 3 a glyph comes every third frame, so
        // "ab" is out by frame 4 and a wait of 8 to 12 frames leaves room for the command behind
        // it.
        g_textSpeed = 3;
        g_touchPad->SetEnabledButtons(0xFFFF);
        // Where each button is, while all are enabled (a choice enables fewer).
        for (int32_t i = 0; i < TOUCH_PAD_CAPACITY; ++i) {
            const TouchButton* b = g_touchPad->GetButton(i);
            // Empty slots and buttons without a mask are passed over. When two buttons share a
            // mask, the first one found gives the position.
            if (b && b->mask && !places.count(b->mask)) {
                places[b->mask] = {b->x, b->y};
            }
        }
        // Step presses just the buttons found here. Without this check a missing one would make
        // its presses silently do nothing, and the tests would fail far from the cause.
        ASSERT_TRUE(places.count(SWIM) && places.count(SHOT) && places.count(DOWN));
        MakeReader();
    }

    void TearDown() override {
        // The fingers are lifted and the reader destroyed while the pad, the language setting and
        // the base's objects still exist; the base's own TearDown comes last.
        ReleaseAll();
        reader.reset();
        delete g_langSetting;
        g_langSetting = nullptr;
        // The speed is a global that one test changes, so it is put back for whatever runs next.
        g_textSpeed = 3;
        InputTest::TearDown();
    }

    void MakeReader() {
        // The box gets three rows, the three that Text() joins. Assigning over an existing reader
        // destroys the old one, so a test may call this again for a fresh start.
        reader = std::make_unique<EveReader>(24, 3, 1 << 16);
        // Four number registers of 8 bytes each: seven characters and the terminator. Tests of cut
        // numbers and of index 4 being out of range depend on these sizes.
        ASSERT_TRUE(reader->InitRegN(4, 8));
        ASSERT_TRUE(reader->InitRegT(4));
    }

    // Writes and loads the resident script "fix".
    void Load(const std::string& script) {
        folder->WriteResourceText("text_EN/fix.qveve", script);
        ASSERT_TRUE(reader->Load("fix", true)) << Error();
    }

    // One frame: the buttons of `mask` held (newly pressed when they were not held the frame before),
    // the pad read, the reader stepped.
    EveRequest* Step(uint32_t mask = 0) {
        // Compares the wanted mask with what is already held and acts on the differences alone.
        // Two calls with the same mask are therefore one long press; a second press needs a frame
        // without the bit, or ReleaseAll, in between.
        for (auto& [bit, place] : places) {
            const bool want = (mask & bit) != 0;
            if (want && !held.count(bit)) {
                g_pointerList->Press(place.first, place.second);
                held[bit] = true;
            } else if (!want && held.count(bit)) {
                g_pointerList->Release(place.first, place.second);
                held.erase(bit);
            }
        }
        // The pad is read before the reader is updated, so a button pressed in this call is seen
        // by the reader in the same frame.
        Frame();
        return reader->Update();
    }
    // `count` frames with the same mask.
    void Steps(int count, uint32_t mask = 0) {
        for (int i = 0; i < count; ++i) {
            Step(mask);
        }
    }
    // Lifts the pointers without running a frame; the next Step reads the release. Clearing `held`
    // lets that button be pressed anew later.
    void ReleaseAll() {
        for (auto& [bit, place] : places) {
            if (held.count(bit)) {
                g_pointerList->Release(place.first, place.second);
            }
        }
        held.clear();
    }

    // Frames after the start at which each glyph of the first row reached the box.
    std::vector<int> GlyphFrames(uint32_t mask) {
        std::vector<int> frames;
        int seen = 0;
        // Stops when the reader leaves EVE_RUN, for example at a key wait, or after 20 frames. The
        // slowest case, speed 5 with four glyphs, needs 16.
        for (int frame = 1; frame <= 20 && reader->GetState() == EVE_RUN; ++frame) {
            Step(mask);
            // Catches up by one entry per glyph, so two glyphs that arrive in the same frame give
            // that frame's number twice.
            for (; reader->GetTextBox()->GetLine(0)->GetLength() > seen; ++seen) {
                frames.push_back(frame);
            }
        }
        return frames;
    }

    // The glyphs committed to a box row.
    std::string Row(int r) {
        std::string s;
        const GlyphLine* line = reader->GetTextBox()->GetLine(r);
        for (int i = 0; line && i < line->GetLength(); ++i) {
            // The cast keeps one byte of the code, enough for the ASCII text of these scripts. A
            // row the box does not have gives an empty string.
            s += (char)line->CodeAt(i);
        }
        return s;
    }
    // The rows are joined by bars, so an empty box reads "||" and text in the middle row alone
    // reads "|cd|".
    std::string Text() { return Row(0) + "|" + Row(1) + "|" + Row(2); }
    static std::string Error() { return g_errorInfo->IsSet() ? g_errorInfo->GetText() : ""; }

    std::unique_ptr<EveReader> reader;
    // From a button's mask to the point where a pointer presses it, noted once in SetUp.
    std::map<uint32_t, std::pair<float, float>> places;
    // The presence of a key is what counts: releasing erases the entry, and the stored value is
    // not read.
    std::map<uint32_t, bool> held;
};

// A start is refused when its priority is lower than the running event's; an equal or higher one
// replaces it.
TEST_F(EveRunTest, PrioritiesDecideWhichStartWins) {
    Load("*'Touch'\nab<stop\n*'Enter'\ncd<nodc\n*'Other'\nef<nodc\n");
    struct Case {
        const char* title;
        const char* first;
        int32_t firstPriority;
        const char* second;
        int32_t secondPriority;
        bool secondStarts;
    };
    const Case cases[] = {
        {"a touch is refused while a field entry runs", "Enter", 4, "Touch", 1, false},
        {"an equal priority replaces the running event at once", "Enter", 1, "Other", 1, true},
        {"a higher one too", "Touch", 1, "Enter", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Puts the priority back to 0. Otherwise the priority left by the previous case could
        // refuse this case's first start.
        reader->End();
        ASSERT_TRUE(reader->StartSection(c.first, c.firstPriority));
        // Runs one frame, so the first event has moved off its section's beginning and a start
        // that wrongly reset the position would show.
        Step();
        const int32_t pos = reader->GetPos();
        EXPECT_EQ(reader->StartSection(c.second, c.secondPriority), c.secondStarts);
        EXPECT_EQ(reader->GetPriority(), c.secondStarts ? c.secondPriority : c.firstPriority);
        if (!c.secondStarts) {
            EXPECT_EQ(reader->GetPos(), pos) << "a refused start changes nothing";
        } else {
            // A successful start sets the position and the state but runs nothing yet; the
            // section's first byte is handled by the next Update.
            EXPECT_EQ(reader->GetPos(), reader->GetSection(reader->FindSection(c.second))->offset);
            EXPECT_EQ(reader->GetState(), EVE_RUN);
        }
    }

    // stop leaves the reader idle but keeps its priority until something ends the event.
    reader->End();
    // Priority 2 outlives the stop, so a start with 1 is refused and one with 2 is taken. After
    // End even 1 is enough.
    ASSERT_TRUE(reader->StartSection("Touch", 2));
    Steps(12);
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(reader->GetPriority(), 2);
    EXPECT_FALSE(reader->StartSection("Other", 1));
    EXPECT_TRUE(reader->StartSection("Other", 2));
    reader->End();
    EXPECT_EQ(reader->GetPriority(), 0);
    EXPECT_TRUE(reader->StartSection("Other", 1));
}

TEST_F(EveRunTest, AKeyWaitTakesOkFromItsEleventhFrame) {
    Load("*'A'\n<lump\nx<nodc\ny<nodE\n");
    for (int pressAt : {10, 11}) {
        SCOPED_TRACE(pressAt);
        ASSERT_TRUE(reader->StartSection("A", 1));
        Step(); // runs to the key wait
        ASSERT_EQ(reader->GetState(), EVE_WAIT_KEY);
        // With the press below, this puts OK in the wait's frame number pressAt: nine empty frames
        // and a press make the 10th, which is still ignored, and ten and a press make the 11th,
        // which is taken.
        Steps(pressAt - 1);
        Step(SWIM);
        EXPECT_EQ(reader->GetState(), pressAt > 10 ? EVE_RUN : EVE_WAIT_KEY);
        // Without the release the next round's press would be a continued hold and not a new
        // press.
        ReleaseAll();
        reader->End();
    }
    // The end wait ends the event after OK, on the frame after.
    ASSERT_TRUE(reader->StartSection("A", 1));
    // One frame to reach the wait and eleven within it, so Shot falls in the 12th and is taken.
    // Shot confirms a key wait just as Swim does.
    Steps(12);
    Step(SHOT);
    ASSERT_EQ(reader->GetState(), EVE_RUN);
    // This frame also lets go of Shot, which makes the press at the end wait a new one.
    Step(); // runs "y" and reaches nodE
    ASSERT_EQ(reader->GetState(), EVE_WAIT_KEY_END);
    Steps(11);
    Step(SHOT);
    EXPECT_EQ(reader->GetState(), EVE_END);
    // EVE_END is a state of its own lasting until the next Update: the box is still open here, and
    // closing it and clearing the status come with that update.
    EXPECT_EQ(reader->GetStatus() & EVE_STATUS_BOX_OPEN, EVE_STATUS_BOX_OPEN);
    Step();
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(reader->GetStatus(), 0) << "the box is closed by the end";
}

// The setting is the number of frames from one glyph to the next; holding Swim or Shot brings it
// down to one. txtW shifts it for the section: with '1', setting 5 acts as 3 and gives frames 1,
// 4, 7, 10.
TEST_F(EveRunTest, TextSpeedSetsTheFramesPerGlyph) {
    Load("*'T'\nabcd<nodc\n*'W'\n<txtW'1'\nabcd<nodc\n");
    struct Case {
        const char* section;
        int32_t setting;
        uint32_t mask;
        std::vector<int> frames;
    };
    const Case cases[] = {
        // The start counts as full, so the first glyph comes at once, then one every third frame.
        {"T", 3, 0, {1, 4, 7, 10}},
        {"T", 3, SWIM, {1, 2, 3, 4}},
        {"T", 1, 0, {1, 2, 3, 4}},
        {"T", 9, SHOT, {1, 2, 3, 4}},
        {"T", 5, 0, {1, 6, 11, 16}},
        // txtW 1 is two frames faster than the setting 3.
        {"W", 3, 0, {1, 2, 3, 4}},
        {"W", 5, 0, {1, 4, 7, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " setting " + std::to_string(c.setting) + " mask " +
                     std::to_string(c.mask));
        g_textSpeed = c.setting;
        reader->End();
        ASSERT_TRUE(reader->StartSection(c.section, 1));
        EXPECT_EQ(GlyphFrames(c.mask), c.frames);
        EXPECT_EQ(Row(0), "abcd");
        ReleaseAll();
        // Lets the pad read the release before the next case begins, so a held button does not
        // carry over into its timing.
        Step();
    }
}

TEST_F(EveRunTest, LumpPutsOutTheTextInOneFrame) {
    // A '>' ends the row by itself. The line end right behind it falls on a row that is still
    // empty and adds no further one, so the second text lands in row 1.
    Load("*'L'\n<lump\nThe first row of text>\nthe second row\n<nodc\n");
    ASSERT_TRUE(reader->StartSection("L", 1));
    Step();
    EXPECT_EQ(Text(), "The first row of text|the second row|");
    EXPECT_EQ(reader->GetState(), EVE_WAIT_KEY);
    // Shown text sets this flag; the end of an event reads it to decide whether the player is
    // halted.
    EXPECT_TRUE(reader->GetFlags() & EVE_FLAG_STOP_PLAYER);
}

TEST_F(EveRunTest, ChoicesWaitThirtyFramesUnlessAnotherJustWaited) {
    Load("*'S'\n<jmpS'Yes,No,B'\nyes<frez\n*'C'\n<jmpS'Yes,No,B'\n<jmpC'Go,Stay,B'\n"
         "first<frez\n*'B'\nsecond<frez\n");
    // jmpS: OK is taken from the 30th frame on.
    for (int pressAt : {29, 30}) {
        SCOPED_TRACE(pressAt);
        reader->End();
        ASSERT_TRUE(reader->StartSection("S", 1));
        Step();
        ASSERT_EQ(reader->GetState(), EVE_CHOICE);
        // The choice narrows the pad to its own buttons; only the low byte is compared, and higher
        // bits are left out of the check.
        EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0xFF, EVE_BUTTONS_CHOICE);
        // Swim falls in the choice's frame number pressAt: 28 empty frames and a press make the
        // 29th, which is refused, 29 and a press the 30th, which is taken.
        Steps(pressAt - 1);
        Step(SWIM);
        EXPECT_EQ(reader->GetState(), pressAt == 30 ? EVE_RUN : EVE_CHOICE);
        ReleaseAll();
    }
    Steps(10);
    EXPECT_EQ(Row(0), "yes") << "the first item goes on behind the command";

    // A jmpC right after the jmpS: its guard counts on, so OK is taken at once.
    reader->End();
    // The earlier choice left fewer buttons enabled, so all are switched on again before the next
    // run.
    g_touchPad->SetEnabledButtons(0xFFFF);
    ASSERT_TRUE(reader->StartSection("C", 1));
    Step();
    Steps(30);
    Step(SWIM);
    ReleaseAll();
    // Besides reaching the second choice, this frame lets the pad see Swim released; the press
    // that follows must be a new one.
    Step(); // runs on to the jmpC
    ASSERT_EQ(reader->GetState(), EVE_CHOICE_CANCEL);
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0xFF, EVE_BUTTONS_CHOICE_CANCEL);
    Step(SWIM);
    EXPECT_EQ(reader->GetState(), EVE_RUN);
    ReleaseAll();
    Steps(20);
    EXPECT_EQ(Row(0), "first");
}

// Both ways of refusing lead to the third argument's section. Down and Shot work in the choice's
// very first frame; the thirty-frame guard holds back OK alone, which is why the Down path waits
// before Swim.
TEST_F(EveRunTest, TheSecondItemAndShotBothJump) {
    Load("*'C'\n<jmpC'Go,Stay,B'\nfirst<frez\n*'B'\nsecond<frez\n");
    const uint32_t firstKeys[] = {DOWN, SHOT};
    for (uint32_t key : firstKeys) {
        SCOPED_TRACE(key);
        reader->End();
        g_touchPad->SetEnabledButtons(0xFFFF);
        ASSERT_TRUE(reader->StartSection("C", 1));
        Step();
        ASSERT_EQ(reader->GetState(), EVE_CHOICE_CANCEL);
        Step(key);
        if (key == DOWN) {
            EXPECT_EQ(reader->GetChoiceMenu()->GetCursor(), 1);
            ReleaseAll();
            Steps(30);
            Step(SWIM);
        }
        EXPECT_EQ(reader->GetState(), EVE_RUN);
        // The jump has been made but nothing of the target has run: the position is exactly the
        // section's beginning.
        EXPECT_EQ(reader->GetPos(), reader->GetSection(reader->FindSection("B"))->offset);
        ReleaseAll();
        Steps(20);
        EXPECT_EQ(Row(0), "second");
        EXPECT_EQ(reader->GetPriority(), 1) << "a choice's jump keeps the running priority";
    }
}

TEST_F(EveRunTest, MessagesGoOnOrHoldAndRegistersShowTheirText) {
    Load("*'R'\n<lump\n<regN'0'\n>x<regN'3'\n<nodc\n*'Bad'\n<regN'4'\nafter<frez\n");
    ASSERT_TRUE(reader->SetRegN(0, 1234567890)); // cut to 7 characters
    ASSERT_TRUE(reader->SetRegN(3, -5));
    // Valid indices are 0 to 3. One past the end and a negative one are both refused with false,
    // and nothing is written.
    EXPECT_FALSE(reader->SetRegN(4, 1));
    EXPECT_FALSE(reader->SetRegT(-1, "x"));
    ASSERT_TRUE(reader->StartSection("R", 1));
    // Leaves several frames for the registers' text to go out, and stops as soon as the key wait
    // is reached.
    for (int i = 0; i < 5 && reader->GetState() != EVE_WAIT_KEY; ++i) {
        Step();
    }
    EXPECT_EQ(Text(), "1234567|x-5|");

    // regN 4 is one past the registers: an error, and the event goes on behind it the next frame.
    reader->End();
    ASSERT_TRUE(reader->StartSection("Bad", 1));
    Step();
    // Compares the beginning alone, since the rest of the message is not fixed here.
    EXPECT_EQ(Error().rfind("event reader act scan(", 0), 0u) << Error();
    EXPECT_EQ(reader->GetState(), EVE_RUN);
    // Five glyphs at three frames each come at frames 1, 4, 7, 10 and 13, so 20 frames are plenty.
    Steps(20);
    EXPECT_EQ(Row(0), "after");

    // A message shown from outside with keep-open ends in EVE_HOLD, the box open, no wait cursor.
    reader->End();
    // Makes the whole message appear in one frame, so a single Step is enough to reach the hold.
    reader->SetInstantText();
    ASSERT_TRUE(reader->ShowText("kept>open", true, false));
    Step();
    EXPECT_EQ(reader->GetState(), EVE_HOLD);
    EXPECT_EQ(Text(), "kept|open|");
    EXPECT_TRUE(reader->GetTextBox()->IsOpen());
    Steps(5, SWIM);
    EXPECT_EQ(reader->GetState(), EVE_HOLD) << "only a call from outside moves a hold on";
    EXPECT_FALSE(reader->ShowText(nullptr, false, false));
}

TEST_F(EveRunTest, AnIdleUpdateMovesOnlyTheItemPicture) {
    // The script is loaded but no section is started, so the reader stays idle throughout.
    Load("*'A'\nab<nodc\n");
    reader->GetItemBox()->SelectByNumber(3, true);
    const float drop = reader->GetItemBox()->GetDropIn();
    reader->GetTextBox()->PutChar("z", 1, false); // pending until a text-box update
    Step();
    EXPECT_LT(reader->GetItemBox()->GetDropIn(), drop);
    EXPECT_EQ(reader->GetTextBox()->GetPending(), 'z') << "no text-box update while idle";
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
}

// Text sets the stop flag and plMv clears it. In "M" the move comes after the text, so the speed
// of 2 survives the end; in "T" text follows the move and the end sets the speed to 0.
TEST_F(EveRunTest, EndStopsThePlayerOnlyWhenTextRanSinceTheLastPlMv) {
    Load("*'M'\nhi<plMv'2,0'\n<exit\n*'T'\n<plMv'2,0'\nhi<exit\n");
    // The end touches the player and reads the game flags, which this fixture does not make. Both
    // are deleted and set to null below, so later tests start without them.
    g_field = new Field(16, 4, 4);
    g_gameFlags = new QvFlag(GAME_FLAG_COUNT, 0);
    const struct {
        const char* section;
        bool noMap; // game flag 10
        float vx;   // the player's speed after the end
        uint32_t buttons;
    } cases[] = {
        {"M", false, 2.0f, EVE_BUTTONS_FIELD_MAP},
        {"T", false, 0.0f, EVE_BUTTONS_FIELD_MAP},
        {"T", true, 0.0f, EVE_BUTTONS_FIELD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + (c.noMap ? " without Map" : ""));
        if (c.noMap) {
            // The flag is not cleared again, so the case that sets it has to stay last in the
            // table.
            g_gameFlags->Set(EVE_GAME_FLAG_NO_MAP);
        }
        // Starts from the narrow set of buttons, so the wider set found afterwards must come from
        // the event's end.
        g_touchPad->SetEnabledButtons(EVE_BUTTONS_OK);
        ASSERT_TRUE(reader->StartSection(c.section, 1));
        // Both locks are set by hand after the start; finding them cleared below shows that the
        // end does it, as the scripts hold no unlocking command.
        reader->SetLockMode(3);
        reader->SetKeyLock(true);
        Steps(10);
        EXPECT_EQ(reader->GetState(), EVE_IDLE);
        EXPECT_EQ(g_field->player.vx, c.vx);
        EXPECT_EQ(reader->GetFlags() & EVE_FLAG_STOP_PLAYER, 0);
        EXPECT_EQ(reader->GetLockMode(), 0);
        EXPECT_FALSE(reader->IsKeyLocked());
        EXPECT_EQ(reader->GetPositionCode(), EVE_POSITION_DEFAULT);
        EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x40FF, c.buttons) << "the field's buttons are back";
    }
    delete g_gameFlags;
    g_gameFlags = nullptr;
    delete g_field;
    g_field = nullptr;
}

// Faults of scripts that go wrong: each leaves the reader in a state the game can go on from.
TEST_F(EveRunTest, AFailedJumpEndsTheEventAndAFailedStartChangesNothing) {
    // Section "J" locks first and then jumps to a name that does not exist. Unlike a bad register
    // number, which is skipped, a failed jump ends the event, and with it the lock and the
    // priority.
    Load("*'J'\n<lkFU'3'\n<jump'Nowhere'\nnot "
         "shown<nodc\n*'C'\n<jmpC'a,b,Gone'\n<nodc\n*'Run'\nxy<nodc\n");
    g_touchPad->SetEnabledButtons(0xFFFF);
    ASSERT_TRUE(reader->StartSection("J", 1));
    Step();
    EXPECT_EQ(Error(), "inv-section: Nowhere");
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(reader->GetPriority(), 0);
    EXPECT_EQ(reader->GetLockMode(), 0);
    EXPECT_NE(g_touchPad->GetEnabledButtons() & KEY_MAP, 0u) << "the field's buttons are given back";
    EXPECT_EQ(Row(0), "");
    EXPECT_TRUE(reader->StartSection("Run", 1)) << "a touch event may start again";

    // The same for a choice's section.
    g_errorInfo->Reset();
    ASSERT_TRUE(reader->StartSection("C", 1));
    Step();
    // Shot takes the cancel path at once, which looks up "Gone" and fails just as the jump command
    // did.
    Step(SHOT);
    EXPECT_EQ(Error(), "inv-section: Gone");
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(reader->GetPriority(), 0);

    // From outside, a missing name is reported and the running event goes on untouched.
    ReleaseAll();
    ASSERT_TRUE(reader->StartSection("Run", 2));
    Step();
    const int32_t pos = reader->GetPos();
    g_errorInfo->Reset();
    // Priority 3 would beat the running 2, but the missing name decides: priority, state and
    // position all stay as they were.
    EXPECT_FALSE(reader->StartSection("Missing", 3));
    EXPECT_EQ(Error(), "inv-section: Missing");
    EXPECT_EQ(reader->GetPriority(), 2);
    EXPECT_EQ(reader->GetState(), EVE_RUN);
    EXPECT_EQ(reader->GetPos(), pos);
}

TEST_F(EveRunTest, AnEventEndedByItsOwnCommandRunsNoFurther) {
    // rest enters the title, whose entry ends the event; the text behind it is not run in the title.
    Load("*'R'\n<lump\nab<rest\ncd<nodc\n");
    // rest changes these scene globals for real. They are saved here and put back after the step,
    // so later tests do not find themselves in the title.
    const int32_t scene = g_scene, mainScene = g_sceneMain;
    const intptr_t mainParam = g_sceneMainParam;
    // The title's entry ends the event through the global pointer, so it must name this reader
    // during the step. It is cleared right after, as the fixture goes on owning the object.
    g_eveReader = reader.get();
    ASSERT_TRUE(reader->StartSection("R", 1));
    Step();
    g_eveReader = nullptr;
    EXPECT_EQ(g_scene, SCENE_TITLE);
    g_scene = scene, g_sceneMain = mainScene, g_sceneMainParam = mainParam;
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(reader->GetPriority(), 0);
    EXPECT_EQ(Text(), "||") << "the box was closed and reset by the end, and nothing came after";
    // Thirteen bytes: five for <lump, one line end, two for "ab" and five for <rest. The section's
    // offset is thus the first byte behind its header line.
    EXPECT_EQ(reader->GetPos(), reader->GetSection(0)->offset + 13) << "stopped right behind rest";
    Steps(3);
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
}

TEST_F(EveRunTest, RunningOffTheEndEndsTheEvent) {
    // Ways to run out of data: plain text with no command behind it, a bare '<', and commands that
    // are not complete.
    const std::vector<std::string> tails = {"ab", "ab<", "ab<\x05", "ab<\x7F\0\0\0"};
    for (const std::string& tail : tails) {
        SCOPED_TRACE(tail.size());
        MakeReader();
        Load("*'E'\n" + tail);
        g_errorInfo->Reset();
        // Starting with 3 makes the later check of 0 meaningful: an event that died without giving
        // up its priority would block touch events.
        ASSERT_TRUE(reader->StartSection("E", 3));
        Steps(10);
        EXPECT_EQ(Error().rfind("event reader act scan(0x", 0), 0u) << Error();
        EXPECT_EQ(reader->GetState(), EVE_IDLE);
        EXPECT_EQ(reader->GetPriority(), 0) << "lower events may start again";
        EXPECT_EQ(reader->GetStatus(), 0);
    }
}

TEST_F(EveRunTest, ALoopThatNeverWaitsIsEnded) {
    // The s suffix keeps the zero byte inside the script; a plain literal would be cut there when
    // turned into a string.
    Load("*'Loop'\n<jump'Loop'\n*'Zero'\n<lump\na\0b<nodc\n"s);
    ASSERT_TRUE(reader->StartSection("Loop", 1));
    // The section jumps to itself without waiting, so the reader itself must break off within this
    // one Update; otherwise the call would not return.
    Step();
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(Error().rfind("event reader act scan(", 0), 0u) << Error();
    // A zero byte in text shows nothing and holds nothing.
    ASSERT_TRUE(reader->StartSection("Zero", 1));
    Step();
    EXPECT_EQ(Row(0), "ab");
    EXPECT_EQ(reader->GetState(), EVE_WAIT_KEY);
}

TEST_F(EveRunTest, StartsAndResumeGiveTheBoxTheScriptEncoding) {
    // A Shift-JIS script; a detected UTF-8 description leaves the box in UTF-8.
    Load("*'A'\nab<shop'Stall'\ncd<nodc\n*'B'\nx<nodc\n");
    // Runs "A" up to its shop command first, because the Resume case needs a place behind that
    // command to go on from.
    ASSERT_TRUE(reader->StartSection("A", 1));
    Steps(8);
    EveRequest* request = reader->GetRequest();
    ASSERT_EQ(request->code, EVE_REQ_SHOP);
    EXPECT_STREQ(request->name, "Stall");
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    reader->ClearRequest();

    const struct {
        const char* title;
        std::function<void()> restart;
    } cases[] = {
        {"Resume", [&] { reader->Resume(); }},
        {"a start from outside", [&] { ASSERT_TRUE(reader->StartSection("B", 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Switches the box to the other encoding before each restart, so the 0 found afterwards
        // must have been set by the restart.
        ASSERT_TRUE(reader->ShowText("plain", false, true));
        EXPECT_EQ(reader->GetTextBox()->GetEncoding(), 1) << "ASCII counts as UTF-8";
        c.restart();
        EXPECT_EQ(reader->GetTextBox()->GetEncoding(), 0);
    }
    // A jump keeps whatever the box has.
    reader->GetTextBox()->SetEncoding(1);
    EXPECT_TRUE(reader->Jump("A"));
    EXPECT_EQ(reader->GetTextBox()->GetEncoding(), 1);
}

TEST_F(EveRunTest, ResumeGoesOnBehindTheShopCommand) {
    Load("*'A'\nab<shop'Stall'\ncd<nodc\n");
    ASSERT_TRUE(reader->StartSection("A", 1));
    Steps(8);
    ASSERT_EQ(reader->GetRequest()->code, EVE_REQ_SHOP);
    reader->ClearRequest();
    reader->Resume();
    EXPECT_EQ(reader->GetState(), EVE_RUN);
    // An exact comparison: the row flag is set and the others are clear, including the stop flag
    // that "ab" had brought.
    EXPECT_EQ(reader->GetFlags(), EVE_FLAG_ROW_TEXT);
    Steps(10);
    // The box was reset; the row counts as holding text, so the line end behind the command moves on.
    EXPECT_EQ(Text(), "|cd|");
    // The priority is kept across the shop, so the second half of the event is as protected
    // against lower starts as the first.
    EXPECT_EQ(reader->GetPriority(), 1);
}

TEST_F(EveRunTest, ClearRequestLeavesTheTransferNames) {
    Load("*'T'\n<trns'dmPen1,Door,IN'\nhidden\n");
    ASSERT_TRUE(reader->StartSection("T", 4));
    EveRequest* request = Step();
    // Update hands out the reader's own request object, not a copy, which is why the pointer can
    // still be checked after ClearRequest. Clearing resets the code alone.
    ASSERT_EQ(request, reader->GetRequest());
    EXPECT_EQ(request->code, EVE_REQ_TRANSFER);
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    reader->ClearRequest();
    EXPECT_EQ(request->code, EVE_REQ_NONE);
    EXPECT_STREQ(request->name, "dmPen1");
    EXPECT_STREQ(request->marker, "Door") << "ofsH and ofsV measure from it";
    EXPECT_STREQ(request->section, "IN");
    Steps(5);
    EXPECT_EQ(Row(0), "") << "text behind trns is not shown";
}

TEST_F(EveRunTest, DelayAndHoldWaitAsTheyShould) {
    Load("*'D'\n<dely'3'\nx<frez\n");
    ASSERT_TRUE(reader->StartSection("D", 1));
    Step();
    ASSERT_EQ(reader->GetState(), EVE_DELAY);
    // dely'3' holds for three further frames and lets go in the fourth, where the state changes
    // but no text is run yet.
    Steps(3);
    EXPECT_EQ(reader->GetState(), EVE_DELAY);
    Step();
    EXPECT_EQ(reader->GetState(), EVE_RUN) << "the counter fell below 1";
    Steps(5);
    EXPECT_EQ(reader->GetState(), EVE_HOLD);
    EXPECT_EQ(Row(0), "x");
    // Stop resets the box and makes the reader idle but, unlike End, leaves the priority at 1.
    reader->Stop();
    EXPECT_EQ(reader->GetState(), EVE_IDLE);
    EXPECT_EQ(Row(0), "") << "Stop resets the box";
    EXPECT_EQ(reader->GetPriority(), 1);
}

TEST_F(EveRunTest, DrawShowsTheChoiceBelowTheTextOnlyWhileItIsOpen) {
    // The fixture has no drawing object, so one is made here with a font in slot 5 and a rectangle
    // list, and deleted at the end.
    g_draw = new QvDraw(10, 3);
    g_draw->CreateTexture(5, 4095, 320, 240);
    g_draw->SetGrid(5, 8, 12);
    g_draw->SetFont(5, 8, 5);
    g_draw->CreateRectList(0, 10, 0, 0, 0, 255);
    Load("*'C'\n<lump\nAsk<jmpS'Yes,No,B'\nok<frez\n*'B'\n<frez\n");
    ASSERT_TRUE(reader->StartSection("C", 1));
    Step();
    ASSERT_EQ(reader->GetState(), EVE_CHOICE);
    // Sprites queued by one Draw, and how many of them lie 20 pixels or more below the text origin.
    auto draw = [&](int* below) {
        // Emptied before drawing, so the count covers this one Draw and not the sprites of earlier
        // ones.
        g_draw->ClearQueues();
        reader->Draw();
        const int n = g_draw->GetQueuedCount(5);
        *below = 0;
        for (int i = 0; i < n; ++i) {
            *below += g_draw->GetTexture(5)->GetItems()[i].y >= reader->GetTextBox()->GetTextY() + 20.0f;
        }
        return n;
    };
    int below = 0;
    // Nine sprites are the three glyphs of "Ask", the menu's cursor, three for "Yes" and two for
    // "No"; the four more belong to the frame and vanish with the frameless position.
    EXPECT_EQ(draw(&below), 9 + 4) << "and the frame's four pieces";
    EXPECT_EQ(g_draw->GetRectCount(0), 1) << "the text box's frame";
    reader->SetPositionCode(100); // left, bottom, frameless
    EXPECT_EQ(draw(&below), 3 + 1 + 3 + 2) << "the text, the menu's cursor and its two items";
    EXPECT_EQ(below, 1 + 3 + 2);
    reader->SetPositionCode(EVE_POSITION_HIDDEN);
    // The hidden position suppresses text and menu alike, although the choice is still open.
    EXPECT_EQ(draw(&below), 0);
    reader->SetPositionCode(100);
    Steps(29);
    Step(SWIM);
    ASSERT_EQ(reader->GetState(), EVE_RUN);
    EXPECT_EQ(draw(&below), 1) << "the box is reset by OK: only its wait cursor";
    EXPECT_EQ(below, 0);
    delete g_draw;
    g_draw = nullptr;
}

TEST_F(EveRunTest, RegistersMadeAndRemade) {
    EXPECT_EQ(reader->GetRegNCount(), 4);
    EXPECT_STREQ(reader->GetRegN(0), "?");
    EXPECT_STREQ(reader->GetRegT(3), "?");
    EXPECT_EQ(reader->GetRegN(4), nullptr);
    const char* before = reader->GetRegN(1);
    reader->SetRegN(1, -1234567);
    // The sign takes one of the seven places, so one digit less fits.
    EXPECT_STREQ(reader->GetRegN(1), "-123456");
    EXPECT_EQ(reader->GetRegN(1), before) << "a shown register's text stays where it is";
    static const char name[] = "Sword";
    EXPECT_TRUE(reader->SetRegT(0, name));
    // The text register keeps the caller's pointer and makes no copy. The string must therefore
    // live as long as the register may be shown, hence the static array.
    EXPECT_EQ(reader->GetRegT(0), name);
    // One byte per register leaves no room for a character beside the terminator, so it is
    // refused. The registers made before are gone as well: the count drops to 0 and index 0 is no
    // longer valid.
    EXPECT_FALSE(reader->InitRegN(4, 1));
    EXPECT_EQ(Error(), "regN init()");
    EXPECT_EQ(reader->GetRegNCount(), 0);
    EXPECT_FALSE(reader->SetRegN(0, 1));
    EXPECT_FALSE(reader->InitRegT(0));
    EXPECT_EQ(reader->GetRegTCount(), 0);
}

TEST_F(EveRunTest, TheEventTraceGoesToTheDailyLog) {
    DebugLog_Init(g_tempFolder);
    ::setenv("BRINNOCK_EVENT_TRACE", "1", 1);
    // The reader is made anew while the variable is set. It is unset again before any script runs,
    // so the choice to trace is fixed when the reader is made.
    MakeReader();
    ::unsetenv("BRINNOCK_EVENT_TRACE");
    Load("*'T'\nab<nodc\n<trns'dmPen1,Door,IN'\n");
    ASSERT_TRUE(reader->StartSection("T", 4));
    // The missing name leaves a line in the log, while "T" runs on to its transfer.
    EXPECT_FALSE(reader->StartSection("Gone", 4));
    // Enough frames for "ab" and the first ten of the key wait, so the Swim that follows is
    // accepted and the event reaches trns.
    Steps(20);
    Step(SWIM);
    Steps(2);
    std::string log;
    // The log's name is not assumed; every file with its extension is read and joined.
    for (const auto& e : std::filesystem::directory_iterator(g_tempFolder)) {
        if (e.path().extension() == ".dbg") {
            std::ifstream in(e.path());
            log += std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    DebugLog_Shutdown();
    for (const char* line : {"event start T priority 4", "event missing Gone priority 4", "event state 1",
                             "event state 5", "event request 1 dmPen1 Door IN", "event state 0"}) {
        // Each line is looked for on its own, so their order in the log is not checked.
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

} // namespace
