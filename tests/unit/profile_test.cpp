// Save profiles: the file's bytes, the slot summaries, "profidx", and loads that refuse a bad file
// before they change the game.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "field/area_map.h"
#include "field/field.h"
#include "field/qvpack.h"
#include "game/items.h"
#include "game/profile.h"
#include "platform/headless/headless.h"
#include "support/field_env.h"
#include "units/mpc.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// The magic, the summary and a second copy of the play time come before the flags.
constexpr size_t FLAGS_AT = 64;
// The flags are a four-byte length and 400 bytes, so the inventory starts at 64 + 404 = 468.
constexpr size_t INVENTORY_AT = FLAGS_AT + 4 + 400;

// Adds to a loaded field what a save also needs: play counter, items, area map and a fixed clock.
// Tests change the game with PlayALittle, save or load, then compare the file's bytes or the text
// from GameState.
class ProfileTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        WriteTileset("tiles", 16, 16, std::vector<uint8_t>(256, 0));
        PackSource pack;
        pack.title = "Reef";
        WritePack("good", pack);
        WriteScript("good", {"Enter"});
        // A second field, so that a load which switches fields shows in the field's name.
        WritePack("other", pack);
        WriteScript("other", {"Enter"});
        field->player.act = WarpingAct;
        ASSERT_TRUE(field->Load("good", nullptr, nullptr));
        g_playCounter = new PlayCounter(1);
        g_itemPlayer = new ItemPlayer(g_itemMaster);
        g_errorInfo->Reset(); // this folder has no word tables: the inventory reports its missing mark
        g_areaMap = new AreaMap;
        folder->WriteResourceText("text_EN/area_name.txt", "Reef\n");
        ASSERT_TRUE(g_areaMap->Load()) << "no area packs: an empty set of visited cells";
        g_profSlot = 0;
        // With the clock fixed, the date bytes and the date text can be compared exactly.
        Headless_SetLocalTime(PlatLocalTime{2031, 5, 0, 17, 14, 5, 9, 0});
    }
    void TearDown() override {
        // Undoes SetUp in reverse order, before the base class takes down the field these objects
        // were added to.
        Headless_ClearLocalTime();
        delete g_areaMap;
        g_areaMap = nullptr;
        delete g_itemPlayer;
        g_itemPlayer = nullptr;
        delete g_playCounter;
        g_playCounter = nullptr;
        FieldTest::TearDown();
    }
    // A game worth saving: time played, money, a flag, a position.
    void PlayALittle() {
        // Each tick adds one, so the counter ends at 7300: two minutes of 3600 frames and 100
        // frames over.
        for (int i = 0; i < 7300; ++i) {
            g_playCounter->Tick();
        }
        g_money = 1234;
        g_jewels = 3;
        g_thumb = 2;
        g_gameFlags->Set(300);
        field->player.x = 40.5f;
        field->player.y = 20.25f;
        field->SetCaption("Reef");
    }
    // What a load may change, in one text.
    std::string GameState() const {
        // A reset clears flag 300 and sets flag 101, so a load that reset the game before refusing
        // the file would show in this text.
        return std::string(field->Name()) + " " + std::to_string(g_money) + " " +
               std::to_string(g_playCounter->GetValue()) + " " + std::to_string(g_gameFlags->Test(300)) +
               " " + std::to_string(g_gameFlags->Test(101)) + " " + std::to_string(field->player.x);
    }
};

TEST_F(ProfileTest, ASaveWritesTheFileInOrderAndLoadsBack) {
    PlayALittle();
    ASSERT_TRUE(Prof_SetSlot(1));
    ASSERT_TRUE(Prof_Save());
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    const std::vector<uint8_t> bytes = folder->ReadResource("profile/profile1");
    // The 2 + 4 bytes are an inventory with nothing in it, and the last 4 an area map with no
    // visited cells.
    ASSERT_EQ(bytes.size(), INVENTORY_AT + 2 + 4 + FIELD_SAVE_BYTES + 4);
    EXPECT_EQ(std::string((const char*)bytes.data()), "111005a");
    const std::vector<uint8_t> stamp(bytes.begin() + 8, bytes.begin() + 16);
    // The year is stored less 2000, 0xCC fills the byte after the seconds, and the final 2 is
    // g_thumb.
    EXPECT_EQ(stamp, (std::vector<uint8_t>{31, 5, 17, 14, 5, 9, 0xCC, 2})) << "May 2031, 14:05";
    // Numbers are stored low byte first. Two bytes are enough to compare because 7300 and 1234 fit
    // in 16 bits.
    EXPECT_EQ(bytes[16] | bytes[17] << 8, 7300) << "play time in the summary";
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1234) << "money";
    EXPECT_EQ(bytes[24], 3) << "jewels";
    EXPECT_STREQ((const char*)&bytes[26], "Reef") << "the caption";
    // "Reef" and its terminator take bytes 26 to 30, so 31 is the first one after them.
    EXPECT_EQ(bytes[26 + 5], 0xCC) << "the bytes after the caption";
    EXPECT_EQ(bytes[60] | bytes[61] << 8, 7300);
    EXPECT_EQ(bytes[FLAGS_AT] | bytes[FLAGS_AT + 1] << 8, 400);
    // 300 / 8 = 37 and 300 % 8 = 4, so flag 300 is bit 4 of flag byte 37, byte 105 of the file.
    EXPECT_EQ(bytes[FLAGS_AT + 4 + 300 / 8], 1 << (300 % 8));
    EXPECT_EQ(folder->ReadResource("profile/profidx"), (std::vector<uint8_t>{1, 0, 0, 0}));

    ProfThumb thumb;
    ASSERT_TRUE(Prof_ReadSummary(1, &thumb));
    SlotSummary line;
    Prof_FillSummary(&thumb, &line);
    EXPECT_STREQ(line.dateText, "2031/05/17 14:05");
    EXPECT_STREQ(line.timeText, "00:02");
    EXPECT_STREQ(line.caption, "Reef");
    // The picture is the thumb plus one, here 2 + 1, which leaves 0 for an empty slot.
    EXPECT_EQ(line.picture, 3);

    // The reset clears the counter and flag 300, and the money is cleared by hand, so the values
    // checked below must come from the file.
    Prof_ResetGame();
    g_money = 0;
    ASSERT_TRUE(Prof_LoadCurrent());
    EXPECT_EQ(g_playCounter->GetValue(), 7300);
    EXPECT_EQ(g_money, 1234);
    EXPECT_TRUE(g_gameFlags->Test(300));
    EXPECT_EQ(field->player.x, 40.5f);
    EXPECT_STREQ(field->Name(), "good");
}

TEST_F(ProfileTest, SlotLines) {
    struct Case {
        const char* what;
        ProfThumb thumb;
        const char* date;
        const char* time;
        uint8_t picture;
    };
    auto thumbOf = [](uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, int32_t frames, uint8_t pic) {
        ProfThumb t;
        t.year = 31;
        t.month = month;
        t.day = day;
        t.hour = hour;
        t.minute = minute;
        t.playTime = frames;
        t.thumb = pic;
        std::memset(t.caption, 'c', sizeof t.caption); // no terminator
        return t;
    };
    // An hour is 216000 frames, a minute 3600. 2147483647 gives 9942 hours with 11647 frames left,
    // which is 3 minutes. The time text holds seven characters, so -1000:00 loses its last zero.
    // One bad date part turns the whole date into dashes but leaves the time as it is. Thumb 0xCC
    // is out of range and gives picture 1.
    const Case cases[] = {
        {"200 hours", thumbOf(5, 1, 14, 5, 200 * 216000, 0), "2031/05/01 14:05", "200:00", 1},
        {"the most there can be", thumbOf(12, 31, 23, 59, 2147483647, 0xCC), "2031/12/31 23:59", "9942:03",
         1},
        {"a time past 9999 hours is cut", thumbOf(1, 1, 0, 0, -1000 * 216000, 0), "2031/01/01 00:00",
         "-1000:0", 1},
        {"month 0", thumbOf(0, 1, 0, 0, 3600 * 61, 4), "----/--/-- --:--", "01:01", 5},
        {"day 200, hour 99", thumbOf(1, 200, 99, 0, 0, 1), "----/--/-- --:--", "00:00", 2},
        {"minute 60", thumbOf(1, 1, 1, 60, 0, 1), "----/--/-- --:--", "00:00", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotSummary line;
        Prof_FillSummary(&c.thumb, &line);
        EXPECT_STREQ(line.dateText, c.date);
        EXPECT_STREQ(line.timeText, c.time);
        EXPECT_EQ(line.picture, c.picture);
        EXPECT_EQ(std::string(line.caption), std::string(31, 'c')) << "cut to 31 bytes";
    }
    SlotSummary empty;
    // Null stands for a slot without a summary.
    Prof_FillSummary(nullptr, &empty);
    EXPECT_EQ(empty.picture, 0);
    EXPECT_STREQ(empty.dateText, "----/--/-- --:--");
    EXPECT_STREQ(empty.timeText, "--:--");
}

TEST_F(ProfileTest, TheMagicAloneIsAnEmptySlotThatDoesNotLoad) {
    g_profSlot = 2;
    ASSERT_TRUE(Prof_WriteEmpty());
    // Seven characters of magic and the terminator.
    EXPECT_EQ(folder->ReadResource("profile/profile2").size(), 8u);
    ProfThumb thumb;
    EXPECT_FALSE(Prof_ReadSummary(2, &thumb));
    // Slots run from 0 to 2, so 3 is refused for its number alone.
    EXPECT_FALSE(Prof_ReadSummary(3, &thumb));
    PlayALittle();
    const std::string before = GameState();
    EXPECT_FALSE(Prof_LoadCurrent());
    EXPECT_EQ(GameState(), before) << "a refused file changes nothing";
}

TEST_F(ProfileTest, TheSlotIndex) {
    EXPECT_FALSE(Prof_SetSlot(3));
    EXPECT_FALSE(Prof_SetSlot(-1));
    EXPECT_EQ(Prof_Slot(), 0);
    // 2 rather than 0, so that an index left alone can be told from one that fell back to 0.
    g_profSlot = 2;
    Prof_LoadIndex();
    EXPECT_EQ(g_profSlot, 2) << "no file: unchanged";
    // A stored number outside 0 to 2 gives slot 0; it does not keep the current slot as a missing
    // file does.
    folder->WriteResource("profile/profidx", {7, 0, 0, 0});
    Prof_LoadIndex();
    EXPECT_EQ(g_profSlot, 0);
    folder->WriteResource("profile/profidx", {1, 0, 0, 0});
    Prof_LoadIndex();
    EXPECT_EQ(g_profSlot, 1);
}

TEST_F(ProfileTest, AResetSetsTheStartFlags) {
    PlayALittle();
    Prof_ResetGame();
    EXPECT_FALSE(g_gameFlags->Test(300));
    EXPECT_EQ(g_playCounter->GetValue(), 0);
    // 100 and 106 are checked as the neighbours of the start flags 101 to 105 and have to stay
    // clear.
    for (int n = 100; n <= 106; ++n) {
        EXPECT_EQ(g_gameFlags->Test(n), n >= 101 && n <= 105) << n;
    }
}

TEST_F(ProfileTest, ABadFileIsRefusedBeforeTheGameChanges) {
    PlayALittle();
    ASSERT_TRUE(Prof_Save());
    const std::vector<uint8_t> good = folder->ReadResource("profile/profile0");
    using Patch = std::function<void(std::vector<uint8_t>&)>;
    // A change of the field record inside the file.
    auto inRecord = [](void (*change)(FieldSaveRecord&)) -> Patch {
        // Captures change by value, because the patch runs after inRecord has returned. Decoding,
        // changing and encoding again spares the cases any byte offsets inside the record.
        return [change](std::vector<uint8_t>& b) {
            // The field record follows the 6 bytes of the empty inventory, at 474.
            const size_t at = INVENTORY_AT + 2 + 4;
            FieldSaveRecord r;
            FieldSaveRecord_Decode(&b[at], &r);
            change(r);
            FieldSaveRecord_Encode(r, &b[at]);
        };
    };
    struct Case {
        const char* what;
        Patch patch;
    };
    // Each row spoils one thing. The flag length 400 is 0x190, low byte 144, so 143 makes it 399.
    // The short file ends inside the flags. The copied lengths 8 and 5 include the terminator,
    // while the fill with 'a' leaves the name without one.
    const Case cases[] = {
        {"another magic", [](std::vector<uint8_t>& b) { b[6] = 'b'; }},
        {"a short file", [](std::vector<uint8_t>& b) { b.resize(FLAGS_AT + 100); }},
        {"399 flag bytes", [](std::vector<uint8_t>& b) { b[FLAGS_AT] = 143; }},
        {"a row outside the catalogue", [](std::vector<uint8_t>& b) { b[INVENTORY_AT] = 1; }},
        {"an equipped item outside the catalogue", [](std::vector<uint8_t>& b) { b[INVENTORY_AT + 2] = 9; }},
        {"a field name with a path", inRecord([](FieldSaveRecord& r) { std::memcpy(r.name, "../good", 8); })},
        {"no field name", inRecord([](FieldSaveRecord& r) { r.name[0] = 0; })},
        {"a missing pack", inRecord([](FieldSaveRecord& r) { std::memcpy(r.name, "gone", 5); })},
        {"a position not a number",
         inRecord([](FieldSaveRecord& r) { r.x = std::numeric_limits<float>::quiet_NaN(); })},
        {"an endless position",
         inRecord([](FieldSaveRecord& r) { r.y = std::numeric_limits<float>::infinity(); })},
        {"meal level 20", inRecord([](FieldSaveRecord& r) { r.mealLevel = 20; })},
        {"weapon 11", inRecord([](FieldSaveRecord& r) { r.playerWeapon = 11; })},
        {"a name without its end",
         inRecord([](FieldSaveRecord& r) { std::memset(r.name, 'a', sizeof r.name); })},
    };
    // The saved game is in "good" with 1234 money. Moving to "other" with 77 makes the running
    // game differ, so even a partial load would change the text.
    ASSERT_TRUE(field->Load("other", nullptr, nullptr));
    g_money = 77;
    const std::string before = GameState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the good bytes each time, so faults do not add up from case to case.
        std::vector<uint8_t> bytes = good;
        c.patch(bytes);
        folder->WriteResource("profile/profile0", bytes);
        EXPECT_FALSE(Prof_Load("profile0"));
        EXPECT_EQ(GameState(), before);
    }
    folder->WriteResource("profile/profile0", good);
    // The same bytes load without a patch, so the refusals above came from the patches.
    EXPECT_TRUE(Prof_Load("profile0")) << "the unpatched file loads";
    EXPECT_STREQ(field->Name(), "good");
}

TEST_F(ProfileTest, AFailedSaveKeepsTheOldFile) {
    PlayALittle();
    ASSERT_TRUE(Prof_Save());
    const std::vector<uint8_t> before = folder->ReadResource("profile/profile0");
    // Makes the new save differ from the old file; without it, equal bytes would prove nothing.
    g_money = 99;
    AreaMap* map = g_areaMap;
    g_areaMap = nullptr; // the last part cannot be written
    // Cleared so that the text checked below comes from this save.
    g_errorInfo->Reset();
    EXPECT_FALSE(Prof_Save());
    // Put back so that TearDown can delete the map; with null left here it would leak.
    g_areaMap = map;
    EXPECT_STREQ(g_errorInfo->GetText(), "profile save()");
    EXPECT_EQ(folder->ReadResource("profile/profile0"), before) << "no short file is committed";
}

} // namespace
