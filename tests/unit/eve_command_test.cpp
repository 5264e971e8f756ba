// The event commands, one table over all 124: the script, what the command did, whether the run went on
// in the same frame, yielded, jumped or stopped with an error, and the first error text.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "engine/touch_pad.h"
#include "field/area_map.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/field_bg.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/settings.h"
#include "game/status_bar.h"
#include "game/text_box.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"
#include "support/field_env.h"
#include "units/float_msg.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Flags the script sets to show how far the run came in its first frame.
constexpr int32_t FLAG_WENT_ON = 3100; // the command let the run go on
// Section "J" sets this flag, and the script text in Runs spells the number again as a literal, so
// a change has to be made in both places.
constexpr int32_t FLAG_JUMPED = 3101;  // section "J" ran
// This one belongs to section "Empty", where chst jumps by itself: the row chst_opened names no
// section in its script and still has to land there.
constexpr int32_t FLAG_EMPTY = 3102;   // section "Empty" ran

// Runs turns this value into its expectations for the first frame. GOES_ON, JUMPS and EMPTY each
// demand one of the three progress flags and forbid the other two. YIELDS, ERROR and ENDS demand
// that none is set. Run() must return false for ERROR and ENDS and true for the other four.
enum class Flow {
    GOES_ON, // the run goes on behind the command in the same frame
    YIELDS,  // the run ends for this frame (or the reader stops)
    JUMPS,   // section "J" runs in the same frame
    EMPTY,   // section "Empty" runs in the same frame
    ERROR,   // an interpreter error: nothing more this frame, the next frame goes on behind the command
    ENDS,    // an error that ends the event
};

// A music library that plays whatever it is given.
int g_streaming = 0;
// The fade-out callback is the sole writer, so a row can compare the whole vector: one "fadeout"
// after bgFd with a tune playing, nothing after bgFd with no tune.
std::vector<std::string> g_tuneCalls;
// The callbacks are lambdas without captures, as plain function pointers need, so what they
// remember sits in the globals above. The entries are matched to the members of TuneLibrary by
// position, so their order matters. The start callback sets g_streaming, the stop callback clears
// it, and a later callback reports it, which keeps the player's view of a running tune consistent.
const TuneLibrary QUIET_LIBRARY = {
    [](int, int, const char*) { return 1; },
    [](int, int, float) {
        g_streaming = 1;
        return 1;
    },
    [] {
        g_streaming = 0;
        return 0;
    },
    [](int ms) {
        g_tuneCalls.push_back("fadeout");
        return 1;
    },
    [](int) { return 1; },
    [](float) { return 1; },
    [] { return g_streaming; },
    [] { return 0; },
    []() -> const char* { return "Theme"; },
    [] { return ""; },
};

// Declared ahead because the two types need each other: the row holds functions that take the
// fixture, and the fixture names the row as its parameter type.
class EveCommandTest;
// One test case. Runs puts the script into section "T", calls setup, runs one frame, compares flow
// and error, and then calls check. Either function may be null when there is nothing to prepare or
// to look at.
struct CommandRow {
    const char* title;
    const char* script; // the section "T" before the flag that shows that the run went on
    // Called once the script is loaded but before "T" starts, so it can run other sections through
    // RunSection. Progress flags and errors it causes are wiped afterwards; other game flags, unit
    // positions and reader values stay for the command.
    void (*setup)(EveCommandTest&);
    // Called after the first frame and before the second one that ERROR rows get, so it sees the
    // state the command itself left.
    void (*check)(EveCommandTest&);
    Flow flow;
    // An error text does not imply Flow::ERROR: face_unknown reports "inv-face:Nobody" and the run
    // still goes on in the same frame.
    const char* error; // the start of the first error text; null: none
};

// Builds on the field fixture the players, banks and boxes that the commands reach through
// globals, and offers the table's functions a few helpers. Those functions are not members, which
// is why the helpers are public and some inherited names are made public again.
class EveCommandTest : public FieldTest, public ::testing::WithParamInterface<CommandRow> {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        const std::string built = BRINNOCK_SAMPLE_RESOURCE;
        // The zuk rows play the ditty and the sound bank loads the chest sound further down.
        // copy_file is called without an overwrite option and throws when the target exists, so
        // the test folder has to start without these files.
        for (const char* file : {"bgm/ditty.zuk", "se/chest.vmnoise", "text_EN/item.master"}) {
            std::filesystem::create_directories(std::filesystem::path(folder->Resource(file)).parent_path());
            std::filesystem::copy_file(built + "/" + file, folder->Resource(file));
        }
        // Taken over after the base class has set up, and only borrowed: TearDown does not delete
        // it.
        reader = g_eveReader;
        Scene_SetTestEnters(false); // the commands' scene changes are checked, not the scenes they enter
        // Four number registers make 3 the last valid index. The rows regN and regN_one_past sit
        // on both sides of that limit, so a different count here breaks them.
        reader->InitRegN(4, 8);
        reader->InitRegT(4);
        g_touchPad = new TouchPad(320, 480, 0);
        g_pointerList = new PointerList(320, 480);
        g_fade = new Fade(1);
        g_tunePlayer = new TunePlayer;
        // The player gets a pointer to a constant with static lifetime, so the table outlives each
        // player made here.
        g_tunePlayer->UseLibrary(&QUIET_LIBRARY);
        g_streaming = 0;
        g_tuneCalls.clear();
        g_bgmPlayer = new BgmPlayer;
        g_seBank = new SeBank(SE_SLOT_COUNT);
        // Slot 39 is the one the chst rows count plays on, and slot 33 is the one that load and
        // over have to stop.
        g_seBank->CreateWave(39, SE_WAVE_TRIANGLE, 0.5f);
        g_seBank->CreateWave(33, SE_WAVE_TRIANGLE, 0.5f);
        // The row souv plays "chest" by name and counts the plays on slot 20, so name and slot
        // belong together.
        g_seBank->Load("chest", 20, true);
        // The item master has to exist first, because the item player is built with a pointer to
        // it. TearDown deletes the two the other way round.
        g_itemMaster = new ItemMaster;
        g_itemPlayer = new ItemPlayer(g_itemMaster);
        g_floatMsg = new FloatMsg;
        // Scripts address units by the names in this table as well as by their own. Units made by
        // Npc() answer to "None" whatever own name they carry, which the rmvN, rmvA and swtN rows
        // rely on. "Actor" serves chgN and the kind row of fldM.
        std::strcpy(g_npcNames[1], "None");
        std::strcpy(g_npcNames[77], "Actor");
        field->player.act = WarpingAct;
        field->partner.act = WarpingAct;
        g_textSpeed = 3;
        g_windowRequest = 0;
        // Puts the scene back to a known start, so that the scene found by the rows over and rest
        // comes from their command.
        Scene_Change(0, 0);
        // Stands last so that audio calls made while the banks and players were built do not count
        // in Plays() and Stops().
        Headless_ClearAudioCalls();
    }

    // Deletes in the reverse order of SetUp, so the item player goes before the item master it
    // points to. The pointers are cleared because the globals outlive the test and the next one
    // starts from them.
    void TearDown() override {
        Scene_SetTestEnters(true);
        delete g_floatMsg;
        g_floatMsg = nullptr;
        delete g_itemPlayer;
        g_itemPlayer = nullptr;
        delete g_itemMaster;
        g_itemMaster = nullptr;
        delete g_seBank;
        g_seBank = nullptr;
        delete g_bgmPlayer;
        g_bgmPlayer = nullptr;
        delete g_tunePlayer;
        g_tunePlayer = nullptr;
        delete g_fade;
        g_fade = nullptr;
        delete g_pointerList;
        g_pointerList = nullptr;
        delete g_touchPad;
        g_touchPad = nullptr;
        // The play counter and the area map exist only in tests that called MakeSaveObjects. In
        // the others the pointers are null, and deleting null does nothing.
        delete g_playCounter;
        g_playCounter = nullptr;
        delete g_areaMap;
        g_areaMap = nullptr;
        // The row quit leaves a close request behind and the bgrM and bgrT rows change the
        // background mode. Both are globals, so without this they would leak into the next test.
        g_windowRequest = 0;
        g_bgMode = 0;
        g_textSpeed = 3;
        Scene_Change(0, 0);
        // The base class goes last, since the objects deleted above were created on top of what it
        // set up.
        FieldTest::TearDown();
    }

public:
    using DrawingTest::WriteSolidPicture;
    using FieldTest::field;
    using FieldTest::WriteTileset;
    using HeadlessTest::folder;

    // An active NPC with an own name, a flag number and a home at tile (8, 4).
    FldUnit* Npc(const char* name, uint16_t flagNo = 0) {
        // Counting up gives each unit of a test its own slot. The first one is field->npcs[0],
        // which the rows swtN_empty_name and boss_empty_unbinds index directly.
        FldUnit* u = AddRecordedNpc(nextSlot++, 1, 255);
        std::strcpy(u->name, name);
        u->flagNo = flagNo;
        // Tiles are 16 pixels wide here: 8 * 16 = 128 across and 4 * 16 = 64 down. Many rows
        // compare with these two numbers, so moving the home means changing their expectations as
        // well.
        u->x = u->homeX = 128;
        u->y = u->homeY = 64;
        return u;
    }
    // What a profile holds besides the field: the play counter and the area map's visited cells.
    void MakeSaveObjects() {
        // Only tests that need a successful save call this. The row save_fails leaves both objects
        // out and expects the error "profile save()".
        g_playCounter = new PlayCounter(1);
        g_areaMap = new AreaMap;
        folder->WriteResourceText("text_EN/area_name.txt", "Reef\n");
        WritePack("Area00", PackSource{});
        // The area name text and the pack are written first because this load reads them. A failed
        // ASSERT returns from this helper only; the test that called it runs on with the failure
        // recorded.
        ASSERT_TRUE(g_areaMap->Load());
    }
    // Runs a section of the test script by itself (for setups that need a command run before).
    void RunSection(const char* name) {
        // Uses priority 1, the same that Runs uses for "T". The results of both calls are ignored,
        // so a setup that goes wrong shows only through the checks of its row.
        reader->StartSection(name, 1);
        reader->Run();
    }
    bool Flag(int32_t n) const { return g_gameFlags->Test(n); }
    // Counts the recorded one-shot plays on a slot. A looped sound is a different kind of call and
    // adds nothing here. Recording starts from zero at the end of SetUp.
    int32_t Plays(int32_t slot) const {
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == AUDIO_CALL_PLAY_ONCE && c.slot == slot;
        }
        return n;
    }
    int32_t Stops(int32_t slot) const {
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == AUDIO_CALL_STOP && c.slot == slot;
        }
        return n;
    }
    TextBox* Box() { return reader->GetTextBox(); }
    // The touch pad enables the buttons of that mask (and those it always adds).
    bool Enables(uint32_t mask) {
        // The current set is read before the next line hands the pad a new mask. That call changes
        // the pad, so a check that needs the old state has to read it before it calls this helper.
        const uint32_t now = g_touchPad->GetEnabledButtons();
        return now == g_touchPad->SetEnabledButtons(mask);
    }

    // Set in SetUp from the global reader. The rows work on it directly to prepare registers, wait
    // frames and boxes.
    EveReader* reader = nullptr;
    int32_t nextSlot = 0;
};

// Looks for the own name, not the kind name, and returns the first match or null. The rows use the
// result without a test, so their setup must have made the unit and the command must leave its
// name alone. The pointer leads into the field's own array.
FldUnit* FindUnit(Field* f, const char* name) {
    for (int32_t i = 0; i < f->npcCount; ++i) {
        if (std::strcmp(f->npcs[(size_t)i].name, name) == 0) {
            return &f->npcs[(size_t)i];
        }
    }
    return nullptr;
}

// T stands for the whole parameter declaration, which keeps the lambdas in the table short. F
// refers to the name t, so it only works inside a lambda that takes T. Both are undefined right
// after the table, so the short names do not reach further code.
#define T EveCommandTest& t
#define F t.field

// Titles become test names and have to be unique. Where one command has several rows, each covers
// another outcome: just reached and just missed, found and missing, valid and out of range.
// EveryCommandHasARow searches the script column, so a new command needs a script that uses it.
const CommandRow COMMAND_ROWS[] = {
    // --- Text and the boxes ---
    {"cler", "<cler",
     [](T) {
         // The box is opened and filled first, because an empty box after the command would prove
         // nothing if it had been empty before.
         t.Box()->SetOpen(true);
         t.Box()->PutChar("A", 1, true);
     },
     [](T) {
         EXPECT_TRUE(t.Box()->IsEmpty());
         EXPECT_TRUE(t.Box()->IsOpen()) << "the box stays open";
     },
     Flow::GOES_ON, nullptr},
    {"hide", "<lumpHi<hide",
     [](T) {
         // Both boxes get a selection so that the -1 afterwards must come from hide. In the
         // script, lump makes the text "Hi" appear at once, so one frame is enough to reach hide.
         t.reader->GetFaceBox()->SelectByName("Pinky");
         t.reader->GetItemBox()->SelectByName("Coins", false);
     },
     [](T) {
         EXPECT_FALSE(t.Box()->IsOpen());
         EXPECT_TRUE(t.Box()->IsEmpty());
         EXPECT_EQ(t.reader->GetFaceBox()->GetSelected(), -1);
         EXPECT_EQ(t.reader->GetItemBox()->GetSelected(), -1);
         EXPECT_EQ(t.reader->GetFlags() & EVE_FLAG_ROW_TEXT, 0);
     },
     Flow::GOES_ON, nullptr},
    {"nxtl", "<nxtl", nullptr, [](T) { EXPECT_EQ(t.Box()->GetCurrentRow(), 1); }, Flow::GOES_ON, nullptr},
    {"shck", "<shck'1'", nullptr,
     [](T) {
         // The effect applies to characters put after the command, so the check adds one itself
         // and looks at position 0. Testing the wave as well shows that the two effects are kept
         // apart.
         t.Box()->PutChar("A", 1, true);
         EXPECT_TRUE(t.Box()->GetLine(0)->ShakeAt(0));
         EXPECT_FALSE(t.Box()->GetLine(0)->WaveAt(0));
     },
     Flow::GOES_ON, nullptr},
    {"wave", "<wave'1'", nullptr,
     [](T) {
         t.Box()->PutChar("A", 1, true);
         EXPECT_TRUE(t.Box()->GetLine(0)->WaveAt(0));
     },
     Flow::GOES_ON, nullptr},
    {"tBox", "<tBox'Center,Middle,1'", nullptr,
     [](T) { EXPECT_EQ(t.reader->GetPositionCode(), TextBox::PositionCode("Center", "Middle", true)); },
     Flow::GOES_ON, nullptr},
    {"tBox_bad_word", "<tBox'Center,Up,0'", nullptr,
     [](T) { EXPECT_EQ(t.reader->GetPositionCode(), EVE_POSITION_DEFAULT); }, Flow::ERROR, "inv-pos:Center, Up"},
    {"face", "<face'Pinky'", nullptr, [](T) { EXPECT_EQ(t.reader->GetFaceBox()->GetSelected(), 3); },
     Flow::GOES_ON, nullptr},
    {"face_unknown", "<face'Nobody'", [](T) { t.reader->GetFaceBox()->SelectByNumber(2); },
     [](T) { EXPECT_EQ(t.reader->GetFaceBox()->GetSelected(), 2) << "the face stays"; }, Flow::GOES_ON,
     "inv-face:Nobody"},
    {"faci", "<faci'4'", nullptr, [](T) { EXPECT_EQ(t.reader->GetFaceBox()->GetSelected(), 4); },
     Flow::GOES_ON, nullptr},
    {"item", "<item'Pendant'", nullptr,
     [](T) {
         // The item is given by name and found as number 7, which ties this row to the item data.
         EXPECT_EQ(t.reader->GetItemBox()->GetSelected(), 7);
         EXPECT_GT(t.reader->GetItemBox()->GetDropIn(), 0) << "it rises into place";
     },
     Flow::GOES_ON, nullptr},
    {"itmI", "<itmI'5'", nullptr, [](T) { EXPECT_EQ(t.reader->GetItemBox()->GetSelected(), 5); },
     Flow::GOES_ON, nullptr},
    {"itmI_zero", "<itmI'0'", nullptr, [](T) { EXPECT_EQ(t.reader->GetItemBox()->GetSelected(), -1); },
     Flow::GOES_ON, "inv-item:0"},
    {"lump", "<lump", nullptr, [](T) { EXPECT_NE(t.reader->GetFlags() & EVE_FLAG_INSTANT, 0); },
     Flow::GOES_ON, nullptr},
    {"txtW", "<txtW'1'", [](T) { g_textSpeed = 5; }, [](T) { EXPECT_EQ(t.reader->GetTextSpeed(), 3); },
     Flow::GOES_ON, nullptr},
    {"txtW_floor", "<txtW'-4'", nullptr, [](T) { EXPECT_EQ(t.reader->GetTextSpeed(), 0); }, Flow::GOES_ON,
     nullptr},
    {"namI", "<namI'0'", nullptr,
     [](T) {
         // The name is handed over as a message that the reader still has to show, so the run ends
         // for this frame. The expected text is read from the item master instead of being written
         // out, so a renamed item does not break the row.
         EXPECT_EQ(t.reader->GetState(), EVE_MESSAGE);
         EXPECT_STREQ(t.reader->GetMessage(), g_itemMaster->Name(0));
     },
     Flow::YIELDS, nullptr},
    {"namI_out_of_range", "<namI'-1'", nullptr, nullptr, Flow::ERROR, "event reader act scan"},
    {"regN", "<regN'3'", [](T) { t.reader->SetRegN(3, 1250); },
     [](T) {
         // Register 3 is the highest one that SetUp made. The number arrives as decimal text and
         // goes the same way as an item name, through the message state.
         EXPECT_EQ(t.reader->GetState(), EVE_MESSAGE);
         EXPECT_STREQ(t.reader->GetMessage(), "1250");
     },
     Flow::YIELDS, nullptr},
    {"regN_one_past", "<regN'4'", nullptr, nullptr, Flow::ERROR, "event reader act scan"},
    {"regT", "<regT'0'", [](T) { t.reader->SetRegT(0, "Kelp cake"); },
     [](T) { EXPECT_STREQ(t.reader->GetMessage(), "Kelp cake"); }, Flow::YIELDS, nullptr},
    {"regT_negative", "<regT'-1'", nullptr, nullptr, Flow::ERROR, "event reader act scan"},

    // --- Waiting, holding and ending ---
    {"actR", "<actR", nullptr, nullptr, Flow::GOES_ON, nullptr},
    {"nodc", "<nodc", [](T) { t.reader->SetWaitFrames(7); },
     [](T) {
         // The setup left 7 frames waited, so the 0 shows that nodc starts its wait afresh.
         EXPECT_EQ(t.reader->GetState(), EVE_WAIT_KEY);
         EXPECT_EQ(t.reader->GetWaitFrames(), 0);
     },
     Flow::YIELDS, nullptr},
    {"nodE", "<nodE", nullptr, [](T) { EXPECT_EQ(t.reader->GetState(), EVE_WAIT_KEY_END); }, Flow::YIELDS,
     nullptr},
    {"dely", "<dely'12'", nullptr,
     [](T) {
         EXPECT_EQ(t.reader->GetState(), EVE_DELAY);
         EXPECT_EQ(t.reader->GetDelay(), 12);
     },
     Flow::YIELDS, nullptr},
    {"frez", "<lkFU'3'<frez", nullptr,
     [](T) {
         // lkFU'3' stands in front so that there is a lock to lose: frez holds the reader and
         // drops the lock mode from 3 to 0.
         EXPECT_EQ(t.reader->GetState(), EVE_HOLD);
         EXPECT_EQ(t.reader->GetLockMode(), 0);
     },
     Flow::YIELDS, nullptr},
    {"exit", "<exit", nullptr, [](T) { EXPECT_EQ(t.reader->GetState(), EVE_END); }, Flow::YIELDS, nullptr},
    {"stop", "<lkFU'1'<stop", nullptr,
     [](T) {
         // The priority is the 1 that Runs passed to StartSection. A stop leaves it and the lock
         // in place, whereas jump_missing, which ends the event, returns both to 0.
         EXPECT_EQ(t.reader->GetState(), EVE_IDLE);
         EXPECT_EQ(t.reader->GetPriority(), 1) << "the priority stays";
         EXPECT_EQ(t.reader->GetLockMode(), 1) << "the locks stay";
     },
     Flow::YIELDS, nullptr},
    {"free", "<lkFU'3'<lkKy<free", nullptr,
     [](T) {
         // Both kinds of lock are taken first, the mode by lkFU and the keys by lkKy, so the row
         // proves that free releases the two together.
         EXPECT_EQ(t.reader->GetLockMode(), 0);
         EXPECT_FALSE(t.reader->IsKeyLocked());
         EXPECT_TRUE(t.Enables(EVE_BUTTONS_FIELD_MAP));
     },
     Flow::GOES_ON, nullptr},
    {"free_without_map", "<free", [](T) { g_gameFlags->Set(EVE_GAME_FLAG_NO_MAP); },
     [](T) { EXPECT_TRUE(t.Enables(EVE_BUTTONS_FIELD)); }, Flow::GOES_ON, nullptr},
    {"lkFU", "<lkFU'2'", nullptr,
     [](T) {
         EXPECT_EQ(t.reader->GetLockMode(), 2);
         EXPECT_TRUE(t.Enables(EVE_BUTTONS_OK));
     },
     Flow::GOES_ON, nullptr},
    {"lkKy", "<lkKy", nullptr, [](T) { EXPECT_TRUE(t.reader->IsKeyLocked()); }, Flow::GOES_ON, nullptr},
    {"bgmW", "<bgmW", nullptr, [](T) { EXPECT_EQ(t.reader->GetState(), EVE_TUNE_WAIT); }, Flow::YIELDS,
     nullptr},
    {"zukW", "<zukW", nullptr, [](T) { EXPECT_EQ(t.reader->GetState(), EVE_SEQ_WAIT); }, Flow::YIELDS,
     nullptr},

    // --- Jumps, tests and choices ---
    {"jump", "<jump'J'", nullptr, nullptr, Flow::JUMPS, nullptr},
    {"jump_missing", "<lkFU'2'<jump'Nowhere'", nullptr,
     [](T) {
         // Lock mode 2 was set just before the jump, so the zeros show that a missing section ends
         // the whole event instead of skipping the command.
         EXPECT_EQ(t.reader->GetState(), EVE_IDLE);
         EXPECT_EQ(t.reader->GetPriority(), 0);
         EXPECT_EQ(t.reader->GetLockMode(), 0);
     },
     Flow::ENDS, "inv-section: Nowhere"},
    {"jmpF_set", "<jmpF'7,J'", [](T) { g_gameFlags->Set(7); }, nullptr, Flow::JUMPS, nullptr},
    {"jmpF_clear", "<jmpF'7,J'", nullptr, nullptr, Flow::GOES_ON, nullptr},
    {"jmpI_held", "<jmpI'5,J'", [](T) { g_itemPlayer->AddItem(5); }, nullptr, Flow::JUMPS, nullptr},
    {"jmpI_not_held", "<jmpI'5,J'", nullptr, nullptr, Flow::GOES_ON, nullptr},
    {"jmpM_enough", "<jmpM'100,J'", [](T) { g_money = 100; }, nullptr, Flow::JUMPS, nullptr},
    {"jmpM_short", "<jmpM'100,J'", [](T) { g_money = 99; }, nullptr, Flow::GOES_ON, nullptr},
    {"jmpE_weapon", "<jmpE'Stn1,J'", [](T) { F->player.value = 2; }, nullptr, Flow::JUMPS, nullptr},
    {"jmpE_other", "<jmpE'Stn1,J'", [](T) { F->player.value = 1; }, nullptr, Flow::GOES_ON, nullptr},
    {"jpMe_1_below", "<jpMe'1,5,J'", [](T) { g_meal = 4; }, nullptr, Flow::JUMPS, nullptr},
    {"jpMe_2_equal", "<jpMe'2,5,J'", [](T) { g_meal = 5; }, nullptr, Flow::JUMPS, nullptr},
    {"jpMe_3_equal", "<jpMe'3,5,J'", [](T) { g_meal = 5; }, nullptr, Flow::GOES_ON, nullptr},
    {"jpMe_4_equal", "<jpMe'4,3,J'", [](T) { g_mealLevel = 3; }, nullptr, Flow::JUMPS, nullptr},
    {"jpMe_5_equal", "<jpMe'5,3,J'", [](T) { g_mealLevel = 3; }, nullptr, Flow::JUMPS, nullptr},
    {"jpMe_5_below", "<jpMe'5,3,J'", [](T) { g_mealLevel = 2; }, nullptr, Flow::GOES_ON, nullptr},
    {"jpMe_other_mode", "<jpMe'6,0,J'", nullptr, nullptr, Flow::GOES_ON, nullptr},
    {"tmbJ_200", "<tmbJ'200,J'", [](T) { g_thumb = 200; }, nullptr, Flow::GOES_ON, nullptr},
    {"tmbJ_signed", "<tmbJ'-56,J'", [](T) { g_thumb = 200; }, nullptr, Flow::JUMPS, nullptr},
    {"flgO_first", "<flgO'9,J'", nullptr, [](T) { EXPECT_TRUE(t.Flag(9)); }, Flow::GOES_ON, nullptr},
    {"flgO_second", "<flgO'9,J'", [](T) { t.RunSection("T"); }, nullptr, Flow::JUMPS, nullptr},
    {"chst_first", "<chst'Chest'",
     [](T) {
         // Flag number 50 is what ties the unit to its opened state. The player gets a speed in
         // both directions so that the zeros in the check mean the command stopped it.
         t.Npc("Chest", 50);
         F->player.vx = 3;
         F->player.vy = -2;
     },
     [](T) {
         // The first opening sets the chest's own flag, stops the player, plays the sound once and
         // goes on. With that flag already set, as in chst_opened, the same command goes to
         // section "Empty" without a sound.
         EXPECT_TRUE(t.Flag(50));
         EXPECT_EQ(F->player.vx, 0);
         EXPECT_EQ(F->player.vy, 0);
         EXPECT_EQ(t.Plays(39), 1);
         EXPECT_EQ(t.reader->GetLockMode(), 2);
         EXPECT_TRUE(t.Enables(EVE_BUTTONS_OK));
     },
     Flow::GOES_ON, nullptr},
    {"chst_opened", "<chst'Chest'",
     [](T) {
         t.Npc("Chest", 50);
         g_gameFlags->Set(50);
     },
     [](T) { EXPECT_EQ(t.Plays(39), 0); }, Flow::EMPTY, nullptr},
    {"chst_no_npc", "<chst'Chest'", nullptr, [](T) { EXPECT_EQ(t.reader->GetLockMode(), 2); }, Flow::ERROR,
     "nfound npc:Chest"},
    {"jmpC", "<jmpC'Yes,No,J'", [](T) { t.reader->SetWaitFrames(17); },
     [](T) {
         EXPECT_EQ(t.reader->GetState(), EVE_CHOICE_CANCEL);
         EXPECT_EQ(t.reader->GetWaitFrames(), 17) << "jmpC keeps the frames waited";
         EXPECT_STREQ(t.reader->GetChoiceSection(), "J");
         EXPECT_TRUE(t.Enables(EVE_BUTTONS_CHOICE_CANCEL));
     },
     Flow::YIELDS, nullptr},
    {"jmpS", "<jmpS'Yes,No,J'", [](T) { t.reader->SetWaitFrames(17); },
     [](T) {
         // The counterpart of jmpC: both setups leave 17 frames waited, and jmpS sets them back to
         // 0 where jmpC keeps them.
         EXPECT_EQ(t.reader->GetState(), EVE_CHOICE);
         EXPECT_EQ(t.reader->GetWaitFrames(), 0);
         EXPECT_TRUE(t.Enables(EVE_BUTTONS_CHOICE));
     },
     Flow::YIELDS, nullptr},

    // --- Game values and flags ---
    {"flgP", "<flgP'12'", nullptr, [](T) { EXPECT_TRUE(t.Flag(12)); }, Flow::GOES_ON, nullptr},
    {"flgM", "<flgM'12'", [](T) { g_gameFlags->Set(12); }, [](T) { EXPECT_FALSE(t.Flag(12)); },
     Flow::GOES_ON, nullptr},
    {"flgR", "<flgR'Chest'", [](T) { t.Npc("Chest", 51); }, [](T) { EXPECT_TRUE(t.Flag(51)); }, Flow::GOES_ON,
     nullptr},
    {"thmb", "<thmb'300'", nullptr, [](T) { EXPECT_EQ(g_thumb, 44); }, Flow::GOES_ON, nullptr},
    {"jewl", "<jewl'260'", nullptr, [](T) { EXPECT_EQ(g_jewels, 4); }, Flow::GOES_ON, nullptr},
    {"life", "<life'5'",
     [](T) {
         // The life is capped at its maximum: 6 + 5 would be 11, so 8 is left.
         g_mpcLife = 6;
         g_mpcLifeMax = 8;
     },
     [](T) { EXPECT_EQ(g_mpcLife, 8); }, Flow::GOES_ON, nullptr},
    {"lifm", "<lifm'2'",
     [](T) {
         // Raising the maximum heals by the same amount: the maximum goes from 8 to 10 and the
         // life from 6 to 8.
         g_mpcLife = 6;
         g_mpcLifeMax = 8;
     },
     [](T) {
         EXPECT_EQ(g_mpcLifeMax, 10);
         EXPECT_EQ(g_mpcLife, 8);
     },
     Flow::GOES_ON, nullptr},
    {"lifz", "<lifz", [](T) { g_mpcLife = 6; }, [](T) { EXPECT_EQ(g_mpcLife, 0); }, Flow::GOES_ON, nullptr},
    {"meal", "<meal'3'",
     [](T) {
         // The sum 2 + 3 = 5 stays below the threshold of 10, so the level must remain 0.
         g_meal = 2;
         g_mealNext = 10;
     },
     [](T) {
         EXPECT_EQ(g_meal, 5);
         EXPECT_EQ(g_mealLevel, 0);
     },
     Flow::GOES_ON, nullptr},
    {"meam", "<meam'99'", nullptr,
     [](T) {
         // The gain raises the level by one, and the next threshold has to move along with it, so
         // both are compared.
         EXPECT_EQ(g_mealLevel, 1);
         EXPECT_EQ(g_mealNext, Mpc_MealThreshold(1));
     },
     Flow::GOES_ON, nullptr},
    {"meaz", "<meaz", [](T) { g_meal = 9; }, [](T) { EXPECT_EQ(g_meal, 0); }, Flow::GOES_ON, nullptr},
    {"mony", "<mony'70000'", nullptr,
     [](T) {
         // Asserted before the loop, because a loop that finds no such message would pass without
         // comparing anything. The amount is cut to 16 bits: 70000 - 65536 = 4464.
         ASSERT_EQ(CountCalls(&F->player, UNIT_MSG_MONEY), 1);
         for (const ActCall& c : g_actCalls) {
             if (c.message == UNIT_MSG_MONEY) {
                 EXPECT_EQ(c.arg, (int16_t)70000) << "a signed 16-bit amount";
             }
         }
     },
     Flow::GOES_ON, nullptr},

    // --- Units and the field ---
    {"addN", "<addN'None,3,4,1'", nullptr,
     [](T) {
         // The script gives tiles and the unit gets pixels: 3 * 16 = 48 and 4 * 16 = 64. The last
         // argument is the direction.
         ASSERT_EQ(F->CountActiveNpcs(), 1);
         EXPECT_EQ(F->npcs[0].x, 48);
         EXPECT_EQ(F->npcs[0].y, 64);
         EXPECT_EQ(F->npcs[0].dir, 1);
     },
     Flow::GOES_ON, nullptr},
    {"addN_player_x", "<addN'None,*,4,0'",
     [](T) {
         // 200 is no multiple of 16, so the row shows that "*" takes over the player's pixel
         // position without rounding to a tile. The player's y of 90 must be ignored, as the
         // script gives a row of its own.
         F->player.x = 200;
         F->player.y = 90;
     },
     [](T) {
         ASSERT_EQ(F->CountActiveNpcs(), 1);
         EXPECT_EQ(F->npcs[0].x, 200);
         EXPECT_EQ(F->npcs[0].y, 64);
     },
     Flow::GOES_ON, nullptr},
    {"addN_far", "<addN'None,999999999999999,4,0'", nullptr,
     [](T) {
         // The number is far beyond 32 bits. It has to end up limited to a large positive position
         // and not wrapped to a small or negative one.
         ASSERT_EQ(F->CountActiveNpcs(), 1);
         EXPECT_GT(F->npcs[0].x, 1e9f) << "the farthest tile whose pixel fits";
     },
     Flow::GOES_ON, nullptr},
    {"addN_minus_one", "<addN'None,-1,4,0'", nullptr, [](T) { EXPECT_EQ(F->CountActiveNpcs(), 0); },
     Flow::ERROR, "event reader act scan"},
    {"addN_direction", "<addN'None,1,1,2'", nullptr, [](T) { EXPECT_EQ(F->CountActiveNpcs(), 0); },
     Flow::GOES_ON, "inv-npc dir (2)"},
    {"mvUn", "<mvUn'Chest,*,2'",
     [](T) {
         // "*" works per coordinate: x becomes the player's 77, while y comes from the script as 2
         // * 16 = 32.
         t.Npc("Chest");
         F->player.x = 77;
     },
     [](T) {
         EXPECT_EQ(FindUnit(F, "Chest")->x, 77);
         EXPECT_EQ(FindUnit(F, "Chest")->y, 32);
     },
     Flow::GOES_ON, nullptr},
    {"mvUn_bad_coordinate", "<mvUn'Chest,x,2'", [](T) { t.Npc("Chest"); },
     [](T) { EXPECT_EQ(FindUnit(F, "Chest")->x, 128); }, Flow::ERROR, "event reader act scan"},
    {"rmvN", "<rmvN'None'",
     [](T) {
         // Neither own name is "None", so both units are found through the kind name. rmvN removes
         // one of them; rmvA below, with the same setup, removes both.
         t.Npc("A");
         t.Npc("B");
     },
     [](T) { EXPECT_EQ(F->CountActiveNpcs(), 1); }, Flow::GOES_ON, nullptr},
    {"rmvA", "<rmvA'None'",
     [](T) {
         t.Npc("A");
         t.Npc("B");
     },
     [](T) { EXPECT_EQ(F->CountActiveNpcs(), 0); }, Flow::GOES_ON, nullptr},
    {"rmvA_empty_name", "<rmvA''",
     [](T) {
         // Two units with an empty own name are there to be hit by mistake. The command has to
         // report that it found nothing and leave both alone.
         t.Npc("");
         t.Npc("");
     },
     [](T) { EXPECT_EQ(F->CountActiveNpcs(), 2) << "a nameless unit is never named by \"\""; }, Flow::GOES_ON,
     "nfound npc:"},
    {"chgN", "<chgN'Chest,Actor'", [](T) { t.Npc("Chest"); },
     [](T) {
         // The own name stays "Chest", which is why the unit can still be found after its kind has
         // changed.
         ASSERT_NE(FindUnit(F, "Chest")->kindName, nullptr);
         EXPECT_STREQ(FindUnit(F, "Chest")->kindName, "Actor");
     },
     Flow::GOES_ON, nullptr},
    {"dirN", "<dirN'Chest,1'", [](T) { t.Npc("Chest"); }, [](T) { EXPECT_EQ(FindUnit(F, "Chest")->dir, 1); },
     Flow::GOES_ON, nullptr},
    {"swtN", "<swtN'None,65537'",
     [](T) {
         // The recorded calls are cleared after the units exist, so only messages sent by the
         // command remain to be counted.
         t.Npc("A");
         t.Npc("B");
         g_actCalls.clear();
     },
     [](T) {
         int32_t modes = 0;
         // 65537 is 65536 + 1, so its low 16 bits are 1. The counter makes sure that both units
         // got the message, since the comparison inside the loop would also pass with one call or
         // none.
         for (const ActCall& c : g_actCalls) {
             if (c.message == UNIT_MSG_MODE) {
                 EXPECT_EQ(c.arg, 1) << "the low 16 bits";
                 ++modes;
             }
         }
         EXPECT_EQ(modes, 2);
     },
     Flow::GOES_ON, nullptr},
    {"swtN_empty_name", "<swtN',3'",
     [](T) {
         t.Npc("");
         g_actCalls.clear();
     },
     [](T) { EXPECT_EQ(CountCalls(&F->npcs[0], UNIT_MSG_MODE), 0); }, Flow::GOES_ON, "nfound npc:"},
    {"prcN", "<prcN'Chest'", [](T) { t.Npc("Chest")->mode = 3; },
     [](T) { EXPECT_EQ(FindUnit(F, "Chest")->mode, 255); }, Flow::GOES_ON, nullptr},
    {"aniF", "<aniF'Act,2,3'", [](T) { t.Npc("Act")->act = NpcAct_Actor; },
     [](T) {
         // For this act the two fields simply carry the command's numbers, whatever their names
         // say. Anyone who changes their use must keep that in mind. The row aniF_not_actor shows
         // that a unit with another act is left untouched and no error is reported.
         EXPECT_EQ(FindUnit(F, "Act")->liveShots, 2);
         EXPECT_EQ(FindUnit(F, "Act")->moneyPopAge, 3);
     },
     Flow::GOES_ON, nullptr},
    {"aniS", "<aniS'Act,16,32,48,64'", [](T) { t.Npc("Act")->act = NpcAct_Actor; },
     [](T) {
         // The first two numbers arrive unchanged in sheetX and sheetY. cellW and hitH differ from
         // the third and fourth number, so they are calculated from the arguments and not copied.
         const FldUnit* u = FindUnit(F, "Act");
         EXPECT_EQ(u->sheetX, 16);
         EXPECT_EQ(u->sheetY, 32);
         EXPECT_EQ(u->cellW, 32);
         EXPECT_EQ(u->hitH, 16);
     },
     Flow::GOES_ON, nullptr},
    {"aniV", "<aniV'Act,4,6'", [](T) { t.Npc("Act")->act = NpcAct_Actor; },
     [](T) {
         EXPECT_EQ(FindUnit(F, "Act")->value, 4);
         EXPECT_EQ(FindUnit(F, "Act")->aux, 6);
     },
     Flow::GOES_ON, nullptr},
    {"aniF_not_actor", "<aniF'Act,2,3'", [](T) { t.Npc("Act"); },
     [](T) { EXPECT_EQ(FindUnit(F, "Act")->liveShots, 0); }, Flow::GOES_ON, nullptr},
    {"boss", "<boss'Chest'", [](T) { t.Npc("Chest"); },
     [](T) { EXPECT_EQ(g_statusBar->GetBossLife(), &FindUnit(F, "Chest")->life); }, Flow::GOES_ON, nullptr},
    {"boss_empty_unbinds", "<boss''",
     [](T) {
         // A nameless unit is present and already bound. The empty name must mean "no boss" and
         // clear the binding, not pick that unit, and unlike rmvA with an empty name it is no
         // error.
         t.Npc("");
         g_statusBar->BindBoss(&F->npcs[0].lifeMax, &F->npcs[0].life);
     },
     [](T) { EXPECT_EQ(g_statusBar->GetBossLife(), nullptr); }, Flow::GOES_ON, nullptr},
    {"btnS", "<btnS'Swim'", nullptr, [](T) { EXPECT_EQ(g_pointerList->GetCount(), 1); }, Flow::GOES_ON,
     nullptr},
    {"btnS_empty_releases", "<btnS'Swim'<btnS''", nullptr, [](T) { EXPECT_EQ(g_pointerList->GetCount(), 0); },
     Flow::GOES_ON, nullptr},
    {"btnS_unknown", "<btnS'Jump'", nullptr, nullptr, Flow::GOES_ON, "inv-btn:Jump"},
    {"chgM", "<chgM'1,2,5'", nullptr,
     [](T) {
         EXPECT_EQ(F->requests->GetCount(), 1u) << "an effect at the cell";
     },
     Flow::GOES_ON, nullptr},
    {"fldM_flag", "<fldM'2,15,J'", nullptr,
     [](T) {
         // Mode 2 takes its second argument as a number. Modes 1 and 3 below take a name there, so
         // how that argument is read depends on the mode.
         EXPECT_EQ(F->triggerMode, FIELD_TRIGGER_FLAG);
         EXPECT_EQ(F->triggerValue, 15);
         EXPECT_STREQ(F->triggerSection, "J");
     },
     Flow::GOES_ON, nullptr},
    {"fldM_button", "<fldM'3,Swim,J'", nullptr,
     [](T) {
         // The button name is turned into a number when the command runs, so the field holds 5 and
         // not the text.
         EXPECT_EQ(F->triggerMode, FIELD_TRIGGER_BUTTON);
         EXPECT_EQ(F->triggerValue, 5);
     },
     Flow::GOES_ON, nullptr},
    {"fldM_kind", "<fldM'1,Actor,J'", nullptr,
     [](T) {
         // The kind name is resolved to its act function, which the field stores in place of a
         // name or number.
         EXPECT_EQ(F->triggerMode, FIELD_TRIGGER_CBN);
         EXPECT_EQ(F->triggerAct, NpcAct_Actor);
     },
     Flow::GOES_ON, nullptr},
    {"fldM_other_mode", "<fldM'4,Swim,J'", nullptr, [](T) { EXPECT_EQ(F->triggerMode, FIELD_TRIGGER_NONE); },
     Flow::GOES_ON, nullptr},
    {"bgrM", "<bgrM'Clouds'", nullptr, [](T) { EXPECT_EQ(g_bgMode, 7); }, Flow::GOES_ON, nullptr},
    {"bgrT", "<bgrT'Misty,1'", nullptr, [](T) { EXPECT_EQ(g_bgMode, 8); }, Flow::GOES_ON, nullptr},
    {"mapT", "<mapT'Deep Reef'", nullptr,
     [](T) {
         EXPECT_STREQ(F->Caption(), "Deep Reef");
         EXPECT_EQ(F->captionY, 104);
     },
     Flow::GOES_ON, nullptr},
    {"putT", "<putT", nullptr, [](T) { EXPECT_EQ(F->captionTimer, FIELD_CAPTION_FRAMES); }, Flow::GOES_ON,
     nullptr},
    {"hudS_off", "<hudS'0'", nullptr, [](T) { EXPECT_EQ(g_statusBar->GetLife(), nullptr); }, Flow::GOES_ON,
     nullptr},
    {"hudS_on", "<hudS'0'<hudS'1'", nullptr, [](T) { EXPECT_EQ(g_statusBar->GetLife(), &g_mpcLife); },
     Flow::GOES_ON, nullptr},
    {"fllw", "<fllw'1'", nullptr,
     [](T) {
         // The command changes the partner value and also tells the unit itself, by exactly one
         // message.
         EXPECT_EQ(g_partner, 1);
         EXPECT_EQ(CountCalls(&F->partner, UNIT_MSG_WARP), 1);
     },
     Flow::GOES_ON, nullptr},
    {"shwM", "<shwM'0'", nullptr,
     [](T) {
         EXPECT_NE(F->player.drawBits & UNIT_DRAW_HIDDEN, 0);
         EXPECT_NE(F->partner.drawBits & UNIT_DRAW_HIDDEN, 0);
     },
     Flow::GOES_ON, nullptr},
    {"plDr", "<plDr'1'", nullptr, [](T) { EXPECT_EQ(F->player.dir, 1); }, Flow::GOES_ON, nullptr},
    {"plMv", "<lumpHi<plMv'2,-1'", nullptr,
     [](T) {
         // The speeds are used as given, with no scaling by the tile size. Text is shown in front
         // of the command on purpose: the flag that stops the player must be clear behind plMv.
         EXPECT_EQ(F->player.vx, 2);
         EXPECT_EQ(F->player.vy, -1);
         EXPECT_EQ(t.reader->GetFlags() & EVE_FLAG_STOP_PLAYER, 0) << "the player keeps moving";
     },
     Flow::GOES_ON, nullptr},
    {"plSt", "<plSt", [](T) { F->player.vx = 4; }, [](T) { EXPECT_EQ(F->player.vx, 0); }, Flow::GOES_ON,
     nullptr},
    {"plSf", "<plSf'1,-2'",
     [](T) {
         // The shift is given in tiles and added to the pixel position: 100 + 16 = 116 and 100 -
         // 32 = 68. The partner moves by the same distance, from 10 to 26, so the two keep their
         // places relative to each other.
         F->player.x = 100;
         F->player.y = 100;
         F->partner.x = 10;
     },
     [](T) {
         EXPECT_EQ(F->player.x, 116);
         EXPECT_EQ(F->player.y, 68);
         EXPECT_EQ(F->partner.x, 26);
     },
     Flow::GOES_ON, nullptr},
    {"xyPu_xyPo", "<xyPu<plSf'3,3'<xyPo",
     [](T) {
         // xyPu stores the position 40, 50, plSf then moves the player by 48 pixels each way to
         // 88, 98, and xyPo brings it back. Without the shift in between the row could not tell a
         // restore from doing nothing.
         F->player.x = 40;
         F->player.y = 50;
     },
     [](T) {
         EXPECT_EQ(t.reader->GetSavedX(), 40);
         EXPECT_EQ(F->player.x, 40);
         EXPECT_EQ(F->player.y, 50);
     },
     Flow::GOES_ON, nullptr},
    {"ofsG", "<ofsG'Door'",
     [](T) {
         t.Npc("Door");
         F->player.x = 100;
         F->player.y = 70;
     },
     [](T) {
         // The offset is the unit's position minus the player's: 128 - 100 = 28 and 64 - 70 = -6.
         // The sign matters, because ofsH and ofsV subtract it again.
         EXPECT_EQ(t.reader->GetOffsetX(), 28);
         EXPECT_EQ(t.reader->GetOffsetY(), -6);
     },
     Flow::GOES_ON, nullptr},
    {"ofsG_missing", "<ofsG'Door'", nullptr, nullptr, Flow::ERROR, "nfound npc:Door"},
    {"ofsH", "<ofsH",
     [](T) {
         // The marker name "Door" comes from the trns in section "Tr". Clearing the request
         // afterwards shows that ofsH still knows the name, and the unit itself is looked up when
         // ofsH runs. Without a unit of that name the command fails, as in ofsH_marker_missing.
         t.Npc("Door");
         t.RunSection("Tr"); // trns names the marker
         t.reader->ClearRequest();
         t.reader->SetOffset(-16, 8);
     },
     [](T) {
         // Only x uses the offset: 128 - (-16) = 144, while y is the marker's own 64 and the
         // stored 8 is ignored. The partner is put at the same x.
         EXPECT_EQ(F->player.x, 144);
         EXPECT_EQ(F->player.y, 64);
         EXPECT_EQ(F->partner.x, 144);
     },
     Flow::GOES_ON, nullptr},
    {"ofsV", "<ofsV",
     [](T) {
         t.Npc("Door");
         t.RunSection("Tr");
         t.reader->SetOffset(-16, 8);
     },
     [](T) {
         // The other axis: x is the marker's own 128 and y becomes 64 - 8 = 56.
         EXPECT_EQ(F->player.x, 128);
         EXPECT_EQ(F->player.y, 56);
     },
     Flow::GOES_ON, nullptr},
    {"ofsH_marker_missing", "<ofsH", [](T) { t.RunSection("Tr"); }, nullptr, Flow::ERROR, "nfound npc:Door"},

    // --- Camera and fade ---
    {"fcsM", "<fcsM'1'",
     [](T) {
         g_cameraFocusX = 300;
         g_cameraFocusY = 200;
     },
     [](T) { EXPECT_EQ(g_camera->GetX(), 300); }, Flow::GOES_ON, nullptr},
    {"fcsN", "<fcsN'Chest,1'", [](T) { t.Npc("Chest"); }, [](T) { EXPECT_EQ(g_camera->GetX(), 128); },
     Flow::GOES_ON, nullptr},
    {"fcsH", "<fcsH'1'",
     [](T) {
         // The script gives no unit name, so the anchor has to be recognised by its act. Its x of
         // 128 is used while y follows the focus at 33; fcsV below swaps the two axes.
         t.Npc("Anchor")->act = NpcAct_CameraAnchor;
         g_cameraFocusY = 33;
     },
     [](T) {
         EXPECT_EQ(g_camera->GetX(), 128);
         EXPECT_EQ(g_camera->GetY(), 33);
     },
     Flow::GOES_ON, nullptr},
    {"fcsV", "<fcsV'1'",
     [](T) {
         t.Npc("Anchor")->act = NpcAct_CameraAnchor;
         g_cameraFocusX = 44;
     },
     [](T) {
         EXPECT_EQ(g_camera->GetX(), 44);
         EXPECT_EQ(g_camera->GetY(), 64);
     },
     Flow::GOES_ON, nullptr},
    {"fcsL_fcsS", "<fcsN'Chest,0'<fcsL<fcsS'1'", [](T) { t.Npc("Chest"); },
     [](T) { EXPECT_EQ(g_camera->GetX(), 128) << "back on the unit"; }, Flow::GOES_ON, nullptr},
    {"fldQ", "<fldQ'30'", nullptr, [](T) { EXPECT_EQ(g_camera->GetShake(), 30); }, Flow::GOES_ON, nullptr},
    {"fadI", "<fadI", nullptr,
     [](T) {
         // The fade-in ends the frame but leaves the reader running, so the script does not wait
         // for the fade. fadO goes into a wait state instead.
         EXPECT_EQ(g_fade->GetState(), FADE_IN);
         EXPECT_EQ(t.reader->GetState(), EVE_RUN) << "the run goes on next frame";
     },
     Flow::YIELDS, nullptr},
    {"fadO", "<fadO", nullptr,
     [](T) {
         EXPECT_EQ(g_fade->GetState(), FADE_OUT);
         EXPECT_EQ(t.reader->GetState(), EVE_FADE_WAIT);
     },
     Flow::YIELDS, nullptr},
    {"fadM", "<fadM", nullptr, [](T) { EXPECT_EQ(g_fade->GetState(), FADE_COVERED); }, Flow::GOES_ON, nullptr},
    {"flsh", "<flsh", nullptr, [](T) { EXPECT_EQ(g_fade->GetState(), FADE_FLASH); }, Flow::GOES_ON, nullptr},
    {"flsC", "<flsC'255,0,0'", nullptr, [](T) { EXPECT_EQ(g_fade->GetState(), FADE_COLOR_FLASH); },
     Flow::GOES_ON, nullptr},

    // --- Music and sound ---
    {"bgmB", "<bgmB'theme'", nullptr,
     [](T) {
         EXPECT_EQ(g_tunePlayer->GetMode(), 1);
         EXPECT_STREQ(g_tunePlayer->GetName(), "theme");
     },
     Flow::GOES_ON, nullptr},
    {"bgmF", "<bgmF'theme'", nullptr, [](T) { EXPECT_EQ(g_tunePlayer->GetMode(), 2); }, Flow::GOES_ON,
     nullptr},
    {"bgmC", "<bgmB'theme'<bgmC'fanfare'", nullptr,
     [](T) {
         // bgmC makes the new tune the current one and remembers the old one. The row bgmS runs
         // the same two commands and then expects "theme" to be back.
         EXPECT_EQ(g_tunePlayer->GetMode(), 3);
         EXPECT_STREQ(g_tunePlayer->GetName(), "fanfare");
     },
     Flow::GOES_ON, nullptr},
    {"bgmK", "<bgmB'theme'<bgmK", nullptr, [](T) { EXPECT_TRUE(g_tunePlayer->IsStopped()); }, Flow::GOES_ON,
     nullptr},
    {"bgmR", "<bgmB'theme'<bgmK<bgmR", nullptr, [](T) { EXPECT_FALSE(g_tunePlayer->IsStopped()); },
     Flow::GOES_ON, nullptr},
    {"bgmS", "<bgmB'theme'<bgmC'fanfare'<bgmS", nullptr,
     [](T) { EXPECT_STREQ(g_tunePlayer->GetName(), "theme"); }, Flow::GOES_ON, nullptr},
    {"zukB", "<zukB'ditty'", nullptr,
     [](T) {
         EXPECT_EQ(g_bgmPlayer->GetMode(), 1);
         EXPECT_FALSE(g_bgmPlayer->IsStopped());
     },
     Flow::GOES_ON, nullptr},
    {"zukF", "<zukF'ditty'", nullptr, [](T) { EXPECT_EQ(g_bgmPlayer->GetMode(), 2); }, Flow::GOES_ON, nullptr},
    {"zukC", "<zukB'ditty'<zukC'ditty'", nullptr,
     [](T) {
         EXPECT_EQ(g_bgmPlayer->GetMode(), 3);
         EXPECT_STREQ(g_bgmPlayer->GetName(), "ditty") << "the piece it returns to";
     },
     Flow::GOES_ON, nullptr},
    {"zukK", "<zukB'ditty'<zukK", nullptr, [](T) { EXPECT_TRUE(g_bgmPlayer->IsStopped()); }, Flow::GOES_ON,
     nullptr},
    {"zukR", "<zukB'ditty'<zukK<zukR", nullptr, [](T) { EXPECT_FALSE(g_bgmPlayer->IsStopped()); },
     Flow::GOES_ON, nullptr},
    {"zukS", "<zukB'ditty'<zukK<zukS", nullptr, [](T) { EXPECT_FALSE(g_bgmPlayer->IsStopped()); },
     Flow::GOES_ON, nullptr},
    {"bgFd_out", "<bgmB'theme'<bgFd'0'", nullptr,
     [](T) { EXPECT_EQ(g_tuneCalls, std::vector<std::string>{"fadeout"}); }, Flow::GOES_ON, nullptr},
    {"bgFd_stopped", "<bgFd'0'", nullptr, [](T) { EXPECT_TRUE(g_tuneCalls.empty()); }, Flow::GOES_ON, nullptr},
    {"souv", "<souv'chest'", nullptr, [](T) { EXPECT_EQ(t.Plays(20), 1); }, Flow::GOES_ON, nullptr},

    // --- Inventory ---
    {"itmP", "<itmP'5'", nullptr, [](T) { EXPECT_TRUE(g_itemPlayer->HasItem(5)); }, Flow::GOES_ON, nullptr},
    {"itmM", "<itmM'5'", [](T) { g_itemPlayer->AddItem(5); }, [](T) { EXPECT_FALSE(g_itemPlayer->HasItem(5)); },
     Flow::GOES_ON, nullptr},
    {"eqAm", "<eqAm'5,1'", [](T) { g_itemPlayer->AddItem(5); },
     [](T) {
         // Equipping keeps the item in the inventory. One message goes to the player and one to
         // the partner, even though the script names a single slot.
         EXPECT_TRUE(g_itemPlayer->HasItem(5));
         EXPECT_EQ(CountCalls(&F->player, UNIT_MSG_EQUIP), 1) << "both units get their weapons";
         EXPECT_EQ(CountCalls(&F->partner, UNIT_MSG_EQUIP), 1);
     },
     Flow::GOES_ON, nullptr},
    {"eqAm_slot_2", "<eqAm'5,2'", [](T) { g_itemPlayer->AddItem(5); },
     [](T) { EXPECT_EQ(CountCalls(&F->player, UNIT_MSG_EQUIP), 0); }, Flow::ERROR, "inv-mpc (2)"},
    {"eqAm_not_held", "<eqAm'6,0'", nullptr, nullptr, Flow::ERROR, "no item found:6"},
    {"uneq", "<uneq'1'", nullptr, [](T) { EXPECT_EQ(CountCalls(&F->player, UNIT_MSG_EQUIP), 0); },
     Flow::GOES_ON, nullptr},
    {"uneq_slot_3", "<uneq'3'", nullptr, nullptr, Flow::ERROR, "inv-mpc (3)"},

    // --- Pictures ---
    {"ldIm", "<ldIm'deep'", [](T) { t.WriteSolidPicture("deep", 16, 16, 0x123456, 0xFF00FF); },
     [](T) {
         // The name is kept in two places, by the reader and by the drawing side. Both are
         // compared because they must agree on what slot 0 holds.
         EXPECT_STREQ(t.reader->GetTextureName(0), "deep");
         EXPECT_STREQ(g_draw->GetLoadedName(0), "deep");
     },
     Flow::GOES_ON, nullptr},
    {"ldFx", "<ldFx'fuFixPtcle,sparks'", [](T) { t.WriteSolidPicture("sparks", 16, 16, 0x123456, 0xFF00FF); },
     [](T) {
         // The slot is chosen by its word, here number 3. An unknown or empty word is an error and
         // loads nothing, as the two rows below show.
         EXPECT_STREQ(t.reader->GetTextureName(3), "sparks");
         EXPECT_STREQ(g_draw->GetLoadedName(3), "sparks");
     },
     Flow::GOES_ON, nullptr},
    {"ldFx_unknown_slot", "<ldFx'reef,sparks'", nullptr, nullptr, Flow::ERROR, "inv-tex:reef"},
    {"ldFx_empty_name", "<ldFx',sparks'", nullptr, [](T) { EXPECT_STREQ(t.reader->GetTextureName(0), ""); },
     Flow::ERROR, "inv-tex:"},
    {"ldSt", "<ldSt'tiles'", [](T) { t.WriteTileset("tiles", 4, 4, std::vector<uint8_t>(16, 0)); },
     [](T) { EXPECT_STREQ(t.reader->GetTextureName(4), "tiles"); }, Flow::GOES_ON, nullptr},
    {"ldSt_no_attributes", "<ldSt'none'", nullptr, [](T) { EXPECT_STREQ(t.reader->GetTextureName(4), ""); },
     Flow::ERROR, nullptr},

    // --- Requests and scenes ---
    {"trns", "<trns'dmPen1,FromPen0,Arrive'Not shown", nullptr,
     [](T) {
         // The transfer is only recorded as a request for someone else to carry out. The reader
         // goes idle at once, so neither the text behind the command nor the flag behind it is
         // reached.
         const EveRequest* r = t.reader->GetRequest();
         EXPECT_EQ(r->code, EVE_REQ_TRANSFER);
         EXPECT_STREQ(r->name, "dmPen1");
         EXPECT_STREQ(r->marker, "FromPen0");
         EXPECT_STREQ(r->section, "Arrive");
         EXPECT_EQ(t.reader->GetState(), EVE_IDLE);
         EXPECT_TRUE(t.Box()->IsEmpty()) << "text behind trns is not shown";
     },
     Flow::YIELDS, nullptr},
    {"shop", "<lumpHi<shop'reef'Not shown", nullptr,
     [](T) {
         const EveRequest* r = t.reader->GetRequest();
         EXPECT_EQ(r->code, EVE_REQ_SHOP);
         EXPECT_STREQ(r->name, "reef");
         EXPECT_EQ(t.reader->GetState(), EVE_IDLE);
         EXPECT_TRUE(t.Box()->IsEmpty()) << "the box is reset and the text behind is not shown";
         // The resume position is an offset from the start of the script data. "Not shown" has 9
         // characters, so 9 bytes are compared at that place.
         const char* at = (const char*)t.reader->GetData() + t.reader->GetResumePos();
         EXPECT_EQ(std::string(at, 9), "Not shown") << "the shop resumes behind the command";
     },
     Flow::YIELDS, nullptr},
    {"area", "<area'3'", nullptr,
     [](T) {
         // Unlike trns and shop, which leave the reader idle, area leaves it running, so the
         // script continues in a later frame.
         EXPECT_EQ(t.reader->GetRequest()->code, EVE_REQ_AREA);
         EXPECT_EQ(t.reader->GetState(), EVE_RUN);
     },
     Flow::YIELDS, nullptr},
    {"save", "<save", [](T) { t.MakeSaveObjects(); },
     [](T) { EXPECT_TRUE(t.folder->ResourceExists("profile/profile0")); }, Flow::GOES_ON, nullptr},
    {"save_fails", "<save", nullptr, nullptr, Flow::GOES_ON, "profile save()"},
    {"load_no_profile", "<load", [](T) { g_seBank->Loop(33); }, [](T) { EXPECT_EQ(t.Stops(33), 1); },
     Flow::GOES_ON, "prof load: profile0"},
    {"over", "<over", [](T) { g_seBank->Loop(33); },
     [](T) {
         // The setup started slot 33 as a loop, and a looping sound does not end by itself, so the
         // command has to stop it before the scene changes.
         EXPECT_EQ(t.Stops(33), 1);
         EXPECT_EQ(Scene_GetMainScene(), SCENE_RETRY);
     },
     Flow::GOES_ON, nullptr},
    {"rest", "<rest", nullptr, [](T) { EXPECT_EQ(Scene_GetMainScene(), SCENE_TITLE); }, Flow::GOES_ON, nullptr},
    {"quit", "<quit", nullptr, [](T) { EXPECT_EQ(g_windowRequest, WINDOW_REQUEST_CLOSE); }, Flow::GOES_ON,
     nullptr},
    {"fltM", "<fltM'10,20,Depth 3,Air 12'", nullptr, [](T) { EXPECT_TRUE(g_floatMsg->IsVisible()); },
     Flow::GOES_ON, nullptr},
    {"fltH", "<fltM'10,20,Depth 3,Air 12'<fltH", nullptr, [](T) { EXPECT_FALSE(g_floatMsg->IsVisible()); },
     Flow::GOES_ON, nullptr},
};

#undef F
#undef T

// Runs one row: build the script, load it, let the row prepare, run one frame and compare flags,
// error text and state. ERROR rows get a second frame.
TEST_P(EveCommandTest, Runs) {
    const CommandRow& row = GetParam();
    // The row's command stands directly in front of the flag 3100, so whether that flag is set
    // tells whether the run passed the command. "J" and "Empty" are the two places a command can
    // jump to, and "Tr" serves setups that need a marker name from trns.
    const std::string fix = "Sections of one command.\n*'T'\n" + std::string(row.script) +
                            "<flgP'3100'<stop\n*'J'\n<flgP'3101'<stop\n*'Empty'\n<flgP'3102'<stop\n"
                            "*'Tr'\n<trns'f,Door,s'\n*=\n";
    folder->WriteResourceText("text_EN/fix.qveve", fix);
    ASSERT_TRUE(reader->Load("fix", true));
    if (row.setup) {
        row.setup(*this);
    }
    // Cleared after the setup because a setup may run "T" itself. In flgO_second the first run
    // sets flag 9 and then 3100. The second run finds flag 9 set and jumps, and a leftover 3100
    // would look as if it had gone on as well.
    for (int32_t flag : {FLAG_WENT_ON, FLAG_JUMPED, FLAG_EMPTY}) {
        g_gameFlags->Clear(flag);
    }
    // Drops errors raised in the setup, so that the text compared below is the first one the
    // command itself caused.
    g_errorInfo->Reset();
    ASSERT_TRUE(reader->StartSection("T", 1));
    // One call stands for one frame.
    const bool ran = reader->Run();
    const bool error = row.flow == Flow::ERROR || row.flow == Flow::ENDS;
    EXPECT_EQ(ran, !error);
    EXPECT_EQ(Flag(FLAG_WENT_ON), row.flow == Flow::GOES_ON);
    EXPECT_EQ(Flag(FLAG_JUMPED), row.flow == Flow::JUMPS);
    EXPECT_EQ(Flag(FLAG_EMPTY), row.flow == Flow::EMPTY);
    if (row.error) {
        ASSERT_TRUE(g_errorInfo->IsSet());
        // rfind with position 0 can only match at the very start, so this is a prefix test. Rows
        // may leave out the rest of a longer text.
        EXPECT_EQ(std::string(g_errorInfo->GetText()).rfind(row.error, 0), 0u) << g_errorInfo->GetText();
    } else if (!error) {
        // Reached for rows without an expected text whose flow is no error either.
        // ldSt_no_attributes has an error flow and a null text, so for it neither branch applies
        // and the text is left open.
        EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    }
    // Has to come before the second frame below, which would change the state the row wants to
    // see.
    if (row.check) {
        row.check(*this);
    }
    if (row.flow == Flow::ERROR) {
        // The event goes on behind the failed command in the next frame.
        EXPECT_EQ(reader->GetState(), EVE_RUN);
        // The flag was required to be clear after the first frame, so finding it set now proves
        // that the reader moved past the failed command and neither repeats it nor gives up.
        reader->Run();
        EXPECT_TRUE(Flag(FLAG_WENT_ON));
    }
    if (row.flow == Flow::ENDS) {
        EXPECT_EQ(reader->GetState(), EVE_IDLE);
    }
}

// GoogleTest uses the returned title in the test name, so a title must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, EveCommandTest, ::testing::ValuesIn(COMMAND_ROWS),
                         [](const ::testing::TestParamInfo<CommandRow>& info) { return info.param.title; });

// load reloads the current profile and enters its field, which starts its "IN". When the profile fails
// once the field's script was replaced, the position points into that script: the event ends there.
class EveLoadCommandTest : public EveCommandTest {};

// Derives from the table's fixture for its setup and helpers but runs without a parameter, so
// GetParam() must not be called in here.
TEST_F(EveLoadCommandTest, LoadEndsTheEventWhenTheProfileFailsBehindTheNewScript) {
    MakeSaveObjects();
    WriteTileset("tiles", 4, 4, std::vector<uint8_t>(16, 0));
    PackSource source;
    WritePack("dmGood", source);
    const std::string good = "*'IN'\n<flgP'3103'<stop\n";
    folder->WriteResourceText("text_EN/dmGood.qveve", good);
    // The flag behind load tells whether this old script was continued, and 3103 in the "IN" of
    // dmGood tells whether the loaded field was entered.
    folder->WriteResourceText("text_EN/fix.qveve", "*'T'\n<lkFU'1'<load<flgP'3100'<stop\n*=\n");
    ASSERT_TRUE(reader->Load("fix", true));
    // The field is loaded before the save so that the profile refers to dmGood. Loading the
    // profile then reads dmGood.qveve again, which is the file that each case rewrites.
    ASSERT_TRUE(field->Load("dmGood", nullptr, nullptr));
    ASSERT_TRUE(Prof_Save());

    struct Case {
        const char* title;
        std::string script; // dmGood's script when the profile is loaded
        bool profile;
        bool wentOn, entered;
        int32_t priority;
        const char* error;
    };
    // In the first case "IN" runs and the old script is left for good. In the second the name
    // behind face has no closing quote, so the new script fails after the old one is gone and the
    // event ends with priority 0. In the third nothing was replaced, so the run goes on behind
    // load and its stop keeps priority 1. That case removes the profile and therefore has to come
    // last.
    const Case cases[] = {
        {"loads", good, true, false, true, 4, nullptr},
        {"script fails", "*'IN'\n<face'cut\nText of a script that did not load\n", true, false, false, 0,
         "ever cvt(dmGood.qveve tag:face prm)"},
        {"no profile", good, false, true, false, 1, "prof load: profile0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        folder->WriteResourceText("text_EN/dmGood.qveve", c.script);
        if (!c.profile) {
            std::filesystem::remove(folder->Resource("profile/profile0"));
        }
        for (int32_t flag : {FLAG_WENT_ON, 3103}) {
            g_gameFlags->Clear(flag);
        }
        // The case before leaves its own priority behind, 4 after the first one, so the event is
        // ended before "T" starts with priority 1. The script "fix" is not loaded again between
        // the cases, and "T" must still be found.
        reader->End();
        g_errorInfo->Reset();
        ASSERT_TRUE(reader->StartSection("T", 1));
        // The result is not compared, because the cases differ in whether the run fails. Flags,
        // state, priority and error text tell them apart.
        reader->Run();
        EXPECT_EQ(Flag(FLAG_WENT_ON), c.wentOn);
        EXPECT_EQ(Flag(3103), c.entered);
        EXPECT_EQ(reader->GetState(), EVE_IDLE);
        EXPECT_EQ(reader->GetPriority(), c.priority);
        if (c.error) {
            // Here the whole text is compared, not just its start as in Runs.
            EXPECT_STREQ(g_errorInfo->GetText(), c.error);
        } else {
            EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
        }
        // Nothing more runs in later frames.
        reader->Run();
        // The reader is idle by now, so another frame must not carry on at the old position behind
        // load. For the first two cases the flag has to stay clear.
        EXPECT_EQ(Flag(FLAG_WENT_ON), c.wentOn);
    }
}

// Every command of the language has a row.
TEST(EveCommandTable, EveryCommandHasARow) {
    // Walks the interpreter's own command table, so a command added there without a row makes this
    // test fail.
    for (const EveCommand& command : g_eveCommands) {
        // The length is given because a tag is exactly four characters. The leading "<" keeps
        // plain text in a script from counting as a command.
        const std::string tag = "<" + std::string(command.tag, 4);
        bool found = false;
        for (const CommandRow& row : COMMAND_ROWS) {
            // The tag may stand anywhere in a script, so the row xyPu_xyPo covers two commands. A
            // command that merely prepares another row counts too, which means this test shows
            // that a command is used, not that its effect is checked.
            found = found || std::string(row.script).find(tag) != std::string::npos;
        }
        EXPECT_TRUE(found) << tag;
    }
}

} // namespace
