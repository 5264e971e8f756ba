// The field frame: who acts under each event lock and the key lock, the spawn requests and their drain,
// the field trigger, the side bars, and the methods the event commands use.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "game/status_bar.h"
#include "sound/se_bank.h"
#include "support/field_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// Replaces the routines of the two fixed units with a recorder, so a test can read from g_actCalls
// which units were messaged, with what and in what order. Its helpers put units, a map or a script
// in place directly; each test then runs single frames through UpdateLocked and compares the
// field's state.
class FieldFrameTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The player and partner are members of the field, not pool units, so no helper spawns
        // them. Without the active flag and the recorder set here they would be absent from the
        // lists that the tests compare.
        for (FldUnit* u : {&field->player, &field->partner}) {
            u->flags = UNIT_ACTIVE;
            u->act = RecordingAct;
        }
    }
    void TearDown() override {
        // Only the loop test creates a sound bank; for the others this deletes null, which does
        // nothing. Clearing the global keeps the next test from seeing a deleted bank.
        delete g_seBank;
        g_seBank = nullptr;
        FieldTest::TearDown();
    }
    // Who received UNIT_MSG_ACT since the calls were cleared.
    std::vector<FldUnit*> Acted() const {
        // The order of the calls is kept, so comparing the result with an expected list checks the
        // update order as well as who acted.
        std::vector<FldUnit*> out;
        for (const ActCall& c : g_actCalls) {
            if (c.message == UNIT_MSG_ACT) {
                out.push_back(c.unit);
            }
        }
        return out;
    }
    // Fills a chosen driver slot at once, without the request stack, so a test decides exactly
    // which slots are taken. The recorder replaces act after Spawn; a test that needs the unit's
    // real routine must set act again on the returned pointer.
    FldUnit* MakeUnit(std::vector<FldUnitDriver>& drivers, int32_t slot, int32_t pool, int32_t row) {
        UnitRequest r{};
        r.pool = pool;
        r.row = (uint16_t)row;
        EXPECT_TRUE(drivers[(size_t)slot].Spawn(r));
        FldUnit* u = drivers[(size_t)slot].GetUnit();
        u->act = RecordingAct;
        return u;
    }
    // Loads a map block of that size into the field's map.
    void LoadMap(uint16_t w, uint16_t h) {
        // The block starts with width and height, each as 16 bits with the low byte first, then
        // one byte per cell. An 8 by 8 map is 4 + 64 = 68 bytes, with every cell 0.
        std::vector<uint8_t> bytes = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8)};
        bytes.resize(4 + (size_t)w * h, 0);
        folder->WriteResource("field/block", bytes);
        InputFile in("field", "block", "rb");
        ASSERT_TRUE(field->map->Load(in, nullptr));
    }
    // A failed ASSERT returns from this helper only, so the calling test still runs on after it.
    void LoadScript(const std::vector<std::string>& sections) {
        WriteScript("events", sections);
        ASSERT_TRUE(g_eveReader->Load("events", false));
    }
};

TEST_F(FieldFrameTest, WhoActsUnderEachLockLevel) {
    Field& f = *field;
    // NPCs whose kinds have the event-act values 255, 0, 1 and 2.
    FldUnit* npc1 = AddRecordedNpc(0, 2, 1);
    FldUnit* npc2 = AddRecordedNpc(1, 2, 2);
    FldUnit* npc3 = AddRecordedNpc(2, 2, 3);
    FldUnit* npc4 = AddRecordedNpc(3, 2, 4);
    FldUnit* shot = MakeUnit(f.shotDrivers, 0, UNIT_KIND_BLLT, 0);
    FldUnit* effect = MakeUnit(f.effectDrivers, 0, UNIT_KIND_SRT, 0);
    FldUnit* player = &f.player;
    FldUnit* partner = &f.partner;
    struct Case {
        int32_t lock;
        std::vector<FldUnit*> acted;
    };
    // The last arguments given to the four NPCs, 1 to 4, fit these lists: below level 3 an NPC
    // acts while its number is greater than the lock. At lock 2 that leaves 3 and 4. Level 3 stops
    // everyone, even the NPC with 4. The player drops out at level 1, while the partner goes on
    // until level 3.
    const Case cases[] = {
        {0, {player, partner, npc1, npc2, npc3, npc4, shot, effect}},
        {1, {partner, npc2, npc3, npc4, shot, effect}},
        {2, {partner, npc3, npc4, shot, effect}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        g_actCalls.clear();
        // Set again for each case, because a locked frame clears the bit and the next case would
        // otherwise pass without the update doing anything. drawBits is not reset, so it carries
        // over from case to case.
        player->stateBits = partner->stateBits = UNIT_STATE_SHOOTING;
        f.UpdateLocked(nullptr, c.lock, false);
        EXPECT_EQ(Acted(), c.acted);
        const bool locked = c.lock >= 1;
        EXPECT_EQ((player->drawBits & UNIT_DRAW_STEADY) != 0, locked) << "the player is drawn steadily";
        EXPECT_EQ((player->stateBits & UNIT_STATE_SHOOTING) == 0, locked);
        EXPECT_EQ((partner->stateBits & UNIT_STATE_SHOOTING) == 0, locked);
    }
}

TEST_F(FieldFrameTest, TheKeyLockGivesUnitsUpHeldButShotsAndEffectsTheRealInput) {
    LoadMap(8, 8); // open water: the map passes send nothing
    AddRecordedNpc(0, 2, 1);
    MakeUnit(field->shotDrivers, 0, UNIT_KIND_BLLT, 0);
    MakeUnit(field->effectDrivers, 0, UNIT_KIND_SRT, 0);
    for (bool keyLock : {false, true}) {
        SCOPED_TRACE(keyLock);
        g_actCalls.clear();
        // With no touch pad the real input is empty. A shot or effect that wrongly got the locked
        // input would therefore show KEY_UP instead of 0.
        field->UpdateLocked(nullptr, 0, keyLock);
        // Must stop the test on a mismatch, as the loop below indexes five entries. They come in
        // update order: player, partner, NPC, shot, effect.
        ASSERT_EQ(g_actCalls.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const bool lockedInput = keyLock && i < 3; // player, partner, NPC
            ASSERT_TRUE(g_actCalls[i].hasInput);
            EXPECT_EQ(g_actCalls[i].held, lockedInput ? KEY_UP : 0u);
            EXPECT_EQ(g_actCalls[i].trigger, 0u);
        }
    }
}

TEST_F(FieldFrameTest, LocksStopTheLoopsAndEndTheDashes) {
    g_seBank = new SeBank(SE_SLOT_COUNT);
    // An owner as it looks while a dash carries it: mirroring off, its cells moved right and two
    // shots counted. Ending the dash must undo this: sheetX 48 - cellW 16 = 32, the draw bit
    // cleared and liveShots 2 down to 1.
    FldUnit owner{};
    owner.drawBits = UNIT_DRAW_NO_MIRROR;
    owner.sheetX = 48;
    owner.cellW = 16;
    owner.liveShots = 2;
    struct Case {
        int32_t lock;
        bool keyLock;
        bool tailLoops, otherLoops, dashes;
    };
    // The key lock alone ends the dashes but leaves both loops running. Event lock 1 also stops
    // the loop in slot 33, and only lock 2 stops the one in slot 40 too.
    const Case cases[] = {
        {0, false, true, true, true},
        {0, true, true, true, false},
        {1, false, false, true, false},
        {2, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lock) + (c.keyLock ? " K" : ""));
        // Both loops are started afresh, since an earlier case may have stopped them.
        g_seBank->Loop(33);
        g_seBank->Loop(40);
        // After the first case both dashes are still active, so from then on this spawn also has
        // to succeed on an occupied slot.
        FldUnit* dash = MakeUnit(field->shotDrivers, 0, UNIT_KIND_BLLT, 13);
        // MakeUnit left the recorder here. The real dash routines are needed, as the test is about
        // dashes being ended.
        dash->act = BlltAct_Dash;
        dash->dir = 1;
        dash->owner = &owner;
        FldUnit* charged = MakeUnit(field->shotDrivers, 1, UNIT_KIND_BLLT, 14);
        charged->act = BlltAct_ChargedDash;
        // Away from walls and with time left, the routines themselves keep both going.
        LoadMap(20, 20);
        dash->count2 = 10;
        for (FldUnit* u : {dash, charged}) {
            u->x = u->y = 100;
        }
        field->UpdateLocked(nullptr, c.lock, c.keyLock);
        EXPECT_EQ(g_seBank->GetSlot(33)->looping != 0, c.tailLoops);
        EXPECT_EQ(g_seBank->GetSlot(40)->looping != 0, c.otherLoops);
        EXPECT_EQ((dash->flags & UNIT_ACTIVE) != 0, c.dashes);
        EXPECT_EQ((charged->flags & UNIT_ACTIVE) != 0, c.dashes);
        // The owner changes only when a dash ends, so it is checked and put back to the carried
        // state only then. The charged dash is given no owner here, which is why liveShots falls
        // by one and not by two.
        if (!c.dashes) {
            EXPECT_EQ(owner.sheetX, 32) << "the carried owner shows its own cells again";
            EXPECT_EQ(owner.drawBits, 0);
            EXPECT_EQ(owner.liveShots, 1);
            owner.drawBits = UNIT_DRAW_NO_MIRROR;
            owner.sheetX = 48;
            owner.liveShots = 2;
        }
    }
}

TEST_F(FieldFrameTest, TheRequestStackHoldsThirtyTwo) {
    ReqUnit stack;
    for (int i = 0; i < 32; ++i) {
        // The remainder keeps the row between 0 and 18, while x holds the push number so that the
        // pop below can tell which request it got.
        EXPECT_TRUE(stack.PushFull(UNIT_KIND_SRT, i % 19, (float)i, 0, 1, 7, nullptr));
    }
    EXPECT_FALSE(stack.Push(UNIT_KIND_SRT, 0, 99, 0)) << "the 33rd request is refused";
    UnitRequest r{};
    ASSERT_TRUE(stack.Pop(&r));
    // The refused push had x 99, so reading 31 also shows that it left the top entry alone.
    EXPECT_EQ(r.x, 31) << "last pushed, first popped";
    EXPECT_EQ(r.dir, 1);
    EXPECT_EQ(r.param, 7);
    // PushFull takes neither a flag number nor a name, so both must come out empty rather than
    // left over.
    EXPECT_EQ(r.flagNo, 0);
    EXPECT_STREQ(r.name, "");
    // 31 requests are still stacked at this point, so the failing Pop shows that Clear dropped
    // them.
    stack.Clear();
    EXPECT_FALSE(stack.Pop(&r));
}

TEST_F(FieldFrameTest, TheDrainMakesTheLastPushedFirstInTheLowestFreeSlot) {
    // Occupies slot 1 so that the drain has to step over it. The requests pop in reverse: the
    // invalid one goes first and uses no slot, B takes slot 0, and A skips slot 1 and lands in
    // slot 2.
    FldUnit* blocker = MakeUnit(field->effectDrivers, 1, UNIT_KIND_SRT, 0);
    ASSERT_TRUE(field->requests->Push(UNIT_KIND_SRT, 3, 0, 0)); // A
    ASSERT_TRUE(field->requests->Push(UNIT_KIND_SRT, 4, 0, 0)); // B
    ASSERT_TRUE(field->requests->Push(4, 0, 0, 0));             // not a pool: dropped
    field->UpdateLocked(nullptr, 3, false);                     // drained even under the full lock
    EXPECT_EQ(field->requests->GetCount(), 0u);
    EXPECT_EQ(field->effects[0].act, g_srtTable[4].act) << "B in slot 0";
    // The recorder is still in place, so the occupied slot was not overwritten.
    EXPECT_EQ(blocker->act, RecordingAct);
    EXPECT_EQ(field->effects[2].act, g_srtTable[3].act) << "A in the next free slot";
    EXPECT_EQ(field->CountActiveNpcs(), 0);
    EXPECT_FALSE(field->effects[3].flags & UNIT_ACTIVE);

    // After a drain the stack takes 32 again; requests that find the pool full are dropped.
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(field->requests->Push(UNIT_KIND_NPC, 1, 0, 0));
    }
    field->UpdateLocked(nullptr, 0, false);
    // 32 requests met 16 free slots. The other 16 are gone rather than kept for a later frame, as
    // the empty stack shows.
    EXPECT_EQ(field->CountActiveNpcs(), 16);
    EXPECT_EQ(field->requests->GetCount(), 0u);
}

TEST_F(FieldFrameTest, ADroppedShotGivesItsReservationBack) {
    // Fills every shot slot, so each shot requested below finds no room and is dropped.
    for (int32_t slot = 0; slot < field->shotCount; ++slot) {
        MakeUnit(field->shotDrivers, slot, UNIT_KIND_BLLT, 3);
    }
    FldUnit player{};
    FldUnit gun{};
    // Makes a chain from gun to player. A shot owned by the gun has to be charged to the player at
    // its end.
    gun.owner = &player;
    struct Case {
        int32_t row;
        FldUnit* owner;
        uint8_t before, after;
    };
    // Row 3 gives one back: 2 to 1 through the gun, 1 to 0 directly, and 0 stays 0 where an
    // unsigned byte would wrap to 255. Rows 2 and 5 leave the count at 2, so not every dropped
    // shot row returns something.
    const Case cases[] = {
        {3, &gun, 2, 1}, {3, &player, 1, 0}, {3, &player, 0, 0}, {2, &player, 2, 2}, {5, &gun, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        player.liveShots = c.before;
        ASSERT_TRUE(field->requests->PushFull(UNIT_KIND_BLLT, c.row, 0, 0, 0, 0, c.owner));
        field->UpdateLocked(nullptr, 0, false);
        EXPECT_EQ(player.liveShots, c.after) << "given back to the root owner, never below 0";
    }
    player.liveShots = 1;
    field->requests->PushFull(UNIT_KIND_SRT, 3, 0, 0, 0, 0, &player);
    // A dropped shot with a null owner has no count to correct, and the drain must get past it.
    field->requests->PushFull(UNIT_KIND_BLLT, 3, 0, 0, 0, 0, nullptr);
    field->UpdateLocked(nullptr, 0, false);
    EXPECT_EQ(player.liveShots, 1) << "effects and shots without an owner reserve nothing";
}

TEST_F(FieldFrameTest, TheKindTriggerFiresOnceWhenNoCountedUnitIsLeft) {
    LoadScript({"Trig"});
    // Eight bytes are the seven letters and the terminator.
    std::memcpy(g_npcNames[13], "Collect", 8);
    // Slots 0 and 5 leave a gap, so the count must go on past inactive slots to find the second
    // unit.
    FldUnit* a = MakeUnit(field->npcDrivers, 0, UNIT_KIND_NPC, 13);
    FldUnit* b = MakeUnit(field->npcDrivers, 5, UNIT_KIND_NPC, 13);
    // Puts back the table's routine in place of the recorder, so that both look like ordinary
    // units of kind 13.
    a->act = b->act = g_npcTable[13].act;
    a->lockLevel = b->lockLevel = 0; // never act: they are counted all the same
    ASSERT_TRUE(field->SetTriggerKind("Collect", "Trig"));
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_CBN);
    field->UpdateLocked(nullptr, 0, false);
    // One of the two is gone, and the other still holds the trigger back.
    a->flags = 0;
    field->UpdateLocked(nullptr, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_CBN);
    EXPECT_EQ(g_eveReader->GetStatus(), 0);
    // This unit stays active; the state bit alone takes it out of the count, which brings the
    // count to zero and starts the section.
    b->stateBits |= UNIT_STATE_NOT_COUNTED;
    field->UpdateLocked(nullptr, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_NONE) << "fired";
    EXPECT_EQ(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE, EVE_STATUS_ACTIVE);

    g_errorInfo->Reset();
    // An unknown kind name is refused when the trigger is set, and the mode stays at none instead
    // of waiting for a kind that can't be counted.
    EXPECT_FALSE(field->SetTriggerKind("Nobody", "Trig"));
    EXPECT_STREQ(g_errorInfo->GetText(), "fld mod CBN:inv-npc Nobody");
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_NONE);
}

TEST_F(FieldFrameTest, TheFlagTriggerWaitsForTheRunningEvent) {
    LoadScript({"Trig", "Busy"});
    ASSERT_TRUE(field->SetTriggerFlag(300, "Trig"));
    field->UpdateLocked(nullptr, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_FLAG);
    ASSERT_TRUE(g_eveReader->StartSection("Busy", 1));
    // The flag is set while another section is running. The trigger must stay armed through that
    // and fire on the first free frame after End, so the condition is not lost.
    g_gameFlags->Set(300);
    field->UpdateLocked(nullptr, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_FLAG) << "not during an event";
    field->UpdateLocked(nullptr, 3, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_FLAG) << "not under the full lock";
    g_eveReader->End();
    field->UpdateLocked(nullptr, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_NONE);

    EXPECT_FALSE(field->SetTriggerFlag(1, "FifteenLetters!")) << "a section over 14 bytes";
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_NONE);
    // Fourteen bytes is the longest name accepted. No such section is in the loaded script, so
    // setting a trigger does not check that its section exists.
    EXPECT_TRUE(field->SetTriggerFlag(1, "FourteenLetter"));
}

TEST_F(FieldFrameTest, TheButtonTriggerFiresOnANewPressOnly) {
    LoadScript({"Trig"});
    folder->WriteResource("img/button.bmp",
                          ReadFileBytes(std::string(BRINNOCK_SAMPLE_RESOURCE) + "/img/button.bmp"));
    // The virtual touches are reset by a free function, not through a PointerList, so they are
    // cleared before the list and pad are built.
    PointerList_ResetVirtualTouches();
    TouchPad pad(320, 480, 0);
    PointerList pointers(320, 480);
    pad.Relayout(false);
    pad.SetEnabledButtons(KEY_SWIM | KEY_SHOT);
    // The global points at a local object, so it must be cleared again before the test returns.
    g_pointerList = &pointers;
    ASSERT_TRUE(field->SetTriggerButton("Swim", "Trig"));
    EXPECT_EQ(field->triggerValue, 5);
    ASSERT_TRUE(field->HoldButton("Swim"));
    pad.Update(&pointers, false);
    // A trigger is present after this first pad update, but the field has not been updated yet.
    // The second pad update turns the press into a plain hold, and that is all the field then
    // sees.
    ASSERT_EQ(pad.GetTrigger(), KEY_SWIM) << "the held button sits at its virtual-touch centre";
    pad.Update(&pointers, false); // held, not newly pressed
    field->UpdateLocked(&pad, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_BUTTON);
    // The button has to be let go first, as only a released button can give a new press.
    ASSERT_TRUE(field->HoldButton("0"));
    pad.Update(&pointers, false);
    EXPECT_EQ(pad.GetHeld(), 0u) << "\"0\" releases every button";
    ASSERT_TRUE(field->HoldButton("Swim"));
    pad.Update(&pointers, false);
    // This time the field runs right after the pad update that saw the press, so the trigger
    // fires.
    field->UpdateLocked(&pad, 0, false);
    EXPECT_EQ(field->triggerMode, FIELD_TRIGGER_NONE);
    g_pointerList = nullptr;

    EXPECT_FALSE(field->SetTriggerButton("Jump", "Trig"));
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-btn:Jump");
    g_errorInfo->Reset();
    EXPECT_FALSE(field->HoldButton("Jump"));
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-btn:Jump");
}

TEST_F(FieldFrameTest, WidescreenSideBarsForNarrowFields) {
    struct Case {
        uint16_t width;
        int32_t wide;
        int32_t bars;
    };
    // At 16 units a cell, 30 cells are exactly 480 wide and still get two bars, while 31 cells get
    // none. On a 320 wide screen the 20 cell field, also exactly as wide as the screen, gets none.
    const Case cases[] = {{30, 480, 2}, {31, 480, 0}, {20, 320, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // All entries get the same width, so the result does not depend on which one is in use.
        std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), c.wide);
        LoadMap(c.width, 15);
        // Without this the rectangles of the previous case would be counted too.
        g_draw->ClearQueues();
        field->UpdateLocked(nullptr, 0, false);
        EXPECT_EQ(g_draw->GetRectCount(1), c.bars);
    }
    // The widths are global and outlive this test, so they are put back to 320.
    std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), 320);
}

TEST_F(FieldFrameTest, PlayerValuesAndMealLevels) {
    g_mpcLife = 6;
    g_mpcLifeMax = 8;
    // 6 + 5 = 11 is cut to the maximum of 8.
    field->AddLife(5);
    EXPECT_EQ(g_mpcLife, 8);
    // Raises life together with the maximum: both go from 8 to 10.
    field->AddLifeMax(2);
    EXPECT_EQ(g_mpcLifeMax, 10);
    EXPECT_EQ(g_mpcLife, 10);
    field->ZeroLife();
    EXPECT_EQ(g_mpcLife, 0);

    // A level is gained only when the count passes the threshold. From 3, the first meal gives 4,
    // which is not above 4; the second gives 5, so the level becomes 1 and the next threshold 6.
    g_mealNext = 4;
    g_meal = 3;
    field->AddMeal(1);
    EXPECT_EQ(g_mealLevel, 0) << "4 does not exceed the threshold 4";
    field->AddMeal(1);
    EXPECT_EQ(g_mealLevel, 1);
    EXPECT_EQ(g_mealNext, 6);
    EXPECT_EQ(g_meal, 5) << "the count is not reset";
    // Going from 18 to 19 already reads a threshold of 0, and the step to 20 must give 0 as well
    // rather than read beyond the table.
    g_mealLevel = 18;
    field->MealLevelUp();
    EXPECT_EQ(g_mealNext, 0);
    field->MealLevelUp();
    EXPECT_EQ(g_mealLevel, 20) << "past the table the threshold is 0";
    EXPECT_EQ(g_mealNext, 0);
    // The level stops at 255 instead of wrapping to 0.
    g_mealLevel = 255;
    field->MealLevelUp();
    EXPECT_EQ(g_mealLevel, 255);
    field->ZeroMeal();
    EXPECT_EQ(g_meal, 0);
    EXPECT_EQ(field->Thumb(true, 7), 255);
    // The 7 handed to the first call comes back as the result of the second.
    EXPECT_EQ(field->Thumb(false, 0), 7);
}

TEST_F(FieldFrameTest, NpcsByNameAndByKind) {
    std::memcpy(g_npcNames[2], "Hopper", 7);
    std::memcpy(g_npcNames[77], "Actor", 6);
    // The table's 255 shows up as lockLevel 1 in the spawned unit, the same pairing as in the lock
    // level test, where 255, 0, 1 and 2 go with 1, 2, 3 and 4.
    g_npcTable[2].lockLevel = 255;
    field->player.x = 48;
    field->player.y = 64;
    // Positions are given in cells of 16 units, so y 3 becomes 48. A coordinate of -1 means the
    // player's own.
    ASSERT_TRUE(field->AddNpc("Hopper", -1, 3, 1));
    FldUnit& hopper = field->npcs[0];
    EXPECT_EQ(hopper.x, 48) << "x -1 takes the player's x";
    EXPECT_EQ(hopper.y, 48);
    EXPECT_EQ(hopper.dir, 1);
    EXPECT_EQ(hopper.lockLevel, 1);
    // Only 0 and 1 were accepted as directions here; 2 is refused before any unit is made, as the
    // count of 1 below shows.
    EXPECT_FALSE(field->AddNpc("Hopper", 1, 1, 2));
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-npc dir (2)");
    EXPECT_EQ(field->CountActiveNpcs(), 1);

    // A hold is mode 255. Releasing it gives mode 0, not the 3 from before, so the earlier mode is
    // lost.
    hopper.mode = 3;
    field->ToggleNpcHold("Hopper");
    EXPECT_EQ(hopper.mode, 255);
    field->ToggleNpcHold("Hopper");
    EXPECT_EQ(hopper.mode, 0);
    // x is 2 * 16 = 32, and -1 again takes the player's value, here y 64.
    field->MoveNpc("Hopper", 2, -1);
    EXPECT_EQ(hopper.x, 32);
    EXPECT_EQ(hopper.y, 64);
    field->SetNpcDir("Hopper", 0);
    EXPECT_EQ(hopper.dir, 0);

    // The actor commands act on actors only.
    ASSERT_TRUE(field->AddNpc("Actor", 0, 0, 0));
    // Gives the unit a name of its own that differs from its kind's name, so the commands below
    // can find it only by the unit's name.
    std::memcpy(field->npcs[1].name, "Mover", 6);
    // The numbers are left, top, right and bottom of the cell: width 48 - 16 = 32 and height 24 -
    // 0 = 24. The hit size is half of each, 16 and 12.
    field->NpcAnimSet("Mover", 16, 0, 48, 24);
    EXPECT_EQ(field->npcs[1].sheetX, 16);
    EXPECT_EQ(field->npcs[1].cellW, 32);
    EXPECT_EQ(field->npcs[1].hitW, 16);
    EXPECT_EQ(field->npcs[1].cellH, 24);
    EXPECT_EQ(field->npcs[1].hitH, 12);
    // For an actor the two numbers are kept in liveShots and moneyPopAge, so those fields don't
    // have their usual meaning on such a unit.
    field->NpcAnimFrame("Mover", 3, 4);
    EXPECT_EQ(field->npcs[1].liveShots, 3);
    EXPECT_EQ(field->npcs[1].moneyPopAge, 4);
    // A marker value: if the command touched this unit, sheetX would become 16.
    hopper.sheetX = 5;
    field->NpcAnimSet("Hopper", 16, 0, 48, 24);
    EXPECT_EQ(hopper.sheetX, 5) << "not an actor";

    g_errorInfo->Reset();
    EXPECT_EQ(field->NpcFlagNo("Nobody"), -1);
    EXPECT_STREQ(g_errorInfo->GetText(), "nfound npc:Nobody");
    g_errorInfo->Reset();
    EXPECT_EQ(field->FindNpcByKind(2), &hopper);
    EXPECT_EQ(field->FindNpcByKind(9), nullptr) << "no unit of the kind: none, not the first slot";
    EXPECT_STREQ(g_errorInfo->GetText(), "nfound npc:9");

    field->RemoveNpcs("Hopper");
    EXPECT_EQ(field->CountActiveNpcs(), 1);
    field->RemoveNpc("Mover");
    EXPECT_EQ(field->CountActiveNpcs(), 0);
}

TEST_F(FieldFrameTest, TheCameraFollowsTheNearestOfTheFirstFourAnchors) {
    field->player.x = 100;
    field->player.y = 100;
    // The distances from the player at x 100 are 600, 200, 40, 10 and 0. Taking all five would
    // give 100, so 90 shows that the search ends after four.
    const float xs[] = {700, 300, 140, 90, 100};
    for (int i = 0; i < 5; ++i) {
        FldUnit* a = MakeUnit(field->npcDrivers, i, UNIT_KIND_NPC, 4);
        a->act = NpcAct_CameraAnchor;
        a->x = xs[i];
        // The heights run 100, 150, 200, 250, 300. The nearest in y is the first anchor, not the
        // fourth that won in x, so each axis is searched on its own.
        a->y = 100 + 50.0f * (float)i;
    }
    ASSERT_TRUE(field->FocusNearestX(1));
    EXPECT_EQ(g_camera->GetX(), 90) << "the fifth anchor, nearer still, is not among the first four";
    ASSERT_TRUE(field->FocusNearestY(1));
    EXPECT_EQ(g_camera->GetY(), 100);
    for (int i = 0; i < 5; ++i) {
        // Every anchor is now 9900 away, so the search has nothing in range and reports false.
        field->npcs[(size_t)i].x = 10000;
    }
    EXPECT_FALSE(field->FocusNearestX(1)) << "none nearer than twice the view width";
}

TEST_F(FieldFrameTest, EquipPartnerMoneyAndCaption) {
    FldUnit* shot = MakeUnit(field->shotDrivers, 2, UNIT_KIND_BLLT, 3);
    g_actCalls.clear();
    field->Equip(3, 0);
    EXPECT_FALSE(shot->flags & UNIT_ACTIVE) << "every shot is removed";
    // Flag 4 goes with weapon 3, one above its number; the second argument of 0 sets no further
    // flag that this checks.
    EXPECT_TRUE(g_gameFlags->Test(4));
    EXPECT_FALSE(g_gameFlags->Test(5));
    ASSERT_EQ(g_actCalls.size(), 2u);
    EXPECT_EQ(g_actCalls[0].message, UNIT_MSG_EQUIP);
    EXPECT_EQ(g_actCalls[0].arg, 3);
    // The weapon name is compared with the player's value field, which is set by hand because the
    // recorder does not act on the equip message.
    field->player.value = 10;
    EXPECT_TRUE(field->IsWeapon("Dsh1"));
    EXPECT_FALSE(field->IsWeapon("Bbl1"));

    g_actCalls.clear();
    // 65535 read as a signed 16-bit number is -1, so large amounts take money away.
    field->GiveMoney(65535);
    ASSERT_EQ(g_actCalls.size(), 1u);
    EXPECT_EQ(g_actCalls[0].message, UNIT_MSG_MONEY);
    EXPECT_EQ(g_actCalls[0].arg, -1) << "a signed 16-bit amount";

    g_actCalls.clear();
    field->player.x = 30;
    field->SetPartner(1);
    EXPECT_EQ(g_partner, 1);
    std::vector<int32_t> messages;
    for (const ActCall& c : g_actCalls) {
        messages.push_back(c.message);
    }
    // The order matters: the partner is initialised before it is moved, and reset last.
    EXPECT_EQ(messages, (std::vector<int32_t>{UNIT_MSG_INIT, UNIT_MSG_WARP, UNIT_MSG_RESET}));
    EXPECT_EQ(field->ctx.x, 30);
    field->SetPartner(0);
    EXPECT_EQ(g_actCalls.back().message, UNIT_MSG_VANISH);

    field->SetCaption("A caption much longer than thirty-four bytes");
    // The text is cut to 34 bytes and still ends with a terminator, as strlen relies on one.
    EXPECT_EQ(std::strlen(field->Caption()), 34u);
    EXPECT_EQ(field->captionY, 104);
    field->ShowCaption();
    field->UpdateLocked(nullptr, 3, false);
    // One update has run since ShowCaption, so the count started at 180.
    EXPECT_EQ(field->captionTimer, 179) << "counts down even under the full lock";
}

} // namespace
