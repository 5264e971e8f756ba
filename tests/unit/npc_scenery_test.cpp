// Scenery and event NPCs and the allies: flag-tied props and their game flags, props blown up, lifted,
// lit and restored by events, the touch marker, the actor's modes and marker, the looks of the ally and
// its armed cycle, the pod's weapon, box and pushes, and shots cut from a removed or re-kinded owner.
#include "engine/data_file.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/field_bg.h"
#include "field/map.h"
#include "field/trail.h"
#include "game/items.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each value is both the index into g_npcTable and the row put into a UnitRequest, so it must
// agree with the table's order. Inserting a kind into the table without renumbering here would
// make the tests spawn and measure another kind.
enum : int32_t {
    ROW_ALLY = 6,
    ROW_MARKER = 7,
    ROW_BUBROCK = 8,
    ROW_BREAKABLE = 10,
    ROW_WEED = 11,
    ROW_SLEEPER = 12,
    ROW_DECOR15 = 15,
    ROW_RISER = 16,
    ROW_STATIC17 = 17,
    ROW_SOLID = 19,
    ROW_WATCHER = 20,
    ROW_IDLER = 25,
    ROW_FLAGPROP = 29,
    ROW_GATE = 30,
    ROW_DESTRUCT = 32,
    ROW_BUBVENT = 49,
    ROW_DECOR50 = 50,
    ROW_FLAGGATE = 60,
    ROW_FLOATPROP = 65,
    ROW_DECOR66 = 66,
    ROW_POD = 68,
    ROW_LAMP = 76,
    ROW_ACTOR = 77,
};
// Rows of the shot pool, used with UNIT_KIND_BLLT both to spawn shots and to count the ones the
// NPCs ask for.
constexpr int32_t BLLT_STONE = 1, BLLT_GUN = 2, BLLT_STRAIGHT = 3, BLLT_DASH = 13;

// Fixture for one NPC at a time. Npc() spawns through the field's own drivers, Mode() and Hit()
// send what events and contacts would send, and Frames() lets the unit act. The picture is read
// back from parts[0], and new units requested on the way are collected in made.
class NpcSceneryTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        // All kinds get the same sizes, so expected positions and source cells do not depend on
        // the table's real art. Column() and Row() divide by 16 and hold only while cellW and
        // cellH are 16.
        for (FldUnitTableRow& row : g_npcTable) {
            row.cellW = row.cellH = 16;
            row.touchW = row.touchH = 8;
            row.hitW = row.hitH = 6;
        }
        // Lives chosen for the damage used below: a 6-point shot takes a destructible to exactly
        // 0, while a 1-point shot leaves a sleeper at 1.
        g_npcTable[ROW_DESTRUCT].life = 6;
        g_npcTable[ROW_SLEEPER].life = 2;
        g_npcTable[ROW_FLAGGATE].life = 2;
        // The background mode is a global that a kind may read, and one test switches it to a
        // stream. It is reset here and in TearDown so that no stream reaches another test.
        g_bgMode = BG_MODE_NONE;
        FarPlayer();
    }
    void TearDown() override {
        g_bgMode = BG_MODE_NONE;
        UnitsTest::TearDown();
    }
    // Units spawn at 100,100 unless told otherwise, so 1000,1000 lies well outside the near boxes
    // tested here, the widest of which reaches 160 pixels.
    void FarPlayer() { PlayerAt(1000, 1000); }
    // The player's position exists twice, in the unit and in g_mpcX and g_mpcY. Both are written
    // together, because routines reading different copies would otherwise see the player in two
    // places.
    void PlayerAt(float x, float y) {
        player().x = g_mpcX = x;
        player().y = g_mpcY = y;
    }
    // Fills a request and spawns it at once, without going through the request queue, so INIT has
    // run when this returns and its results can be checked before the first frame. param is cut to
    // 8 bits.
    FldUnit* Npc(int32_t row, int32_t param = 0, uint16_t flagNo = 0, uint8_t spawnFlags = 0, int32_t dir = 0,
                 float x = 100, float y = 100, const char* name = "") {
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.row = (uint16_t)row;
        r.x = x;
        r.y = y;
        r.dir = dir;
        r.param = (uint8_t)param;
        r.flagNo = flagNo;
        r.spawnFlags = spawnFlags;
        // At most UNIT_NAME_SIZE - 1 characters are copied into the zeroed request, so a long name
        // is cut but still terminated.
        std::strncpy(r.name, name, UNIT_NAME_SIZE - 1);
        // The first inactive slot is taken, so a unit spawned after a removal lands in the freed
        // slot. The test of removed owners depends on this reuse.
        for (FldUnitDriver& d : field->npcDrivers) {
            if (!d.IsActive()) {
                // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function
                // that yields a value.
                EXPECT_TRUE(d.Spawn(r));
                return d.GetUnit();
            }
        }
        ADD_FAILURE() << "no free slot";
        return nullptr;
    }
    // NPC frames without the player acting; `hit` are the collision bits each frame starts with.
    void Frames(int32_t count, FldUnit* unit = nullptr, uint8_t hit = 0) {
        for (int32_t i = 0; i < count; ++i) {
            // The bits are rewritten before every frame, so a default hit of 0 also wipes what the
            // last frame's collision left. A unit whose flags became 0 is left alone, and without
            // a unit nothing is overwritten.
            if (unit && unit->flags) {
                unit->hitBits = hit;
            }
            Frame(0, 0, false);
        }
    }
    static void Mode(FldUnit* u, int32_t mode) { FldUnit_Send(u, UNIT_MSG_MODE, (int16_t)mode, nullptr); }
    // Offset from the kind's sheet origin in 16-pixel cells: a source left edge 32 pixels beyond
    // sheetX is column 2.
    static int32_t Column(const FldUnit* u) { return (int32_t)(u->parts[0].src.left - u->sheetX) / 16; }
    // The strip's first row (the animation steps downwards from it).
    static int32_t Row(const FldUnit* u) {
        // The current frame is taken off again, so the result does not depend on how far the
        // animation has run: a top edge 48 below sheetY with frame 1 gives 3 - 1 = row 2.
        return (int32_t)(u->parts[0].src.top - u->sheetY) / 16 - u->parts[0].frame;
    }
    // Counts everything collected since made was last cleared, so a test interested in one step
    // clears it first.
    int32_t MadeCount(int32_t pool, int32_t row) const {
        int32_t n = 0;
        for (const Made& m : made) {
            n += m.request.pool == pool && m.request.row == row;
        }
        return n;
    }
    bool Flag(int32_t n) const { return g_gameFlags->Test(n); }
    // A shot touching the unit, as the contact pass sends it.
    FldUnit* ShotAt(FldUnit* target, int8_t damage = 1) {
        // The shot gets the contact bit a live shot carries and 100 life, so the same shot can be
        // sent at a target several times without being used up.
        FldUnit* s = Spawn(UNIT_KIND_BLLT, BLLT_STRAIGHT, target->x, target->y, 1, 0);
        EXPECT_NE(s, nullptr);
        s->damage = damage;
        s->contactBits |= UNIT_CONTACT_HITS;
        s->life = 100;
        return s;
    }
    static void Hit(FldUnit* target, FldUnit* shot, FldUnitCtx* ctx) {
        FldUnit_Send(target, UNIT_MSG_HIT, (intptr_t)shot, ctx);
    }
    FldUnitCtx* ctx() { return &field->ctx; }
};

// --- Messages -------------------------------------------------------------------------------------------

TEST_F(NpcSceneryTest, EachRoutineHandlesItsOwnMessagesOnly) {
    // The three booleans are what the routine itself must return for PLACE, HIT and MODE: true
    // means it dealt with the message.
    struct Case {
        int32_t row;
        bool place, hit, mode;
    };
    const Case cases[] = {
        {ROW_ALLY, false, false, true},       {ROW_MARKER, true, false, false},
        {ROW_BUBROCK, false, false, true},    {ROW_BREAKABLE, false, false, true},
        {ROW_WEED, true, false, false},       {ROW_SLEEPER, true, true, false},
        {ROW_DECOR15, false, false, false},   {ROW_RISER, false, false, true},
        {ROW_STATIC17, true, false, false},   {ROW_SOLID, true, true, false},
        {ROW_WATCHER, false, false, false},   {ROW_IDLER, false, false, false},
        {ROW_FLAGPROP, true, false, false},   {ROW_GATE, false, false, true},
        {ROW_DESTRUCT, false, true, true},    {ROW_BUBVENT, false, false, false},
        {ROW_DECOR50, true, false, false},    {ROW_FLAGGATE, false, true, false},
        {ROW_FLOATPROP, false, false, false}, {ROW_DECOR66, true, false, false},
        {ROW_POD, false, false, true},        {ROW_LAMP, true, false, true},
        {ROW_ACTOR, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FldUnit* u = Npc(c.row);
        // Zero damage, since what matters here is whether HIT is handled and not what it does to
        // the unit.
        FldUnit* shot = ShotAt(u, 0);
        const FldUnitAct act = g_npcTable[c.row].act;
        field->ctx.x = 7;
        field->ctx.y = 9;
        // Asked directly, the routine reports whether it takes PLACE. Sent through FldUnit_Send, a
        // false answer lets the general handling move the unit to ctx.x, here 7, while a true
        // answer leaves x alone. Returning true without moving is thus how a kind refuses to be
        // placed.
        EXPECT_EQ(act(u, UNIT_MSG_PLACE, 0, ctx()), c.place);
        FldUnit_Send(u, UNIT_MSG_PLACE, 0, ctx());
        EXPECT_EQ(u->x == 7.0f, !c.place) << "ignored PLACE keeps its own position";
        u->x = 100;
        EXPECT_EQ(act(u, UNIT_MSG_HIT, (intptr_t)shot, ctx()), c.hit);
        // MODE is sent with no context, so a routine must not rely on ctx while handling it. An
        // argument the kind has no use for still counts as handled.
        EXPECT_EQ(act(u, UNIT_MSG_MODE, 99, nullptr), c.mode);
        EXPECT_TRUE(act(u, UNIT_MSG_ACT, 0, ctx()));
        for (int32_t m :
             std::initializer_list<int32_t>{UNIT_MSG_DRAWPOS, UNIT_MSG_WARP, UNIT_MSG_RESET, UNIT_MSG_EQUIP,
                                            UNIT_MSG_VANISH, UNIT_MSG_MONEY, 42}) {
            EXPECT_FALSE(act(u, m, 0, ctx())) << m;
        }
        // Clearing flags gives both slots back; otherwise the units of earlier cases would pile up
        // in the pools and stay in the field for later ones.
        u->flags = 0;
        shot->flags = 0;
    }
}

// --- Flag-tied props -------------------------------------------------------------------------------------

TEST_F(NpcSceneryTest, BreakableFollowsItsFlag) {
    // Being broken can come from the flag or from a MODE message. With flag 5 already set the prop
    // goes straight to mode 100 without debris or sound. With MODE 1 it also ends in 100 on row 2,
    // but makes five pieces and one sound, and sets flag 5 so that it stays broken next time.
    struct Case {
        const char* what;
        uint16_t flagNo;
        bool presetFlag;
        int32_t modeArg; // -1: none
        uint8_t mode;
        int32_t row;
        bool flagAfter;
        int32_t debris, sounds;
    };
    const Case cases[] = {
        {"already broken", 5, true, -1, 100, 2, true, 0, 0},
        {"blown up", 5, false, 1, 100, 2, true, 5, 1},
        {"other mode args do nothing", 5, false, 2, 0, 0, false, 0, 0},
        {"flagless, blown up", 0, false, 1, 100, 2, false, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_gameFlags->ClearAll();
        if (c.presetFlag) {
            g_gameFlags->Set(c.flagNo);
        }
        made.clear();
        ClearSounds();
        FldUnit* u = Npc(ROW_BREAKABLE, 1, c.flagNo);
        // A long idle count keeps the prop from starting its fidget in the one frame that follows,
        // which would change the mode under test.
        u->count2 = 50; // idle for a while
        if (c.modeArg >= 0) {
            Mode(u, c.modeArg);
        }
        Frames(1, u);
        EXPECT_EQ(u->mode, c.mode);
        EXPECT_EQ(Column(u), 1);
        EXPECT_EQ(Row(u), c.row);
        EXPECT_EQ(Flag(c.flagNo), c.flagAfter);
        // flagNo 0 means the prop has no flag. Writing it anyway would tie all flagless props
        // together through flag 0.
        EXPECT_FALSE(Flag(0)) << "flag 0 is nobody's";
        EXPECT_EQ(MadeCount(UNIT_KIND_SRT, 9), c.debris);
        EXPECT_EQ(PlayedCount(13), c.sounds);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, ABrokenPropComesBackWhenItsFlagIsClearedUnlessItHasNone) {
    FldUnit* flagged = Npc(ROW_BREAKABLE, 0, 7);
    FldUnit* flagless = Npc(ROW_BREAKABLE, 0, 0);
    Mode(flagged, 1);
    Mode(flagless, 1);
    Frames(1);
    ASSERT_TRUE(Flag(7));
    g_gameFlags->Clear(7);
    // Flag 0 is cleared as well, to show that a flagless prop does not take a clear flag 0 as the
    // signal to come back.
    g_gameFlags->Clear(0);
    Frames(1);
    EXPECT_NE(flagged->mode, 100);
    Frames(300);
    EXPECT_EQ(flagless->mode, 100) << "stays broken until the field reloads";
    EXPECT_EQ(Row(flagless), 2);
}

TEST_F(NpcSceneryTest, BreakableIdlesThenFidgetsFor32Frames) {
    FldUnit* u = Npc(ROW_BREAKABLE);
    // Frames 1 to 3 use up the idle count, and frame 4 enters mode 1 with its counter already at
    // 1. Thirty more frames bring it to 31, and the next one ends the fidget and draws a new idle
    // wait below 120.
    u->count2 = 3;
    Frames(3, u);
    EXPECT_EQ(u->mode, 0);
    Frames(1, u);
    EXPECT_EQ(u->mode, 1);
    EXPECT_EQ(u->count2, 1);
    Frames(30, u);
    EXPECT_EQ(u->mode, 1);
    Frames(1, u);
    EXPECT_EQ(u->mode, 0) << "32 frames of fidget";
    EXPECT_LT(u->count2, 120);
}

TEST_F(NpcSceneryTest, BreakableFallsAndRestsOnTheFloor) {
    FldUnit* u = Npc(ROW_BREAKABLE);
    Frames(1, u);
    // Gravity is added to vy before the move, so the very first frame already shifts y by 0.06. At
    // that rate the cap of 1.0 is reached after 17 frames, well within the 41 run here.
    EXPECT_EQ(u->vy, 0.06f);
    EXPECT_EQ(u->y, 100.06f);
    Frames(40, u);
    EXPECT_EQ(u->vy, 1.0f) << "capped";
    Frames(1, u, HIT_FLOOR);
    EXPECT_EQ(u->vy, 0.0f);
}

// The gate follows its flag both ways for looks and solidity, but the event bit goes one way: once
// the flag has been seen set, clearing it restores the solid gate without its event.
TEST_F(NpcSceneryTest, FlagGateLosesItsEventForGood) {
    FldUnit* u = Npc(ROW_FLAGGATE, 0, 9, UNIT_EVENT);
    Frames(1, u);
    EXPECT_EQ(u->contactBits & (UNIT_CONTACT_SOLID | UNIT_CONTACT_WEARS),
              UNIT_CONTACT_SOLID | UNIT_CONTACT_WEARS);
    EXPECT_EQ(Row(u), 0);
    g_gameFlags->Set(9);
    Frames(1, u);
    EXPECT_EQ(u->mode, 10);
    EXPECT_EQ(u->contactBits & (UNIT_CONTACT_SOLID | UNIT_CONTACT_WEARS), 0);
    EXPECT_FALSE(u->flags & UNIT_EVENT);
    EXPECT_EQ(Row(u), 1);
    g_gameFlags->Clear(9);
    Frames(2, u);
    EXPECT_EQ(u->mode, 0);
    EXPECT_TRUE(u->contactBits & UNIT_CONTACT_SOLID);
    EXPECT_FALSE(u->flags & UNIT_EVENT) << "never an event unit again";
}

TEST_F(NpcSceneryTest, FlagTiedKindsReadTheirFlagEveryFrameAndFlagZeroIsNone) {
    struct Case {
        int32_t row;
        uint16_t flagNo;
        bool set;
        int32_t expectRow;
    };
    const Case cases[] = {
        {ROW_FLAGPROP, 4, false, 0}, {ROW_FLAGPROP, 4, true, 0}, {ROW_SLEEPER, 4, false, 0},
        {ROW_SLEEPER, 4, true, 1},   {ROW_SLEEPER, 0, true, 0},  {ROW_FLAGGATE, 4, true, 1},
        {ROW_FLAGGATE, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " flag " << c.flagNo << " set " << c.set);
        g_gameFlags->ClearAll();
        if (c.set) {
            // In the cases with flagNo 0 this really sets flag 0, so a kind that read it instead
            // of treating 0 as none would show row 1 and fail.
            g_gameFlags->Set(c.flagNo);
        }
        FldUnit* u = Npc(c.row, 0, c.flagNo);
        Frames(1, u);
        EXPECT_EQ(Row(u), c.expectRow);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, SleeperWearsShotsOutUntilItsFlagIsSet) {
    FldUnit* u = Npc(ROW_SLEEPER, 0, 3);
    EXPECT_TRUE(u->stateBits & UNIT_STATE_TOUCH_LATCH);
    EXPECT_FALSE(u->stateBits & UNIT_STATE_NUMBERS);
    // INIT moves the sleeper 3 pixels down from the requested 100.
    EXPECT_EQ(u->y, 103.0f);
    FldUnit* shot = ShotAt(u);
    // While the flag is clear the unit has the wearing contact and keeps its 2 life. After flag 3
    // is set the wearing and solid bits are gone, and the same 1-point shot takes life from 2 to
    // 1.
    Hit(u, shot, ctx());
    EXPECT_EQ(u->life, 2) << "shots wear out on it";
    g_gameFlags->Set(3);
    Frames(1, u);
    EXPECT_EQ(u->mode, 1);
    EXPECT_FALSE(u->contactBits & (UNIT_CONTACT_WEARS | UNIT_CONTACT_SOLID));
    Hit(u, shot, ctx());
    EXPECT_EQ(u->life, 1);
}

// --- Props steered by events -------------------------------------------------------------------------------

TEST_F(NpcSceneryTest, DestructibleModesAndRestoring) {
    // Argument and resulting mode differ: 1 leads to mode 2, broken with its event bits gone,
    // while 2 leads to mode 1, dead but with the bits kept. 3 revives it without making it solid,
    // and an unknown 9 leaves a fresh unit as it was.
    struct Case {
        int32_t arg;
        uint8_t mode;
        int16_t life;
        bool solid;
        uint8_t eventFlags;
    };
    const Case cases[] = {
        {0, 0, 6, true, UNIT_EVENT | UNIT_DEATH_EVENT},  {1, 2, 0, false, 0},
        {2, 1, 0, false, UNIT_EVENT | UNIT_DEATH_EVENT}, {3, 0, 6, false, UNIT_EVENT | UNIT_DEATH_EVENT},
        {9, 0, 6, true, UNIT_EVENT | UNIT_DEATH_EVENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        FldUnit* u = Npc(ROW_DESTRUCT, 0, 5, UNIT_EVENT | UNIT_DEATH_EVENT);
        EXPECT_EQ(u->flagNo, 6) << "INIT remembers the death event in flagNo + 1";
        EXPECT_EQ(u->aux, 1.0f);
        Mode(u, c.arg);
        EXPECT_EQ(u->mode, c.mode);
        EXPECT_EQ(u->life, c.life);
        EXPECT_EQ((u->contactBits & UNIT_CONTACT_SOLID) != 0, c.solid);
        EXPECT_EQ(u->flags & (UNIT_EVENT | UNIT_DEATH_EVENT), c.eventFlags);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, ADestructibleKilledWithItsEventSetsFlagNPlusOneAndIsHitAgainOnceRestored) {
    // The script holds a section with the unit's name, which the death event needs in order to
    // start.
    LoadScript({"prop"});
    FldUnit* u = Npc(ROW_DESTRUCT, 1, 5, UNIT_DEATH_EVENT, 0, 100, 100, "prop");
    FldUnit* shot = ShotAt(u, 6);
    // Six damage against 6 life kills in one hit. INIT moved flagNo from 5 to 6, so the death sets
    // flag 6 and flag 5 stays clear.
    Hit(u, shot, ctx());
    EXPECT_EQ(u->life, 0);
    EXPECT_TRUE(Flag(6));
    EXPECT_FALSE(Flag(5));
    EXPECT_FALSE(u->contactBits & UNIT_CONTACT_HITS) << "the death took its contact";
    // Emptied after the hit, so the three pieces counted below come from the frame that turns the
    // dead prop into its broken state.
    made.clear();
    Frames(1, u);
    EXPECT_EQ(u->mode, 2);
    EXPECT_EQ(Row(u), 5) << "broken look: param x 3 + 2";
    EXPECT_EQ(MadeCount(UNIT_KIND_SRT, 9), 3);
    EXPECT_FALSE(u->flags & UNIT_DEATH_EVENT);
    // Restoring has to bring back everything death took: life, solidity, the hit contact and the
    // event bit. Without the hit contact the prop would look whole but could not be destroyed
    // again. Its look returns to row 1 x 3 = 3.
    Mode(u, 0);
    EXPECT_EQ(u->life, 6);
    EXPECT_TRUE(u->flags & UNIT_DEATH_EVENT);
    EXPECT_EQ(u->contactBits & (UNIT_CONTACT_SOLID | UNIT_CONTACT_HITS),
              UNIT_CONTACT_SOLID | UNIT_CONTACT_HITS);
    Frames(1, u);
    EXPECT_EQ(Row(u), 3);
    Hit(u, ShotAt(u, 2), ctx());
    EXPECT_EQ(u->life, 4) << "restored, it takes hits again";
}

TEST_F(NpcSceneryTest, LampLitByModeOneLeavesTheKindTriggerModeTwoDoesNot) {
    struct Case {
        int32_t arg;
        uint8_t mode;
        int32_t effects;
        bool notCounted;
        int32_t row;
    };
    // Arguments 1 and 2 give the same lit lamp on strip row 2. Only 1 adds the effect and sets
    // NOT_COUNTED, while 2 lights it silently and leaves it counted. Other arguments do nothing,
    // and param picks the column.
    const Case cases[] = {
        {1, 20, 1, true, 2}, {2, 20, 0, false, 2}, {7, 0, 0, false, 0}, {0, 0, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        made.clear();
        FldUnit* u = Npc(ROW_LAMP, 2);
        Mode(u, c.arg);
        Frames(1, u);
        EXPECT_EQ(u->mode, c.mode);
        EXPECT_EQ(MadeCount(UNIT_KIND_SRT, 8), c.effects);
        EXPECT_EQ((u->stateBits & UNIT_STATE_NOT_COUNTED) != 0, c.notCounted);
        EXPECT_EQ(Column(u), 2);
        EXPECT_EQ(Row(u), c.row);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, RisingPropBlowsAndLifts32Pixels) {
    FldUnit* u = Npc(ROW_RISER);
    EXPECT_EQ(u->vy, -0.2f);
    // A few frames of bobbing first, so the lift starts away from the spawn height and is measured
    // from wherever the prop happens to be.
    Frames(5, u);
    Mode(u, 1);
    const float y0 = u->y;
    made.clear();
    ClearSounds();
    Frames(32, u);
    EXPECT_EQ(MadeCount(UNIT_KIND_SRT, 9), 5);
    EXPECT_EQ(PlayedCount(13), 1);
    EXPECT_EQ(u->mode, 0);
    // One pixel a frame for 32 frames with no bobbing mixed in, or the difference would not be
    // exactly 32. homeY moves along; otherwise the prop would bob back towards its old height.
    EXPECT_EQ(u->y, y0 - 32);
    EXPECT_EQ(u->homeY, u->y);
}

TEST_F(NpcSceneryTest, GateOpensByModeOne) {
    FldUnit* u = Npc(ROW_GATE);
    EXPECT_TRUE(u->contactBits & UNIT_CONTACT_SOLID);
    // The gate stands 2 pixels above the requested position. Argument 2 is ignored, so an event
    // must send exactly 1 to take the solidity away.
    EXPECT_EQ(u->y, 98.0f);
    Mode(u, 2);
    EXPECT_TRUE(u->contactBits & UNIT_CONTACT_SOLID);
    Mode(u, 1);
    EXPECT_FALSE(u->contactBits & UNIT_CONTACT_SOLID);
}

TEST_F(NpcSceneryTest, BubbleRockBecomesAnEventUnitAfter31FramesAndBurstsByMode) {
    FldUnit* u = Npc(ROW_BUBROCK);
    EXPECT_GE(u->count2, 30);
    EXPECT_LT(u->count2, 90);
    // Both runs report the floor in each frame, so the rock is treated as resting while its 31
    // frames pass.
    Frames(30, u, HIT_FLOOR);
    EXPECT_FALSE(u->flags & UNIT_EVENT);
    Frames(1, u, HIT_FLOOR);
    EXPECT_TRUE(u->flags & UNIT_EVENT);
    made.clear();
    Mode(u, 1);
    // MODE merely records the order. The burst is requested by the next act, 12 pixels left of and
    // above the rock, after which the mode is 0 again.
    EXPECT_TRUE(TakeRequests().empty()) << "MODE waits for the act";
    Frames(1, u, HIT_FLOOR);
    ASSERT_EQ(MadeCount(UNIT_KIND_SRT, 16), 1);
    for (const Made& m : made) {
        if (m.request.row == 16) {
            EXPECT_EQ(m.request.x, u->x - 12);
            EXPECT_EQ(m.request.y, u->y - 12);
        }
    }
    EXPECT_EQ(u->mode, 0);
}

// --- The touch marker -------------------------------------------------------------------------------------

TEST_F(NpcSceneryTest, TouchMarkerMarksEachNewTouch) {
    // The player is placed before the spawn because the case under test is a marker that finds the
    // player on it from its first frame. It must wait in mode 0 until the player has left once.
    PlayerAt(100, 100); // standing on it at spawn
    FldUnit* u = Npc(ROW_MARKER);
    EXPECT_TRUE(u->flags & UNIT_EVENT);
    Frames(10, u);
    EXPECT_EQ(u->mode, 0) << "no section while the player stands on it from the start";
    FarPlayer();
    Frames(2, u);
    EXPECT_EQ(u->mode, 1);
    PlayerAt(100, 100);
    // Frames() runs without the player acting, so the latch that the player's routine would set is
    // set by hand. The marker reacts to it with mode 11 and one effect 8 pixels above itself.
    u->stateBits |= UNIT_STATE_TOUCH_LATCH; // the player's routine started its section
    made.clear();
    Frames(1, u);
    EXPECT_EQ(u->mode, 11);
    ASSERT_EQ(MadeCount(UNIT_KIND_SRT, 12), 1);
    EXPECT_EQ(made[0].request.y, 92.0f);
    EXPECT_EQ(Row(u), 2);
    Frames(300, u);
    EXPECT_EQ(u->mode, 11) << "waits while the player is near";
    // At 33 pixels below, the player counts as gone. The marker still holds for 120 frames, and
    // frame 121 re-arms it: mode 1 again and the latch dropped, so a new touch can start the
    // section.
    PlayerAt(100, 133);
    Frames(120, u);
    EXPECT_EQ(u->mode, 11);
    Frames(1, u);
    EXPECT_EQ(u->mode, 1);
    EXPECT_FALSE(u->stateBits & UNIT_STATE_TOUCH_LATCH);
    EXPECT_EQ(MadeCount(UNIT_KIND_SRT, 12), 1);
}

// --- Idlers, watchers, decorations -----------------------------------------------------------------------

TEST_F(NpcSceneryTest, WatcherSeesFurtherAhead) {
    struct Case {
        int32_t dir;
        float dx, dy;
        int32_t row;
    };
    // The box is 80 ahead, 20 behind, 60 up and 8 down, with the edges included: facing right, 80
    // is seen and 81 is not, and -20 is seen and -21 is not. With dir 0 the horizontal reach is
    // mirrored.
    const Case cases[] = {
        {1, 80, 0, 1}, {1, 81, 0, 0},   {1, -20, 0, 1}, {1, -21, 0, 0}, {0, -80, 0, 1},
        {0, 21, 0, 0}, {0, 20, -60, 1}, {0, 0, -61, 0}, {0, 0, 8, 1},   {0, 0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir << " " << c.dx << "," << c.dy);
        FldUnit* u = Npc(ROW_WATCHER, 0, 0, 0, c.dir);
        // Offsets are taken from the unit and not from the requested point, as the watcher is
        // placed 1 pixel higher than asked, which would shift the vertical limits.
        PlayerAt(u->x + c.dx, u->y + c.dy);
        Frames(1, u);
        EXPECT_EQ(Row(u), c.row);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, PlacementAndStripsOfTheDecorations) {
    struct Case {
        int32_t row, param, dir;
        float dy;
        int32_t strip;
    };
    // dy is the shift INIT applies to the requested y, read before any frame can move the unit.
    // For DECOR15 and DECOR66 each param takes two strip rows, so param 2 starts at row 4 and
    // param 1 at row 2. The weed's shift changes sign with its direction.
    const Case cases[] = {
        {ROW_DECOR15, 2, 0, 2, 4},   {ROW_DECOR50, 0, 0, -8, 0}, {ROW_DECOR66, 1, 0, 8, 2},
        {ROW_WEED, 0, 1, -4, 0},     {ROW_WEED, 0, 0, 4, 0},     {ROW_STATIC17, 0, 0, -24, 0},
        {ROW_FLAGPROP, 0, 0, -4, 0}, {ROW_WATCHER, 0, 0, -1, 0}, {ROW_SOLID, 0, 0, 0, 0},
        {ROW_BUBVENT, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FldUnit* u = Npc(c.row, c.param, 0, 0, c.dir);
        EXPECT_EQ(u->y, 100 + c.dy);
        Frames(1, u);
        EXPECT_EQ(Row(u), c.strip);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, StaticSeventeenParamOneIsTheTallCell) {
    // The cell lies one 16-pixel column right of the sheet origin, 288 + 16 = 304, and is 48
    // pixels high, from 464 to 512. Its shift is -16 instead of the -24 of param 0.
    g_npcTable[ROW_STATIC17].sheetX = 288;
    FldUnit* u = Npc(ROW_STATIC17, 1);
    Frames(1, u);
    EXPECT_EQ(u->y, 84.0f);
    EXPECT_EQ(u->parts[0].src.left, 304.0f);
    EXPECT_EQ(u->parts[0].src.top, 464.0f);
    EXPECT_EQ(u->parts[0].src.bottom, 512.0f);
}

TEST_F(NpcSceneryTest, WeedSwaysOnRowThreeInTheRightwardStream) {
    g_bgMode = BG_MODE_STREAM_R;
    FldUnit* u = Npc(ROW_WEED);
    Frames(1, u);
    EXPECT_EQ(Row(u), 3);
}

TEST_F(NpcSceneryTest, SolidPropIsSolidAndFacesRightWithSpawnFlag40) {
    FldUnit* plain = Npc(ROW_SOLID);
    // Both are requested with dir 0. The second carries the UNIT_IF_FLAG_CLEAR bit, which this
    // kind takes as its facing.
    FldUnit* turned = Npc(ROW_SOLID, 0, 0, UNIT_IF_FLAG_CLEAR);
    EXPECT_TRUE(plain->contactBits & UNIT_CONTACT_SOLID);
    EXPECT_FALSE(plain->stateBits & UNIT_STATE_NUMBERS);
    EXPECT_EQ(plain->dir, 0);
    EXPECT_EQ(turned->dir, 1);
}

TEST_F(NpcSceneryTest, BubbleVentPuffsOnlyWithParamZero) {
    FldUnit* puffing = Npc(ROW_BUBVENT, 0);
    FldUnit* quiet = Npc(ROW_BUBVENT, 1, 0, 0, 0, 200);
    // Both counters start from 0, so 121 frames cover exactly one puff. The vents stand at x 100
    // and 200, and the x of the request tells which one made it.
    puffing->count2 = 0;
    quiet->count2 = 0;
    Frames(121);
    ASSERT_EQ(MadeCount(UNIT_KIND_SRT, 11), 1);
    EXPECT_EQ(made.back().request.x, 100.0f);
    EXPECT_EQ(Column(quiet), 1);
}

TEST_F(NpcSceneryTest, IdlerAndFloatPropFaceTheNearPlayer) {
    for (int32_t row : {ROW_IDLER, ROW_FLOATPROP, ROW_RISER}) {
        SCOPED_TRACE(row);
        FldUnit* u = Npc(row);
        // The order of the steps matters. The player turns the unit right, then left, and the last
        // position is on the right but one pixel outside the box, so a unit that still noticed the
        // player would turn to 1.
        PlayerAt(u->x + 80, u->y - 60);
        Frames(1, u);
        EXPECT_EQ(u->dir, 1);
        PlayerAt(u->x - 10, u->y);
        Frames(1, u);
        EXPECT_EQ(u->dir, 0);
        PlayerAt(u->x + 81, u->y);
        Frames(1, u);
        EXPECT_EQ(u->dir, 0) << "out of the box: unchanged";
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, IdlerFidgetsTwentyFrames) {
    FldUnit* u = Npc(ROW_IDLER, 1);
    EXPECT_TRUE(u->stateBits & UNIT_STATE_TOUCH_LATCH);
    // Two frames use up the idle count, the fidget runs from the third, and the twentieth frame
    // after the wait puts the unit back in mode 0. The strip row is param 1 x 2 = 2.
    u->count2 = 2;
    Frames(2, u);
    EXPECT_EQ(u->mode, 0);
    EXPECT_EQ(Row(u), 2);
    Frames(19, u);
    EXPECT_EQ(u->mode, 1);
    Frames(1, u);
    EXPECT_EQ(u->mode, 0);
}

TEST_F(NpcSceneryTest, FloatPropBobsAroundItsHome) {
    FldUnit* u = Npc(ROW_FLOATPROP);
    float lowest = u->y, highest = u->y;
    // Long enough to see both turning points: the prop must pass its home on both sides and stay
    // within 10 pixels of it.
    for (int32_t i = 0; i < 400; ++i) {
        Frames(1, u);
        lowest = std::min(lowest, u->y);
        highest = std::max(highest, u->y);
    }
    EXPECT_LT(lowest, 100.0f);
    EXPECT_GT(highest, 100.0f);
    EXPECT_GT(lowest, 90.0f);
    EXPECT_LT(highest, 110.0f);
}

// --- The actor --------------------------------------------------------------------------------------------

class ActorTest : public NpcSceneryTest {
protected:
    static constexpr int32_t MAP_SIZE = 6;
    void SetUp() override {
        NpcSceneryTest::SetUp();
        LoadIdentityMap(MAP_SIZE); // with a floor on row 5
        for (int32_t tx = 0; tx < MAP_SIZE; ++tx) {
            field->map->SetTile(tx, 5, MAP_ATTR_SOLID);
        }
    }
    // An actor with a strip as the animation commands set it.
    FldUnit* Actor(int32_t col, int32_t row, int32_t frames, int32_t wait, int32_t dir = 0) {
        FldUnit* u = Npc(ROW_ACTOR, 0, 0, 0, dir, 40, 40);
        u->sheetX = 0;
        u->sheetY = 16;
        u->cellW = u->cellH = 16;
        u->liveShots = (uint8_t)col;
        u->moneyPopAge = (uint8_t)row;
        u->value = (uint8_t)frames;
        u->aux = (float)wait;
        return u;
    }
};

TEST_F(ActorTest, WithoutACellSizeItShowsTheMarkerAndIgnoresItsMode) {
    FldUnit* u = Npc(ROW_ACTOR, 0, 0, 0, 0, 40, 40);
    EXPECT_EQ(u->cellW, 0);
    // A stray column is written to show that the marker state clears it. As long as cellW is 0 the
    // mode message has no effect, and the unit is an 8 by 8 picture with a hit box of 3.
    u->liveShots = 3;
    Mode(u, 2);
    Frames(1, u);
    EXPECT_EQ(u->surface, 2);
    EXPECT_EQ(u->parts[0].src.left, 304.0f);
    EXPECT_EQ(u->parts[0].src.top, 248.0f);
    EXPECT_EQ(u->parts[0].src.right, 312.0f);
    EXPECT_EQ(u->parts[0].src.bottom, 256.0f);
    EXPECT_EQ(u->mode, 0);
    EXPECT_EQ(u->liveShots, 0);
    EXPECT_EQ(u->hitW, 3);
    EXPECT_EQ(u->hitH, 3);
}

TEST_F(ActorTest, Modes) {
    struct Case {
        int32_t mode, frames, wait, steps;
        int32_t frame;
    };
    const Case cases[] = {
        {0, 3, 0, 10, 0}, {1, 3, 0, 20, 3}, {2, 3, 0, 4, 1}, {4, 2, 1, 3, 1},
        {1, 0, 0, 5, 0},  {2, 0, 0, 5, 0},  {7, 3, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frames " << c.frames);
        FldUnit* u = Actor(1, 2, c.frames, c.wait, 1);
        Mode(u, c.mode);
        // The expected x is summed frame by frame in float like the unit's own movement.
        // Multiplying 1.3 by the number of steps could round differently and break the exact
        // comparison.
        float x = 40;
        for (int32_t i = 0; i < c.steps; ++i) {
            Frames(1, u);
            if (c.mode == 4) {
                x += 1.3f;
            }
        }
        EXPECT_EQ(u->surface, 0);
        EXPECT_EQ(u->parts[0].frame, c.frame);
        EXPECT_EQ(u->x, x);
        // Mode 7 is unknown to the actor: surface, frame and position are checked, but not the
        // source cell. For mode 4 the top is 16 + (2 + 1) x 16 = 64.
        if (c.mode != 7) {
            EXPECT_EQ(u->parts[0].src.left, 32.0f) << "column 1, mirrored facing right";
            EXPECT_EQ(u->parts[0].src.top, 16.0f + (2.0f + (float)c.frame) * 16);
        }
        u->flags = 0;
    }
}

TEST_F(ActorTest, BlinksEightFramesAtATime) {
    FldUnit* u = Actor(0, 1, 0, 0);
    Mode(u, 3);
    u->count2 = 2;
    std::string rows;
    for (int32_t i = 0; i < 11; ++i) {
        Frames(1, u);
        // Turns the source row into a digit, so the whole run can be compared as one string: 1 is
        // the actor's own row, 2 the row below it with the shut eyes.
        rows += (char)('0' + (int32_t)(u->parts[0].src.top - 16) / 16);
    }
    // Two frames open, the frame that starts the blink keeps the picture, then eight shut.
    EXPECT_EQ(rows, "11122222222");
    EXPECT_EQ(u->count1, 0);
    EXPECT_LT(u->count2, 240);
}

TEST_F(ActorTest, StandsOnTheGroundAndRisesOutOfIt) {
    FldUnit* u = Actor(0, 0, 1, 0);
    u->y = 64; // box bottom above the floor row
    Frames(1, u);
    EXPECT_EQ(u->vy, 0.06f);
    u->y = 70; // box reaching into the floor row
    // The speed gained in the first half is cleared, so the change in y comes from the push out of
    // the ground alone: one pixel a frame, 70 to 69, with no gravity added.
    u->vy = 0;
    Frames(1, u);
    EXPECT_EQ(u->y, 69.0f) << "pushed up a pixel";
    EXPECT_EQ(u->vy, 0.0f);
}

// --- Allies -----------------------------------------------------------------------------------------------

TEST_F(NpcSceneryTest, AllyLooksAndTheirSecondPart) {
    struct Case {
        int32_t look, dir;
        float vx, vy;
        float partDx;
    };
    // vx and vy are starting speeds, read before the first frame changes them. Look 3 starts off
    // against its facing: dir 1 gives -0.8 and dir 0 gives 0.8.
    const Case cases[] = {{0, 0, 0, -0.2f, -2},    {1, 1, 0, 0.18f, 2},     {2, 0, 0, -0.2f, -2},
                          {3, 1, -0.8f, -0.2f, 2}, {3, 0, 0.8f, -0.2f, -2}, {4, 0, 0, -0.2f, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        FldUnit* u = Npc(ROW_ALLY, c.look, 0, 0, c.dir);
        EXPECT_EQ(u->vx, c.vx);
        EXPECT_EQ(u->vy, c.vy);
        EXPECT_EQ(u->parts[1].frame, c.look);
        Frames(1, u);
        EXPECT_EQ(u->partCount, 2);
        // The second part sits 2 pixels towards the facing side and 1 down. Its source is 16 by 8,
        // stacked by look: look 3 runs from 32 + 24 = 56 to 64.
        const FldUnitPart& p = u->parts[1];
        EXPECT_EQ(p.src.left, 288.0f);
        EXPECT_EQ(p.src.top, 32.0f + (float)c.look * 8);
        EXPECT_EQ(p.src.right, 304.0f);
        EXPECT_EQ(p.src.bottom, 40.0f + (float)c.look * 8);
        EXPECT_EQ(p.x, u->x + c.partDx);
        EXPECT_EQ(p.y, u->y + 1);
        u->flags = 0;
    }
}

TEST_F(NpcSceneryTest, ALookZeroAllySentByModeOneSwimsRightUntilAWall) {
    FldUnit* u = Npc(ROW_ALLY, 0);
    PlayerAt(u->x - 30, u->y);
    Mode(u, 1);
    u->stateBits |= UNIT_STATE_TOUCH_LATCH;
    FarPlayer();
    Frames(10, u);
    // Half a pixel a frame for 10 frames moves it from 100 to 105. The far player is ignored on
    // the way, and the right wall bit returns the ally to mode 0, where it turns to a near player
    // again.
    EXPECT_EQ(u->x, 105.0f);
    EXPECT_EQ(u->dir, 1);
    EXPECT_TRUE(u->stateBits & UNIT_STATE_TOUCH_LATCH) << "no latch while swimming off";
    Frames(1, u, HIT_RIGHT);
    EXPECT_EQ(u->mode, 0);
    PlayerAt(u->x - 30, u->y);
    Frames(1, u);
    EXPECT_EQ(u->dir, 0) << "faces the player again";
}

TEST_F(NpcSceneryTest, ArmedAllyFiresThreeGunsACycleAndChargesTheThird) {
    MakeField(16, 8, 16);
    FldUnit* u = Npc(ROW_ALLY, 0);
    Mode(u, 2);
    EXPECT_EQ(u->parts[1].frame, 4);
    std::vector<int32_t> fired, released;
    bool thirdCharged = false;
    bool before = false;
    for (int32_t f = 1; f <= 802; ++f) {
        // The size before the frame marks where the new requests begin, so each shot is noted once
        // under the frame that asked for it.
        const size_t n = made.size();
        Frames(1, u);
        for (size_t i = n; i < made.size(); ++i) {
            if (made[i].request.pool == UNIT_KIND_BLLT && made[i].request.row == BLLT_GUN) {
                fired.push_back(f);
                EXPECT_EQ(made[i].request.param, 1);
                EXPECT_EQ(made[i].request.owner, u);
            }
        }
        const bool now = (u->stateBits & UNIT_STATE_SHOOTING) != 0;
        // A release is seen as the shooting bit going from set to clear between two frames.
        if (before && !now) {
            released.push_back(f);
        }
        before = now;
        // The last frame before the third gun is let go at 221. By then it has been held since
        // frame 61, and a value other than 0 shows the charge.
        if (f == 220) {
            for (FldUnit* gun : Active(UNIT_KIND_BLLT, BLLT_GUN)) {
                thirdCharged |= gun->value != 0;
            }
        }
    }
    // The cycle is 401 frames long, so 1, 31 and 61 return as 402, 432 and 462. The first two guns
    // are let go after 19 frames, the third after 160. Two whole cycles are run to show that the
    // counter restarts cleanly.
    EXPECT_EQ(fired, (std::vector<int32_t>{1, 31, 61, 402, 432, 462}));
    EXPECT_EQ(released, (std::vector<int32_t>{20, 50, 221, 421, 451, 622}));
    EXPECT_TRUE(thirdCharged);
}

class PodTest : public NpcSceneryTest {
protected:
    FldUnit* Pod(uint8_t value = 0) {
        // The weapon is read from the table row during the spawn, so it has to be there before
        // Npc() is called.
        g_npcTable[ROW_POD].value = value;
        FarPlayer();
        FldUnit* u = Npc(ROW_POD);
        // A single trail point at the pod's own place lets it leave its waiting mode without being
        // drawn anywhere, which keeps positions predictable in the firing tests.
        field->trail->Reset();
        field->trail->Record(u->x, u->y);
        return u;
    }
    // A frame with Shot newly pressed (and held).
    void Press() { Frame(KEY_SHOT, KEY_SHOT, false); }
};

TEST_F(PodTest, StartsAtThePlayerAndWaitsForTheTrail) {
    PlayerAt(50, 60);
    // The requested 100,100 is overridden by the player's position. param 1 goes into mapMask and
    // selects strip row 3, and the pod stays in mode 0 for as long as the trail has no point.
    FldUnit* u = Npc(ROW_POD, 1);
    EXPECT_EQ(u->x, 50.0f);
    EXPECT_EQ(u->y, 60.0f);
    EXPECT_EQ(u->mapMask, 1);
    Frames(3, u);
    EXPECT_EQ(u->mode, 0);
    EXPECT_EQ(Row(u), 3);
    field->trail->Record(50, 60);
    Frames(1, u);
    EXPECT_EQ(u->mode, 1);
}

TEST_F(PodTest, KindValuesOutsideTheWeaponTableAreNoWeapon) {
    struct Case {
        uint8_t value, weapon;
    };
    // Values up to 10 are taken as they are. 11 and 255 would index past the weapon table, so they
    // become 0, which means unarmed.
    for (const Case& c : {Case{0, 0}, Case{6, 6}, Case{10, 10}, Case{11, 0}, Case{255, 0}}) {
        SCOPED_TRACE((int)c.value);
        FldUnit* u = Pod(c.value);
        EXPECT_EQ(u->value, c.weapon);
        u->flags = 0;
    }
}

class PodItemTest : public PodTest {
protected:
    void SetUp() override {
        PodTest::SetUp();
        // Weapons 1 to 5 and 10 to 14 as in the game; 16 a weapon item the weapon table does not know.
        std::string text = "17\nno^type^price^name^description^event\n";
        // The text is a row count, a header line and then one line per item with fields split by
        // ^. Type a marks a weapon; items 6 and 9 get the types n and v, so the tests have
        // non-weapons of both sorts.
        for (int32_t i = 0; i < 17; ++i) {
            const bool weapon = (i >= 1 && i <= 5) || (i >= 10 && i <= 14) || i == 16;
            text += std::to_string(i) + "^" +
                    (weapon   ? "a"
                     : i == 6 ? "n"
                              : "v") +
                    "^1^I" + std::to_string(i) + "^-\n";
        }
        folder->WriteResourceText("text_EN/item.master", text);
        g_itemMaster = new ItemMaster;
        ASSERT_TRUE(g_itemMaster->Load());
    }
    void TearDown() override {
        delete g_itemMaster;
        // The global is reset after the delete, so no later test can reach the freed item table.
        g_itemMaster = nullptr;
        PodTest::TearDown();
    }
};

TEST_F(PodItemTest, AnItemGivesItsWeaponOrBuzzes) {
    struct Case {
        int32_t item;
        uint8_t weapon;
        int32_t buzzes;
    };
    // Items 1 to 5 keep their number as weapon, and 10 to 14 become 6 to 10, so 14 gives 14 - 4 =
    // 10. Item 16 is a weapon item without a weapon and disarms the pod silently. Non-weapons and
    // numbers outside the list buzz and keep weapon 7. The live shot count is cleared in all
    // cases.
    const Case cases[] = {{10, 6, 0}, {3, 3, 0}, {1, 1, 0},   {14, 10, 0}, {16, 0, 0},
                          {6, 7, 1},  {9, 7, 1}, {999, 7, 1}, {-1, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ClearSounds();
        FldUnit* u = Pod(7);
        u->liveShots = 1;
        Mode(u, c.item);
        EXPECT_EQ(u->value, c.weapon);
        EXPECT_EQ(u->liveShots, 0);
        EXPECT_EQ(PlayedCount(29), c.buzzes);
        u->flags = 0;
    }
}

TEST_F(PodItemTest, GivenItemTenItFiresTheGunOfWeaponSix) {
    FldUnit* u = Pod();
    Mode(u, 10);
    PlayerAt(u->x, u->y);
    Press();
    ASSERT_EQ(MadeCount(UNIT_KIND_BLLT, BLLT_GUN), 1);
    EXPECT_EQ(made[0].request.param, g_weaponTable[6].shotType);
}

TEST_F(PodTest, ANonWeaponItemKeepsTheWeaponAndBuzzes) {
    FldUnit* u = Pod(6);
    u->liveShots = 2;
    Mode(u, 3000);
    EXPECT_EQ(u->value, 6);
    EXPECT_EQ(u->liveShots, 0);
    EXPECT_EQ(PlayedCount(29), 1);
}

TEST_F(PodTest, FiresOnlyWithThePlayerInItsBox) {
    struct Case {
        float dx, dy;
        bool fires;
    };
    // The box reaches 160 to both sides, 120 up and 160 down, edges included; each pair tests the
    // last pixel inside and the first one outside.
    const Case cases[] = {{160, 0, true},  {161, 0, false},  {-160, 0, true}, {-161, 0, false},
                          {0, -120, true}, {0, -121, false}, {0, 160, true},  {0, 161, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        FldUnit* u = Pod(1);
        PlayerAt(u->x + c.dx, u->y + c.dy);
        // Kept from before the frame, because the pod may move in the same frame after asking for
        // its shot.
        const float x = u->x, y = u->y;
        made.clear();
        Press();
        EXPECT_EQ(MadeCount(UNIT_KIND_BLLT, BLLT_GUN), c.fires ? 1 : 0);
        EXPECT_EQ((u->stateBits & UNIT_STATE_SHOOTING) != 0, c.fires);
        if (c.fires) {
            EXPECT_EQ(made[0].request.x, x - 4) << "ahead of it, facing left";
            EXPECT_EQ(made[0].request.y, y);
            EXPECT_EQ(made[0].request.param, 1);
            EXPECT_EQ(made[0].request.owner, u);
        }
        // Shots are removed along with their pod. The next pod takes the same slot, and a
        // surviving gun would still point to it as its owner.
        for (FldUnit* g : Active(UNIT_KIND_BLLT, BLLT_GUN)) {
            g->flags = 0;
        }
        u->flags = 0;
    }
}

TEST_F(PodTest, NoInputNoFiringAndAReleaseClearsTheBit) {
    FldUnit* u = Pod(1);
    PlayerAt(u->x, u->y);
    // A zero argument means there is no input at all. The routine must cope with it and push
    // nothing, although the player stands in the box.
    FldUnit_Send(u, UNIT_MSG_ACT, 0, ctx());
    EXPECT_EQ(field->requests->GetCount(), 0u);
    Press();
    EXPECT_TRUE(u->stateBits & UNIT_STATE_SHOOTING);
    Frame(KEY_SHOT, 0, false);
    EXPECT_TRUE(u->stateBits & UNIT_STATE_SHOOTING) << "held: charging";
    Frame(0, 0, false);
    EXPECT_FALSE(u->stateBits & UNIT_STATE_SHOOTING);
}

TEST_F(PodTest, ARefusedPushSetsNoBitAndTheLimitHolds) {
    FldUnit* u = Pod(1); // two live shots at most
    PlayerAt(u->x, u->y);
    // Filled until a push is refused, so the pod's own request must fail. If it set the shooting
    // bit anyway, it would go on charging a gun that does not exist.
    while (field->requests->PushFull(UNIT_KIND_SRT, 0, 0, 0, 0, 0, nullptr)) {
    }
    const FldInput in{KEY_SHOT, KEY_SHOT};
    // ACT is sent directly instead of running a frame, so the queue is not emptied in between and
    // can be counted. Reusing the same input counts as a fresh press each time, which leaves
    // liveShots as the thing that decides.
    FldUnit_Send(u, UNIT_MSG_ACT, (intptr_t)&in, ctx());
    EXPECT_FALSE(u->stateBits & UNIT_STATE_SHOOTING);
    field->requests->Clear();
    u->liveShots = 2;
    FldUnit_Send(u, UNIT_MSG_ACT, (intptr_t)&in, ctx());
    EXPECT_EQ(field->requests->GetCount(), 0u) << "no third shot";
    u->liveShots = 1;
    FldUnit_Send(u, UNIT_MSG_ACT, (intptr_t)&in, ctx());
    EXPECT_EQ(field->requests->GetCount(), 1u);
}

TEST_F(PodTest, UnarmedItNeverFires) {
    FldUnit* u = Pod(0);
    PlayerAt(u->x, u->y);
    Press();
    EXPECT_EQ(MadeCount(UNIT_KIND_BLLT, BLLT_GUN), 0);
}

TEST_F(PodTest, FollowsTheTrailWithAStrictBand) {
    FldUnit* u = Pod();
    u->x = 100;
    u->y = 100;
    field->trail->Reset();
    // From x 100 the point at 108 is exactly 8 away and stays the target. From 101 it is 7 away,
    // so the pod moves on to 200, turns right and gains 0.04 a frame, up to 2.0.
    field->trail->Record(108, 100); // exactly 8 away: not inside the band
    field->trail->Record(200, 100);
    Frames(1, u);
    EXPECT_EQ(u->homeX, 108.0f) << "the band is strict";
    EXPECT_EQ(u->vx, 0.0f);
    u->x = 101;
    Frames(1, u);
    EXPECT_EQ(u->homeX, 200.0f);
    EXPECT_EQ(u->dir, 1);
    EXPECT_EQ(u->vx, 0.04f);
    Frames(200, u);
    EXPECT_LE(u->vx, 2.0f);
    EXPECT_GT(u->x, 150.0f);
}

// --- Shots of removed or re-kinded owners -----------------------------------------------------------------

TEST_F(NpcSceneryTest, RemovedOrRekindedOwnersLoseTheirShots) {
    struct Case {
        const char* what;
        int32_t method; // 0 rmvN, 1 rmvA, 2 chgN
    };
    for (const Case& c : {Case{"rmvN", 0}, Case{"rmvA", 1}, Case{"chgN", 2}}) {
        SCOPED_TRACE(c.what);
        MakeField(8, 8, 8);
        // Kinds are looked up by name, so the lamp's row needs one before ChangeNpcKind can find
        // it.
        std::strcpy(g_npcNames[ROW_LAMP], "Lamp");
        g_npcTable[ROW_LAMP].name = g_npcNames[ROW_LAMP];
        FldUnit* ally = Npc(ROW_ALLY, 4, 0, 0, 0, 100, 100, "buddy");
        // Five shots of one owner in two groups. The gun, the stone still held and the dash depend
        // on the owner and go with it. The straight shot and the thrown stone are on their own and
        // fly on, but must lose their owner pointer.
        FldUnit* gun = Spawn(UNIT_KIND_BLLT, BLLT_GUN, 100, 100, 0, 1, ally);
        FldUnit* stone = Spawn(UNIT_KIND_BLLT, BLLT_STONE, 100, 100, 0, 0, ally);
        FldUnit* dash = Spawn(UNIT_KIND_BLLT, BLLT_DASH, 100, 100, 0, 0, ally);
        FldUnit* straight = Spawn(UNIT_KIND_BLLT, BLLT_STRAIGHT, 100, 100, 0, 0, ally);
        FldUnit* flying = Spawn(UNIT_KIND_BLLT, BLLT_STONE, 100, 100, 0, 0, ally);
        ASSERT_TRUE(gun && stone && dash && straight && flying);
        flying->mode = 1; // thrown
        ally->liveShots = 5;
        if (c.method == 0) {
            field->RemoveNpc("buddy");
        } else if (c.method == 1) {
            field->RemoveNpcs("buddy");
        } else {
            field->ChangeNpcKind("buddy", "Lamp");
        }
        EXPECT_EQ(gun->flags, 0);
        EXPECT_EQ(stone->flags, 0);
        EXPECT_EQ(dash->flags, 0);
        EXPECT_TRUE(straight->flags & UNIT_ACTIVE);
        EXPECT_TRUE(flying->flags & UNIT_ACTIVE);
        EXPECT_EQ(straight->owner, nullptr);
        EXPECT_EQ(flying->owner, nullptr);
        EXPECT_EQ(ally->liveShots, 0);
        if (c.method == 2) {
            EXPECT_EQ(ally->act, NpcAct_Lamp);
        } else {
            // The slot refilled: the old shots count against nobody there.
            FldUnit* next = Npc(ROW_POD);
            // The newcomer sits at the same address as the removed ally. If an old shot still
            // pointed there, killing it would lower the newcomer's count from 1 to 0 and allow it
            // one shot too many.
            ASSERT_EQ(next, ally);
            next->liveShots = 1;
            FldUnit_Kill(straight);
            EXPECT_EQ(next->liveShots, 1);
        }
        // A few more frames run the surviving shots without an owner, which their routines must be
        // able to handle.
        Frames(3);
    }
}

TEST_F(NpcSceneryTest, AnUnknownKindChangesNothingAndKeepsTheShots) {
    FldUnit* ally = Npc(ROW_ALLY, 4, 0, 0, 0, 100, 100, "buddy");
    FldUnit* gun = Spawn(UNIT_KIND_BLLT, BLLT_GUN, 100, 100, 0, 1, ally);
    ally->liveShots = 1;
    // The name has to be resolved before anything is cut: when no kind matches, the gun, its owner
    // pointer and the count of 1 all remain as they were.
    field->ChangeNpcKind("buddy", "NoSuchKind");
    EXPECT_TRUE(gun->flags & UNIT_ACTIVE);
    EXPECT_EQ(gun->owner, ally);
    EXPECT_EQ(ally->liveShots, 1);
}

} // namespace
