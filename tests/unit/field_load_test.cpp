// Field packs and the field section of a save profile: loading, the NPC list's rules, failures that leave
// the field as it was, and the save record.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/field_bg.h"
#include "field/map.h"
#include "field/qvpack.h"
#include "field/req_unit.h"
#include "support/field_env.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <cstring>
#include <filesystem>

namespace {

// Writes small packs, scripts and save files into the test's resource folder, then runs them
// through Field::Load and Field::ReadSave and looks at the field and the player globals. SetUp
// leaves one valid source, good, already written as a pack; tests copy it, change one thing and
// write it under another name, so a failure has a single cause. A pack needs a script of the same
// name before it can load. Calls to the units' routines gather in g_actCalls, and the error text
// stays in g_errorInfo, so both are cleared before a step that counts or compares them.
class FieldLoadTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // Five bytes take the closing zero along. Row 1 is the row that the packs' ordinary
        // entries use.
        std::memcpy(g_npcNames[1], "None", 5);
        // One byte for each tile of the sheet: 16 x 16 needs 256, 4 x 4 needs 16.
        WriteTileset("tiles", 16, 16, std::vector<uint8_t>(256, 0));
        WriteTileset("other", 4, 4, std::vector<uint8_t>(16, 1));
        // Slot 1 is the neighbour that the letter r reaches.
        good.neighbours[1] = "east";
        // Twelve tiles make a map 4 wide and 3 high, stored row by row, so tile (3, 2) is entry 2
        // * 4 + 3 = 11 and holds 12.
        good.tiles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        good.npcs = {Npc(1, 2, 2, "Start"), Npc(1, 3, 1, "Other")};
        WritePack("good", good);
        WriteScript("good", {"Enter"});
        // The load speaks to player and partner through these routines; they must be in place
        // before Load for the moves and the recorded calls to happen.
        field->player.act = WarpingAct;
        field->partner.act = RecordingAct;
    }
    // x and y count tiles, not pixels: an entry at (2, 2) becomes a unit at (32, 32). A flag
    // number matters only together with one of the UNIT_IF_FLAG bits.
    static PackNpc Npc(uint8_t row, int16_t x, int16_t y, const std::string& name, uint8_t flags = 0,
                       uint16_t flag = 0) {
        PackNpc n;
        n.row = row;
        n.x = x;
        n.y = y;
        n.name = name;
        n.spawnFlags = flags;
        n.flagNo = flag;
        return n;
    }
    // Gives the active units in pool order and passes over free slots, so a gap in the pool does
    // not show here; a test that cares about slots must index npcs itself.
    std::vector<std::string> NpcNames() const {
        std::vector<std::string> out;
        for (const FldUnit& u : field->npcs) {
            if (u.flags & UNIT_ACTIVE) {
                out.push_back(u.name);
            }
        }
        return out;
    }
    // The base of every pack in these tests. Work on a copy, since later cases build on it again.
    PackSource good;
};

TEST_F(FieldLoadTest, ALoadPlacesThePlayerAtTheStartUnitAndStartsTheSection) {
    // A state other than normal, so that the check below proves the load sets it back.
    g_mpcState = MPC_DEAD;
    ASSERT_TRUE(field->Load("good", "Start", "Enter"));
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    EXPECT_STREQ(field->Name(), "good");
    EXPECT_EQ(field->map->GetWidth(), 4);
    EXPECT_STREQ(field->map->GetPartsName(), "tiles");
    EXPECT_STREQ(field->bg->GetNeighbour('r'), "east");
    EXPECT_EQ(NpcNames(), (std::vector<std::string>{"Start", "Other"})) << "list order";
    // The start unit stands on tile 2, and 2 * 16 = 32.
    EXPECT_EQ(field->player.x, 32);
    EXPECT_EQ(field->player.y, 32);
    EXPECT_EQ(CountCalls(&field->player, UNIT_MSG_RESET), 1);
    EXPECT_EQ(CountCalls(&field->partner, UNIT_MSG_VANISH), 1) << "no partner";
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    EXPECT_EQ(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE, EVE_STATUS_ACTIVE);
    EXPECT_EQ(field->captionTimer, 0);

    // A start unit that is not there leaves the player where it is; with the partner, it follows.
    g_partner = 1;
    // Without this the first load's messages to the partner would count as well.
    g_actCalls.clear();
    // An unknown start name is no failure: Load returns true and the old position (32, 32) stays.
    ASSERT_TRUE(field->Load("good", "Nobody", nullptr));
    EXPECT_EQ(field->player.x, 32);
    EXPECT_EQ(CountCalls(&field->partner, UNIT_MSG_WARP), 1);
    EXPECT_EQ(CountCalls(&field->partner, UNIT_MSG_RESET), 1);
}

TEST_F(FieldLoadTest, NeighbourLettersAndNamesThatCannotBeFields) {
    ASSERT_TRUE(field->Load("good", nullptr, nullptr));
    // The neighbour's pack may be written after good was loaded, as it is opened only when the
    // letter is used.
    WritePack("east", good);
    WriteScript("east", {});
    EXPECT_FALSE(field->Load("l", nullptr, nullptr));
    EXPECT_STREQ(g_errorInfo->GetText(), "field load field(l)-> invalid file") << "no left neighbour";
    ASSERT_TRUE(field->Load("r", nullptr, nullptr));
    EXPECT_STREQ(field->Name(), "east");
    // The first name has 16 characters, one more than fits a 16-byte name with its closing zero;
    // the others include one with a path in it and one without a pack. A refused name leaves the
    // loaded field alone.
    for (const char* bad : {"SixteenLetters!!", "", "../good", "missing"}) {
        SCOPED_TRACE(bad);
        g_errorInfo->Reset();
        EXPECT_FALSE(field->Load(bad, nullptr, nullptr));
        EXPECT_EQ(std::string(g_errorInfo->GetText()),
                  std::string("field load field(") + bad + ")-> invalid file");
        EXPECT_STREQ(field->Name(), "east");
    }
}

TEST_F(FieldLoadTest, TheNpcListFollowsItsFlagRules) {
    // Flag 20 is set and flag 10 is not. An entry is kept when its condition holds: SetSet (20
    // set) and ClearClr (10 clear) stay, SetClear and ClearSet go, and entries without a condition
    // stay.
    g_gameFlags->Set(20);
    PackSource p = good;
    p.npcs = {
        Npc(1, 0, 0, "SetClear", UNIT_IF_FLAG_SET, 10),      Npc(1, 0, 0, "Plain"),
        Npc(1, 0, 0, "ClearSet", UNIT_IF_FLAG_CLEAR, 20),    Npc(1, 0, 0, "SetSet", UNIT_IF_FLAG_SET, 20),
        Npc(1, 0, 0, "ClearClr", UNIT_IF_FLAG_CLEAR, 10),    Npc(78, 0, 0, "Row78"),
        Npc(1, 1, 0, "Right", UNIT_FACE_RIGHT | UNIT_EVENT),
    };
    WritePack("flags", p);
    WriteScript("flags", {});
    // An entry with an unknown row leaves an error text but does not make the load fail.
    ASSERT_TRUE(field->Load("flags", nullptr, nullptr));
    EXPECT_EQ(NpcNames(), (std::vector<std::string>{"Plain", "SetSet", "ClearClr", "Right"}));
    EXPECT_STREQ(field->npcs[0].name, "Plain") << "a skipped entry's slot goes to the next";
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-npc:78") << "a row past the table is skipped";
    // Slot 3 holds the seventh entry of the list, as three before it were skipped.
    EXPECT_EQ(field->npcs[3].dir, 1);
    // The entry's own bits are kept and the active bit is added to them.
    EXPECT_EQ(field->npcs[3].flags, UNIT_ACTIVE | UNIT_FACE_RIGHT | UNIT_EVENT);
    EXPECT_EQ(field->npcs[3].x, 16);
    EXPECT_EQ(field->npcs[1].flagNo, 20);
}

TEST_F(FieldLoadTest, ACountUpToThePoolLoads) {
    MakeField(3, 2, 2);
    // MakeField puts a new field in place, whose player needs its routine again.
    field->player.act = WarpingAct;
    PackSource p = good;
    p.npcs = {Npc(1, 0, 0, "a"), Npc(1, 0, 0, "b"), Npc(1, 0, 0, "c")};
    WritePack("three", p);
    WriteScript("three", {});
    ASSERT_TRUE(field->Load("three", nullptr, nullptr));
    EXPECT_EQ(field->CountActiveNpcs(), 3);
    p.npcs.push_back(Npc(1, 0, 0, "d"));
    WritePack("four", p);
    WriteScript("four", {});
    // Four entries do not fit a pool of three. The load is refused as a whole rather than cut to
    // three, and the three units from before remain.
    EXPECT_FALSE(field->Load("four", nullptr, nullptr));
    EXPECT_STREQ(g_errorInfo->GetText(), "field load field(four)-> npc oversize");
    EXPECT_EQ(field->CountActiveNpcs(), 3);
    EXPECT_STREQ(field->Name(), "three");
    // Overrides the count written to the pack, which otherwise follows the list; the list is
    // emptied so that no entry data follows.
    p.npcCount = -5;
    p.npcs.clear();
    WritePack("none", p);
    WriteScript("none", {});
    ASSERT_TRUE(field->Load("none", nullptr, nullptr));
    EXPECT_EQ(field->CountActiveNpcs(), 0) << "a negative count means no entries";
}

TEST_F(FieldLoadTest, ABrokenPackLeavesTheFieldAsItWas) {
    ASSERT_TRUE(field->Load("good", nullptr, nullptr));
    // Gives the field state that a failed load could disturb: a trigger, a queued request and a
    // background whose mode reads back as 9. The loop checks each of them after every failure.
    ASSERT_TRUE(field->SetTriggerFlag(5, "Trig"));
    field->requests->Push(UNIT_KIND_SRT, 0, 0, 0);
    field->SetBgMode("Moon", 0);
    const std::vector<std::string> npcsBefore = NpcNames();

    struct Case {
        const char* what;
        const char* text;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    const std::vector<uint8_t> whole = BuildPack(good);
    // Builds a pack from a fresh copy of good with one change, so the cases cannot affect each
    // other.
    auto variant = [&](auto change) {
        PackSource p = good;
        change(p);
        return BuildPack(p);
    };
    // Twenty bytes end inside the header, so nothing after it can be read.
    cases.push_back(
        {"short header", "prm read fail", std::vector<uint8_t>(whole.begin(), whole.begin() + 20)});
    // A title of 32 characters and a neighbour of 16 are already refused with the header, before
    // map or list.
    cases.push_back(
        {"long title", "prm read fail", variant([](PackSource& p) { p.title = std::string(32, 't'); })});
    cases.push_back({"long neighbour", "prm read fail",
                     variant([](PackSource& p) { p.neighbours[3] = std::string(16, 'n'); })});
    // The other side is 1 in both cases, so width and height are each shown to have a limit of
    // their own.
    cases.push_back({"wide map", "map oversize", variant([](PackSource& p) {
                         p.width = 5377;
                         p.height = 1;
                     })});
    cases.push_back({"high map", "map oversize", variant([](PackSource& p) {
                         p.width = 1;
                         p.height = 4097;
                     })});
    // A missing tileset gives the same text as an oversized map: the text names the stage that
    // failed, not the cause.
    cases.push_back({"no attributes", "map oversize", variant([](PackSource& p) { p.tileset = "nothing"; })});
    // Only the picture goes; the attributes stay, which sets this case apart from the one before.
    // The file is not written back, so cases added below cannot use this tileset.
    std::filesystem::remove(folder->Resource("field/other.bmp"));
    cases.push_back({"no picture", "map oversize", variant([](PackSource& p) { p.tileset = "other"; })});
    // The count promises three entries while the pack holds two, so the list ends too early.
    cases.push_back({"short list", "npc oversize", variant([](PackSource& p) { p.npcCount = 3; })});
    cases.push_back(
        {"long name", "npc oversize", variant([](PackSource& p) { p.npcs[1].name = std::string(12, 'x'); })});
    cases.push_back({"too many", "npc oversize", variant([](PackSource& p) { p.npcCount = 17; })});
    // The map block cut short: the header and the size words only.
    PackSource headerOnly = good;
    // With the NPC list left out the map comes last, and dropping five bytes cuts into it.
    headerOnly.npcList = false;
    std::vector<uint8_t> cut = BuildPack(headerOnly);
    cut.resize(cut.size() - 5);
    cases.push_back({"short tiles", "map oversize", cut});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder->WriteResource("field/bad.qvpack", c.bytes);
        // A valid script makes sure that the failure comes from the pack.
        WriteScript("bad", {"Enter"});
        g_errorInfo->Reset();
        EXPECT_FALSE(field->Load("bad", nullptr, "Enter"));
        EXPECT_EQ(std::string(g_errorInfo->GetText()), std::string("field load field(bad)-> ") + c.text);
        EXPECT_STREQ(field->Name(), "good");
        EXPECT_EQ(field->map->GetWidth(), 4);
        // The last tile of the old map; a partly replaced map would show here.
        EXPECT_EQ(field->map->GetTile(3, 2), 12);
        EXPECT_STREQ(field->map->GetPartsName(), "tiles");
        EXPECT_EQ(NpcNames(), npcsBefore);
        EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_FLAG);
        EXPECT_EQ(field->requests->GetCount(), 1u);
        EXPECT_EQ(field->bg->GetMode(), 9);
    }

    // A missing script fails before anything of the field changes.
    std::filesystem::remove(folder->Resource("text_EN/good2.qveve"));
    // This pack is valid, so the missing script is the only reason to fail.
    WritePack("good2", good);
    g_errorInfo->Reset();
    EXPECT_FALSE(field->Load("good2", nullptr, nullptr));
    EXPECT_STREQ(g_errorInfo->GetText(), "eveLoad open file (good2)") << "the reader's own text comes first";
    EXPECT_STREQ(field->Name(), "good");
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_FLAG);
}

TEST_F(FieldLoadTest, TheSaveRecordRoundTrips) {
    ASSERT_TRUE(field->Load("good", nullptr, nullptr));
    field->player.x = 123.5f;
    field->player.y = -7.25f;
    field->player.dir = 1;
    // Neighbouring values differ from each other, so two fields swapped in the record would show
    // up.
    field->player.value = 7;
    field->partner.value = 10;
    g_mpcLife = 5;
    g_mpcLifeMax = 9;
    g_money = 40000;
    g_meal = 11;
    g_mealLevel = 2;
    g_jewels = 3;
    g_partner = 1;
    g_toggleFlags[0] = 1;
    // Any value but zero counts as on. The record keeps one bit for each flag, so this 2 comes
    // back as 1.
    g_toggleFlags[5] = 2;
    {
        // The inner block ends the writer's life before the same file is read below; Close is
        // checked because buffered data may fail only then.
        BinaryFile out("profile", "field", "wb");
        ASSERT_TRUE(field->WriteSave(out));
        ASSERT_TRUE(out.Close());
    }
    const std::vector<uint8_t> bytes = folder->ReadResource("profile/field");
    ASSERT_EQ(bytes.size(), 48u);
    // The money lies low byte first: 40000 is 0x9C40, stored as 0x40, 0x9C.
    EXPECT_EQ(bytes[16] | bytes[17] << 8, 40000);
    EXPECT_EQ(std::string((const char*)&bytes[28]), "good");
    // Flags 0 and 5 as bits: 1 + 32 = 0x21.
    EXPECT_EQ(bytes[44], 0x21);
    EXPECT_EQ(bytes[45], 2);

    // Clears the player values, so what the checks find afterwards must come from the file.
    ResetPlayerBlock();
    field->player.act = WarpingAct;
    g_actCalls.clear();
    BinaryFile in("profile", "field", "rb");
    ASSERT_TRUE(field->ReadSave(in));
    EXPECT_EQ(g_money, 40000 - 65536) << "the low 16 bits, read back signed";
    EXPECT_EQ(g_mealLevel, 2);
    // The threshold follows from the meal level: level 2 gives 8.
    EXPECT_EQ(g_mealNext, 8);
    EXPECT_EQ(g_meal, 11);
    EXPECT_EQ(g_mpcLife, 5);
    EXPECT_EQ(g_mpcLifeMax, 9);
    EXPECT_EQ(g_jewels, 3);
    EXPECT_EQ(g_partner, 1);
    EXPECT_EQ(g_toggleFlags[0], 1);
    EXPECT_EQ(g_toggleFlags[5], 1);
    EXPECT_EQ(g_toggleFlags[1], 0);
    EXPECT_STREQ(field->Name(), "good");
    EXPECT_EQ(field->player.act, Mpc_Act) << "the player is made anew";
    EXPECT_EQ(field->player.x, 123.5f);
    EXPECT_EQ(field->player.y, -7.25f);
    EXPECT_EQ(field->player.dir, 1);
    EXPECT_TRUE(g_gameFlags->Test(4));
    EXPECT_TRUE(g_gameFlags->Test(5));
}

TEST_F(FieldLoadTest, TheSaveRecordIsChecked) {
    ASSERT_TRUE(field->Load("good", nullptr, nullptr));
    // Zeroed, so both weapons are 0 and valid. The copy of five bytes includes the name's closing
    // zero.
    FieldSaveRecord base{};
    std::memcpy(base.name, "good", 5);
    base.mealLevel = 20;
    struct Case {
        const char* what;
        bool loads;
        void (*change)(FieldSaveRecord&);
    };
    // Weapons run from 0 to 10: the round trip above saves a 10, and here 11 and -1 are refused. A
    // name filling all its bytes has no closing zero and is refused before it could be read as a
    // string.
    const Case cases[] = {
        {"meal level 20", true, [](FieldSaveRecord&) {}},
        {"player weapon 11", false, [](FieldSaveRecord& r) { r.playerWeapon = 11; }},
        {"partner weapon -1", false, [](FieldSaveRecord& r) { r.partnerWeapon = -1; }},
        {"name without end", false, [](FieldSaveRecord& r) { std::memset(r.name, 'a', sizeof r.name); }},
        {"missing field", false, [](FieldSaveRecord& r) { std::memcpy(r.name, "gone", 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldSaveRecord r = base;
        c.change(r);
        std::vector<uint8_t> bytes(48);
        FieldSaveRecord_Encode(r, bytes.data());
        folder->WriteResource("profile/field", bytes);
        // A value that no case expects, so a threshold left over from before cannot pass for a
        // computed one.
        g_mealNext = 99;
        BinaryFile in("profile", "field", "rb");
        EXPECT_EQ(field->ReadSave(in), c.loads);
        if (c.loads) {
            EXPECT_EQ(g_mealLevel, 20);
            EXPECT_EQ(g_mealNext, 0) << "a level past the table has the threshold 0";
        }
    }
    // One byte less than the 48 of a full record.
    folder->WriteResource("profile/field", std::vector<uint8_t>(47, 0));
    BinaryFile in("profile", "field", "rb");
    EXPECT_FALSE(field->ReadSave(in)) << "a short record";
}

} // namespace
