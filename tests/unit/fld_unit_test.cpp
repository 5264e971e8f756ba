// Unit records and the kind tables: reading "npc.tbl", "bllt.tbl" and "srt.tbl", spawning from a request,
// serials, kind changes, name lookups.
#include "engine/error_info.h"
#include "field/fld_unit.h"
#include "field/req_unit.h"
#include "support/field_env.h"
#include "support/test_env.h"
#include "units/mpc.h"
#include "units/partner.h"
#include "units/unit_msg.h"

#include <cstring>
#include <set>

namespace {

// Checks the unit kind tables and the unit records made from them: rows are loaded from three
// files, a request picks a pool and a row, and a spawn builds the unit from both. The tables,
// their names, the serial counter and the list of recorded act calls are globals, so the fixture
// resets the tables around each test and empties the call list before it. Tests of a failing load
// mark the rows beforehand, which tells stored rows from untouched ones. The other tests edit rows
// directly and pass requests or names to the unit functions.
class KindTableTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetKindTables();
        g_actCalls.clear();
    }
    // The tables outlive the fixture, so the reset here keeps a test's rows from reaching tests
    // outside this class.
    void TearDown() override {
        ResetKindTables();
        HeadlessTest::TearDown();
    }
    void WriteTables(const std::vector<uint8_t>& npc, const std::vector<uint8_t>& bllt,
                     const std::vector<uint8_t>& srt) {
        folder->WriteResource("field/npc.tbl", npc);
        folder->WriteResource("field/bllt.tbl", bllt);
        folder->WriteResource("field/srt.tbl", srt);
    }
    // Every row's life set to a marker that a load replaces.
    static void MarkRows(int16_t marker) {
        // FldUnitTable_Of hands back the row count along with the rows, so the loop needs no table
        // sizes of its own.
        for (int32_t pool : {UNIT_KIND_NPC, UNIT_KIND_BLLT, UNIT_KIND_SRT}) {
            int32_t count = 0;
            FldUnitTableRow* rows = FldUnitTable_Of(pool, &count);
            for (int32_t i = 0; i < count; ++i) {
                rows[i].life = marker;
            }
        }
    }
    static UnitRequest Request(int32_t pool, int32_t row) {
        UnitRequest r{};
        r.pool = pool;
        r.row = (uint16_t)row;
        return r;
    }
};

// Replaces a row's act routine for one test.
struct ActSwap {
    FldUnitTableRow& row;
    FldUnitAct saved;
    ActSwap(FldUnitTableRow& r, FldUnitAct act) : row(r), saved(r.act) { r.act = act; }
    // Runs also when an ASSERT leaves the test early, so the row gets its own routine back. The
    // row is held by reference and must outlive the swap.
    ~ActSwap() { row.act = saved; }
};

TEST_F(KindTableTest, ReadsEveryFieldOfEveryRecord) {
    TblRecord special = DistinctRecord();
    special.name = "Special";
    // The 77 numbered records fill rows 0 to 76 and the special one becomes the last row, 77. It
    // lands there intact only if each name before it, of two or three characters, was read with
    // its exact length.
    std::vector<uint8_t> npc = BuildTbl(77, true);
    const std::vector<uint8_t> last = BuildTblRecord(special, true);
    npc.insert(npc.end(), last.begin(), last.end());
    WriteTables(npc, BuildTbl(15, false), BuildTbl(19, false));

    EXPECT_TRUE(FldUnitTable_Load());
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    const FldUnitTableRow& r = g_npcTable[77];
    ExpectRowHolds(r, special);
    EXPECT_STREQ(r.name, "Special");
    EXPECT_STREQ(g_npcTable[5].name, "K5");
    EXPECT_EQ(g_npcTable[5].life, 6);
    EXPECT_EQ(g_blltTable[14].life, 15);
    EXPECT_EQ(g_srtTable[18].life, 19);
    EXPECT_EQ(g_blltTable[0].name, nullptr) << "shots and effects have no names";
}

TEST_F(KindTableTest, AShortRecordStopsTheLoadingThereInEachFile) {
    struct Case {
        const char* file;
        int32_t pool;
        int32_t cutRow;
    };
    const Case cases[] = {
        {"npc", UNIT_KIND_NPC, 10}, {"bllt", UNIT_KIND_BLLT, 3}, {"srt", UNIT_KIND_SRT, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> files[3] = {BuildTbl(78, true), BuildTbl(15, false), BuildTbl(19, false)};
        // Pools count from 1 and the file array from 0, in the order npc, bllt, srt, which is also
        // the order of loading.
        const int32_t index = c.pool - 1;
        const size_t record = index == 0 ? 0 : 17;
        size_t cut = 0;
        if (index == 0) {
            // Named records differ in length: cut inside record cutRow.
            for (int32_t i = 0; i < c.cutRow; ++i) {
                // A named record takes 17 bytes plus its name. For row 10 the names K0 to K9 have
                // 2 characters each, so the records before it take 10 * 19 = 190 bytes and the
                // file ends at byte 195, inside row 10.
                cut += 17 + ("K" + std::to_string(i)).size();
            }
            cut += 5;
        } else {
            // Records without names are 17 bytes each, so 16 bytes of the cut row are left, one
            // too few. For row 18 of the srt file that is 18 * 17 + 16 = 322 of 323 bytes.
            cut = record * (size_t)c.cutRow + 16;
        }
        files[index].resize(cut);
        WriteTables(files[0], files[1], files[2]);
        // Lives in the built files are the row index plus one, at most 78, so 999 can only be a
        // row the load did not store.
        MarkRows(999);
        // The case before left the same error text, which would let the check below pass even if
        // this load reported nothing.
        g_errorInfo->Reset();

        EXPECT_FALSE(FldUnitTable_Load());
        EXPECT_STREQ(g_errorInfo->GetText(), "fldunittable(mem)");
        int32_t count = 0;
        const FldUnitTableRow* rows = FldUnitTable_Of(c.pool, &count);
        EXPECT_EQ(rows[c.cutRow - 1].life, c.cutRow) << "the rows before are new";
        // A row is stored only from a complete record: even with one byte missing, its life is not
        // taken over.
        EXPECT_EQ(rows[c.cutRow].life, 999) << "the short record's row keeps its values";
        // No file is read after srt, so a cut there has no later table to check.
        if (c.pool != UNIT_KIND_SRT) {
            EXPECT_EQ(g_srtTable[0].life, 999) << "later files are not read";
        }
        if (c.pool != UNIT_KIND_NPC) {
            EXPECT_EQ(g_npcTable[77].life, 78) << "earlier files are read";
        }
    }
}

TEST_F(KindTableTest, AMissingFileStopsTheLoadingAtItsTurn) {
    // With no bllt file the load ends between the two files that exist: the npc rows are already
    // stored, and srt stays unread although it is there. The error text is the same as for a short
    // record.
    folder->WriteResource("field/npc.tbl", BuildTbl(78, true));
    folder->WriteResource("field/srt.tbl", BuildTbl(19, false));
    MarkRows(999);
    EXPECT_FALSE(FldUnitTable_Load());
    EXPECT_STREQ(g_errorInfo->GetText(), "fldunittable(mem)");
    EXPECT_EQ(g_npcTable[77].life, 78);
    EXPECT_EQ(g_blltTable[0].life, 999);
    EXPECT_EQ(g_srtTable[0].life, 999);
}

TEST_F(KindTableTest, NameLengthsZeroKeepThirtyOneFitThirtyTwoFail) {
    // The copied lengths count the terminator: 4 bytes for "Old", 5 for "Kept".
    std::memcpy(g_npcNames[1], "Old", 4);
    std::memcpy(g_npcNames[3], "Kept", 5);
    std::vector<uint8_t> npc;
    for (int i = 0; i < 78; ++i) {
        TblRecord r;
        r.life = (int16_t)(i + 1);
        // Record 1 has an empty name, record 2 the longest that fits, 31 characters and a
        // terminator, and record 3 one character more than that.
        r.name = i == 1 ? "" : i == 2 ? std::string(31, 'x') : i == 3 ? std::string(32, 'y') : "K";
        const std::vector<uint8_t> bytes = BuildTblRecord(r, true);
        npc.insert(npc.end(), bytes.begin(), bytes.end());
    }
    WriteTables(npc, BuildTbl(15, false), BuildTbl(19, false));
    MarkRows(999);

    EXPECT_FALSE(FldUnitTable_Load());
    EXPECT_STREQ(g_errorInfo->GetText(), "fldunittable(mem)");
    EXPECT_STREQ(g_npcNames[1], "Old") << "length 0 keeps the name";
    EXPECT_EQ(g_npcTable[1].life, 2);
    EXPECT_EQ(std::string(g_npcNames[2]), std::string(31, 'x'));
    EXPECT_STREQ(g_npcNames[3], "Kept") << "a 32-byte name fails its record";
    // The life that came with the overlong name is not stored either, so a row changes only once
    // its name has been accepted.
    EXPECT_EQ(g_npcTable[3].life, 999);
}

TEST_F(KindTableTest, SerialsRunFromOneTo255AndStartAgainAtOne) {
    FldUnit unit{};
    // The counter holds the serial that the next spawn hands out. Starting at 254, three spawns
    // get 254, 255 and 1, and the counter is left at 2; the wrap skips 0.
    g_unitSerial = 254;
    const UnitRequest r = Request(UNIT_KIND_SRT, 0);
    std::vector<int> serials;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(FldUnit_Spawn(&unit, r));
        serials.push_back(unit.serial);
    }
    EXPECT_EQ(serials, (std::vector<int>{254, 255, 1}));
    EXPECT_EQ(g_unitSerial, 2);
}

TEST_F(KindTableTest, SpawningCopiesTheRequestAndTheRowAndSendsInit) {
    // The recording routine replaces row 7's own, so the fields checked below are those the spawn
    // left, not ones changed by the kind's init code.
    ActSwap swap(g_npcTable[7], RecordingAct);
    g_npcTable[7].life = 5;
    g_npcTable[7].value = 9;
    g_npcTable[7].surface = 2;
    g_npcTable[7].lockLevel = 255;
    std::memcpy(g_npcNames[7], "Seven", 6);
    FldUnitPart parts[2] = {};
    parts[0].frame = 3;
    // The part array belongs to the caller. The spawn zeroes its first part and brings the count
    // down from 2 to 1, whatever the unit used before.
    FldUnit unit{};
    unit.parts = parts;
    unit.partCount = 2;
    unit.mode = 4;
    FldUnit owner{};
    UnitRequest r = Request(UNIT_KIND_NPC, 7);
    r.x = 10;
    r.y = 20;
    // The request's direction disagrees with its face-right flag, to show that the flag wins.
    r.dir = 0;
    r.param = 3;
    r.owner = &owner;
    r.flagNo = 12;
    r.spawnFlags = UNIT_FACE_RIGHT | UNIT_EVENT;
    std::memcpy(r.name, "Mine", 5);

    ASSERT_TRUE(FldUnit_Spawn(&unit, r));
    EXPECT_EQ(unit.flags, UNIT_ACTIVE | UNIT_FACE_RIGHT | UNIT_EVENT);
    EXPECT_EQ(unit.dir, 1) << "spawn flag 0x10 faces right";
    EXPECT_EQ(unit.x, 10);
    EXPECT_EQ(unit.param, 3);
    EXPECT_EQ(unit.owner, &owner);
    EXPECT_EQ(unit.flagNo, 12);
    EXPECT_STREQ(unit.name, "Mine");
    EXPECT_STREQ(unit.kindName, "Seven");
    EXPECT_EQ(unit.life, 5);
    EXPECT_EQ(unit.lifeMax, 5);
    EXPECT_EQ(unit.value, 9);
    EXPECT_EQ(unit.surface, 2);
    // The spawn adds 2 to the row's lock level in eight bits: 255 + 2 = 257, which leaves 1. An
    // ordinary level of 1 becomes 3, as the kind change test shows.
    EXPECT_EQ(unit.lockLevel, 1) << "event-act 255 wraps to 1: it acts only without a lock";
    EXPECT_EQ(unit.mapMask, 2);
    EXPECT_EQ(unit.contactBits, UNIT_CONTACT_HITS);
    EXPECT_EQ(unit.stateBits, UNIT_STATE_NUMBERS);
    EXPECT_EQ(unit.pool, UNIT_KIND_NPC);
    EXPECT_EQ(unit.mode, 0);
    EXPECT_EQ(unit.partCount, 1);
    EXPECT_EQ(parts[0].frame, 0) << "the first part is zeroed";
    ASSERT_EQ(g_actCalls.size(), 1u);
    EXPECT_EQ(g_actCalls[0].message, UNIT_MSG_INIT);

    // This unit has no part array at all, and the spawn must cope with that. Row 14 keeps its own
    // routine, so the recorded calls are checked before this point.
    FldUnit shot{};
    ASSERT_TRUE(FldUnit_Spawn(&shot, Request(UNIT_KIND_BLLT, 14)));
    EXPECT_EQ(shot.mapMask, 1);
    EXPECT_EQ(shot.contactBits, 0);
    EXPECT_EQ(shot.kindName, nullptr);
    EXPECT_EQ(shot.act, g_blltTable[14].act);
}

TEST_F(KindTableTest, ARowPastItsTableOrAnUnknownPoolIsRefused) {
    // Rows 78, 15 and 19 equal the table sizes, so each is the first index past its end. Pools 0
    // and 4 lie on either side of the valid 1 to 3.
    const UnitRequest bad[] = {Request(UNIT_KIND_NPC, 78), Request(UNIT_KIND_BLLT, 15),
                               Request(UNIT_KIND_SRT, 19), Request(4, 0), Request(0, 0)};
    for (const UnitRequest& r : bad) {
        SCOPED_TRACE(r.pool * 100 + r.row);
        FldUnit unit{};
        // This value would be lost if the spawn cleared the record before it had checked the
        // request.
        unit.x = 7;
        EXPECT_FALSE(FldUnit_Spawn(&unit, r));
        EXPECT_EQ(unit.flags, 0) << "the slot stays free";
        EXPECT_EQ(unit.x, 7);
    }
    EXPECT_EQ(g_unitSerial, 1) << "no serial was handed out";
}

TEST_F(KindTableTest, NameLookups) {
    // Rows 0 and 4 share a name so that the two lookups give different answers. FindNpc returns 0
    // for a name it cannot find, so a match in row 0 would look like a failure.
    std::memcpy(g_npcNames[0], "Zero", 5);
    std::memcpy(g_npcNames[4], "Zero", 5);
    std::memcpy(g_npcNames[9], "Nine", 5);
    EXPECT_EQ(FldUnitTable_FindNpc("Zero"), 4) << "row 0 is never found by name";
    EXPECT_EQ(FldUnitTable_NpcAct("Zero"), g_npcTable[0].act) << "the act lookup considers row 0";
    EXPECT_EQ(FldUnitTable_FindNpc("Nine"), 9);
    EXPECT_FALSE(g_errorInfo->IsSet());
    EXPECT_EQ(FldUnitTable_FindNpc("Ten"), 0);
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-npc_name:Ten");
    // Clears the text of the failed search, so that the next check sees what a null name reports.
    g_errorInfo->Reset();
    EXPECT_EQ(FldUnitTable_FindNpc(nullptr), 0);
    EXPECT_STREQ(g_errorInfo->GetText(), "npc chg()");
    EXPECT_EQ(FldUnitTable_NpcAct("Ten"), nullptr);
    // Row 0 gives null just like row 78, the first one past the table.
    EXPECT_EQ(FldUnitTable_NpcName(0), nullptr);
    EXPECT_EQ(FldUnitTable_NpcName(78), nullptr);
    EXPECT_STREQ(FldUnitTable_NpcName(9), "Nine");
}

TEST_F(KindTableTest, AKindChangeTakesTheNewRowAndKeepsTheRest) {
    // Row 4 (the camera anchor) leaves direction and counters to the kind change.
    std::memcpy(g_npcNames[4], "Four", 5);
    g_npcTable[4].life = 8;
    g_npcTable[4].lockLevel = 1;
    FldUnit unit{};
    ASSERT_TRUE(FldUnit_Spawn(&unit, Request(UNIT_KIND_NPC, 2)));
    // The fields are set after the spawn because the init of row 2 runs inside it and could
    // overwrite them. Each gets a nonzero value, so a cleared field differs from a kept one.
    unit.x = 40;
    unit.dir = 1;
    unit.count1 = 5;
    unit.count2 = 6;
    unit.mode = 7;
    unit.vx = 2;
    unit.drawBits = UNIT_DRAW_HIDDEN;
    std::memcpy(unit.name, "Own", 4);
    const uint8_t serial = unit.serial;

    // The name is looked up before anything is reset, so a failed change leaves the unit running
    // as its old kind.
    EXPECT_FALSE(FldUnit_ChangeKind(&unit, "Nobody"));
    EXPECT_EQ(unit.mode, 7) << "an unknown kind changes nothing";
    ASSERT_TRUE(FldUnit_ChangeKind(&unit, "Four"));
    EXPECT_EQ(unit.act, g_npcTable[4].act);
    EXPECT_EQ(unit.life, 8);
    EXPECT_EQ(unit.lockLevel, 3);
    EXPECT_STREQ(unit.kindName, "Four");
    EXPECT_EQ(unit.mode, 0);
    // The two counters part ways here: count2 is cleared along with mode, speed and draw bits,
    // while count1 survives with position, direction, serial and the unit's own name.
    EXPECT_EQ(unit.count2, 0);
    EXPECT_EQ(unit.vx, 0);
    EXPECT_EQ(unit.drawBits, 0);
    EXPECT_EQ(unit.x, 40);
    EXPECT_EQ(unit.dir, 1);
    EXPECT_EQ(unit.count1, 5);
    EXPECT_EQ(unit.serial, serial);
    EXPECT_STREQ(unit.name, "Own");
}

TEST_F(KindTableTest, EveryKindHasItsOwnRoutine) {
    std::set<FldUnitAct> routines = {Mpc_Act, Partner_Act};
    size_t expected = 2;
    for (int32_t pool : {UNIT_KIND_NPC, UNIT_KIND_BLLT, UNIT_KIND_SRT}) {
        int32_t count = 0;
        const FldUnitTableRow* rows = FldUnitTable_Of(pool, &count);
        for (int32_t i = 0; i < count; ++i) {
            // A null routine would enter the set like any other value and could hide a missing one
            // from the count below.
            ASSERT_NE(rows[i].act, nullptr);
            routines.insert(rows[i].act);
        }
        expected += (size_t)count;
    }
    // The total is 2 + 78 + 15 + 19 = 114. Two rows sharing a routine would make the set smaller
    // than that.
    EXPECT_EQ(routines.size(), expected) << "kinds are told apart by their routines";
}

TEST_F(KindTableTest, PlayerAndPartnerAreMadeWithTheirRoutines) {
    FldUnitPart parts[4] = {};
    FldUnit unit{};
    unit.parts = parts;
    unit.partCount = 4;
    unit.x = 5;
    unit.serial = 9;
    // The init clears the record, here x and serial, but carries the part array and its count
    // over, since the array was supplied from outside and could not be found again.
    FldUnit_InitPlayer(&unit);
    EXPECT_EQ(unit.act, Mpc_Act);
    EXPECT_EQ(unit.x, 0);
    EXPECT_EQ(unit.serial, 0);
    EXPECT_EQ(unit.parts, parts);
    EXPECT_EQ(unit.partCount, 4);
    FldUnit_InitPartner(&unit);
    EXPECT_EQ(unit.act, Partner_Act);
}

} // namespace
