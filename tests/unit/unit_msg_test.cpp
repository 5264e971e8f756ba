// Unit messages and the helper library: delivery and defaults, removal with shot accounting, the common
// hit reaction, animation strips, the box, view and touch tests, the spark.
#include "engine/camera.h"
#include "engine/qv_flag.h"
#include "engine/rand.h"
#include "field/eve_reader.h"
#include "field/fld_unit_driver.h"
#include "field/req_unit.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "sound/snd_buf.h"
#include "support/field_env.h"
#include "support/sound_util.h"
#include "units/mpc.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Runs the message helpers on a real field with a sound bank. Units are built by hand in each
// test, and the effects are read back from the request queue and the record of played sounds.
class UnitMsgTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        bank = std::make_unique<SeBank>(SE_SLOT_COUNT);
        g_seBank = bank.get();
        // Each slot from 1 up gets a wave, so a sound asked for by number can show up in Played.
        for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
            ASSERT_TRUE(bank->CreateWave(slot, SE_WAVE_PULSE, 0.5f));
        }
        // Starts the record empty, so the first Played call sees the sounds of the test body
        // alone.
        Headless_ClearAudioCalls();
        Rand_Seed(1);
    }
    void TearDown() override {
        // The global is a plain pointer into the bank owned here, so it is cleared before the bank
        // is destroyed.
        g_seBank = nullptr;
        bank.reset();
        Rand_Seed(1);
        FieldTest::TearDown();
    }
    // The slots played once since the last call.
    static std::vector<int> Played() { return SoundUtil_TakePlayed(); }
    // The requests pushed since the last call, in the order they were pushed.
    std::vector<UnitRequest> Requests() {
        // Pop hands out the newest request first, so each one is put in front to restore the order
        // of pushing. The queue is empty afterwards, which is why some tests call this just to
        // discard what is left.
        std::vector<UnitRequest> out;
        UnitRequest r{};
        while (field->requests->Pop(&r)) {
            out.insert(out.begin(), r);
        }
        return out;
    }
    std::unique_ptr<SeBank> bank;
};

// The part of a request that says what is spawned. Position, direction and owner are checked apart
// from it.
struct Req {
    int32_t pool, row;
    bool operator==(const Req&) const = default;
};
std::vector<Req> Kinds(const std::vector<UnitRequest>& requests) {
    std::vector<Req> out;
    for (const UnitRequest& r : requests) {
        out.push_back({r.pool, r.row});
    }
    return out;
}

// A target whose routine reacts to hits as most NPC kinds do.
bool g_hitExplode = true;
// The hit message carries the shot as a pointer in arg. Returning true keeps the default away;
// other messages return false and fall through to it. The explode choice is a global because the
// routine's signature has no place for it.
bool HitReactAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    if (message == UNIT_MSG_HIT) {
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, g_hitExplode);
        return true;
    }
    return false;
}

// Fields not set here are zero: no owner, no value to drop, no event and an empty name. Tests add
// what they need.
FldUnit Target(int16_t life) {
    FldUnit u{};
    u.act = HitReactAct;
    u.flags = UNIT_ACTIVE;
    u.contactBits = UNIT_CONTACT_HITS;
    u.stateBits = UNIT_STATE_NUMBERS;
    u.pool = UNIT_KIND_NPC;
    u.x = 50;
    u.y = 60;
    u.life = u.lifeMax = life;
    u.soundRow = 1; // hurt 16, death 13, 2 debris
    return u;
}

// Faces left, as dir stays 0. The shot is counted on its owner here, so that removing it can bring
// the count back to 0.
FldUnit Shot(int8_t damage, int16_t life, FldUnit* owner) {
    FldUnit s{};
    s.flags = UNIT_ACTIVE;
    s.contactBits = UNIT_CONTACT_HITS;
    s.pool = UNIT_KIND_BLLT;
    s.x = 44;
    s.y = 58;
    s.damage = damage; // from the row's value: the damage the shot deals
    s.life = life;
    s.owner = owner;
    if (owner) {
        ++owner->liveShots;
    }
    return s;
}

// Goes through the message path and not straight to FldUnit_OnHit, so the target's own routine is
// part of what is tested.
void Hit(FldUnit& target, FldUnit& shot, FldUnitCtx* ctx) {
    FldUnit_Send(&target, UNIT_MSG_HIT, (intptr_t)&shot, ctx);
}

// --- Delivery and defaults ----------------------------------------------------------------------------

TEST_F(UnitMsgTest, WithoutARoutineEachMessageGetsItsDefault) {
    struct Case {
        int32_t message;
        bool result;
    };
    // Numbers that name no message here, 11 and -1, answer false and change nothing, just as an
    // unhandled warp does.
    const Case cases[] = {{UNIT_MSG_INIT, true},
                          {UNIT_MSG_PLACE, true},
                          {UNIT_MSG_HIT, true},
                          {UNIT_MSG_ACT, true},
                          {UNIT_MSG_DRAWPOS, true},
                          {UNIT_MSG_WARP, false},
                          {UNIT_MSG_RESET, false},
                          {UNIT_MSG_EQUIP, false},
                          {UNIT_MSG_VANISH, false},
                          {UNIT_MSG_MODE, true},
                          {UNIT_MSG_MONEY, false},
                          {11, false},
                          {-1, false}};
    // The context stands at (7, 9) and the unit at (3, 4), so the checks can tell a copy from
    // context to unit (place) from a copy from unit to part (drawpos).
    FldUnitCtx ctx{};
    ctx.x = 7;
    ctx.y = 9;
    for (const Case& c : cases) {
        FldUnitPart part{};
        FldUnit u{};
        u.parts = &part;
        u.partCount = 1;
        u.x = 3;
        u.y = 4;
        EXPECT_EQ(FldUnit_Send(&u, c.message, 0, &ctx), c.result) << "message " << c.message;
        const bool placed = c.message == UNIT_MSG_PLACE;
        EXPECT_EQ(u.x, placed ? 7.0f : 3.0f) << "message " << c.message;
        EXPECT_EQ(u.y, placed ? 9.0f : 4.0f) << "message " << c.message;
        const bool drawn = c.message == UNIT_MSG_DRAWPOS;
        EXPECT_EQ(part.x, drawn ? 3.0f : 0.0f) << "message " << c.message;
        EXPECT_EQ(part.y, drawn ? 4.0f : 0.0f) << "message " << c.message;
    }
}

int32_t g_lastMode = 0;
bool g_handle = false;
// Gives the same answer to every message, handled or not as g_handle says, and notes the argument
// of a mode message in either case.
bool ModeAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    if (message == UNIT_MSG_MODE) {
        g_lastMode = (int32_t)arg;
    }
    return g_handle;
}

TEST_F(UnitMsgTest, ARoutineThatHandlesAMessageKeepsTheDefaultAway) {
    FldUnit u{};
    u.act = ModeAct;
    u.x = 3;
    FldUnitCtx ctx{};
    ctx.x = 7;
    g_handle = true;
    EXPECT_TRUE(FldUnit_Send(&u, UNIT_MSG_PLACE, 0, &ctx));
    EXPECT_EQ(u.x, 3.0f);
    // The default for a warp is false, so this true can come from the routine alone.
    EXPECT_TRUE(FldUnit_Send(&u, UNIT_MSG_WARP, 0, &ctx)) << "its true stands";
    g_handle = false;
    EXPECT_TRUE(FldUnit_Send(&u, UNIT_MSG_PLACE, 0, &ctx));
    EXPECT_EQ(u.x, 7.0f) << "false: the default follows";
    EXPECT_FALSE(FldUnit_Send(&u, UNIT_MSG_WARP, 0, &ctx));
}

TEST_F(UnitMsgTest, AModeFromAScriptArrivesSignExtended) {
    FldUnit u{};
    FldUnitCtx ctx{};
    FldUnitDriver driver(&u, 1, &ctx);
    // Set after the driver is built: the driver works on this unit itself, so it finds the routine
    // when Switch is called.
    u.act = ModeAct;
    // The value is cut to 16 bits and widened with its sign: 65535 becomes -1, 32768 becomes
    // -32768, and 5 stays 5.
    for (int32_t mode : {-1, 65535, 32768, 5}) {
        driver.Switch(mode);
        EXPECT_EQ(g_lastMode, (int32_t)(int16_t)mode);
    }
    // The loop ended on 5, so a -1 seen now comes from this call.
    driver.Switch(-1);
    EXPECT_EQ(g_lastMode, -1) << "not 65535";
}

// --- Removal -----------------------------------------------------------------------------------------

TEST_F(UnitMsgTest, KillClearsEveryFlagAndCountsOnTheRootOwner) {
    FldUnit alone{};
    alone.flags = UNIT_ACTIVE | UNIT_DEATH_EVENT | UNIT_FACE_RIGHT | 0x02;
    alone.liveShots = 2;
    FldUnit_Kill(&alone);
    EXPECT_EQ(alone.flags, 0);
    EXPECT_EQ(alone.liveShots, 1) << "a unit without owner is its own root";

    // The owner chain runs from shot over middle to root. The count is taken from the unit at its
    // end, so middle must keep its 4.
    FldUnit root{}, middle{}, shot{};
    middle.owner = &root;
    shot.owner = &middle;
    shot.flags = UNIT_ACTIVE;
    root.liveShots = 1;
    middle.liveShots = 4;
    FldUnit_Kill(&shot);
    EXPECT_EQ(root.liveShots, 0);
    EXPECT_EQ(middle.liveShots, 4) << "only the root owner counts";
    // A second removal of the same shot finds the count at 0 and must not take it to -1.
    FldUnit_Kill(&shot);
    EXPECT_EQ(root.liveShots, 0) << "never below 0";
}

// --- The hit reaction ----------------------------------------------------------------------------------

TEST_F(UnitMsgTest, HitsThatHurtWearAndKill) {
    // The field's own context is used, because Requests reads the queue of that field.
    FldUnitCtx* ctx = &field->ctx;
    g_hitExplode = true;

    // A target of life 0 cannot be hurt, and the shot does not wear out either.
    {
        g_mpcState = MPC_DASH;
        FldUnit owner{};
        FldUnit target = Target(0);
        FldUnit shot = Shot(2, 3, &owner);
        Hit(target, shot, ctx);
        EXPECT_EQ(target.life, 0);
        EXPECT_EQ(target.invincible, 0);
        EXPECT_EQ(shot.life, 3);
        EXPECT_EQ(shot.hitBits, 0);
        EXPECT_EQ(g_mpcState, MPC_DASH) << "no wear-out, so the dash goes on";
        EXPECT_TRUE(Requests().empty());
        EXPECT_TRUE(Played().empty());
    }

    // A shot of life 3 hurts in every frame of contact, sees a wall after each hit and dies on the third.
    {
        FldUnit owner{};
        FldUnit target = Target(10);
        // Not zero, so a check for invincibility would block the first hit. Odd, so the kept low
        // bit shows in the result.
        target.invincible = 5;
        FldUnit shot = Shot(2, 3, &owner);
        for (int frame = 1; frame <= 3; ++frame) {
            // Cleared by hand for each frame; otherwise the bit from the first hit would satisfy
            // the check after the second.
            shot.hitBits = 0;
            Hit(target, shot, ctx);
            EXPECT_EQ(target.life, 10 - 2 * frame) << "frame " << frame << ": no invincibility gate";
            EXPECT_EQ(target.lifePop, -2 * frame);
            EXPECT_EQ(Played(), (std::vector<int>{16})) << "the hurt sound of row 1";
            // The third hit takes the shot from life 1 to 0 and removes it, so the wall and
            // remaining life are checked for the first two hits.
            if (frame < 3) {
                EXPECT_EQ(shot.life, 3 - frame);
                EXPECT_EQ(shot.hitBits, HIT_LEFT) << "facing left: a wall on the left";
                EXPECT_EQ(shot.flags, UNIT_ACTIVE);
                EXPECT_TRUE(Requests().empty());
            }
        }
        EXPECT_EQ(target.invincible, 31) << "30 plus the old low bit: 5 gives 31, which stays";
        EXPECT_EQ(shot.flags, 0);
        // Shot counted itself on the owner, and the removal on wear-out takes that 1 back.
        EXPECT_EQ(owner.liveShots, 0);
        const std::vector<UnitRequest> r = Requests();
        ASSERT_EQ(Kinds(r), (std::vector<Req>{{UNIT_KIND_SRT, 0}}));
        EXPECT_EQ(r[0].x, 44.0f) << "the puff at the shot";
        EXPECT_EQ(r[0].y, 58.0f);

        // Life 2 lets this shot outlast the hit, so its wall bit can be read.
        FldUnit right = Shot(1, 2, nullptr);
        right.dir = 1;
        // From an even value the same rule gives exactly 30.
        target.invincible = 0;
        Hit(target, right, ctx);
        EXPECT_EQ(right.hitBits, HIT_RIGHT);
        EXPECT_EQ(target.invincible, 30);
        // Drops the hurt sound so that the next block starts with an empty record.
        Played();
    }

    // Against a 0x04 target the shot wears out, the target keeps its life, and sound 21 marks the end.
    {
        FldUnit target = Target(5);
        target.contactBits |= UNIT_CONTACT_WEARS;
        FldUnit shot = Shot(3, 2, nullptr);
        Hit(target, shot, ctx);
        EXPECT_EQ(shot.life, 1);
        // The first hit is silent: the target is not hurt and the shot still has life 1.
        EXPECT_TRUE(Played().empty());
        Hit(target, shot, ctx);
        EXPECT_EQ(target.life, 5);
        EXPECT_EQ(target.invincible, 0);
        EXPECT_EQ(shot.flags, 0);
        EXPECT_EQ(Played(), (std::vector<int>{21}));
        EXPECT_EQ(Kinds(Requests()), (std::vector<Req>{{UNIT_KIND_SRT, 0}}));

        // The same end of a shot against a target without the wear bit, for comparison.
        FldUnit plain = Target(5);
        FldUnit last = Shot(1, 1, nullptr);
        Hit(plain, last, ctx);
        EXPECT_EQ(last.flags, 0);
        EXPECT_EQ(Played(), (std::vector<int>{16})) << "the hurt sound, no 21 against an ordinary unit";
        Requests();
    }

    // A damage-0 blast hurts nothing and sounds nothing, yet wears out and ends a dash.
    {
        g_mpcState = MPC_DASH;
        FldUnit target = Target(4);
        FldUnit blast = Shot(0, 1, nullptr);
        Hit(target, blast, ctx);
        EXPECT_EQ(target.life, 4);
        EXPECT_EQ(target.invincible, 0);
        EXPECT_EQ(target.lifePop, 0);
        EXPECT_TRUE(Played().empty());
        EXPECT_EQ(blast.flags, 0);
        // The blast has no owner, yet its wearing out puts the player state back to normal.
        EXPECT_EQ(g_mpcState, MPC_NORMAL);
        Requests();

        g_mpcState = MPC_DEAD;
        FldUnit again = Shot(0, 1, nullptr);
        Hit(target, again, ctx);
        EXPECT_EQ(g_mpcState, MPC_DEAD) << "a dead player stays dead";
        Requests();
    }

    // A shot without contact hurts but never wears out.
    {
        FldUnit target = Target(4);
        FldUnit ghost = Shot(1, 1, nullptr);
        // Without its contact bit the shot keeps its life, although the damage still arrives.
        ghost.contactBits = 0;
        Hit(target, ghost, ctx);
        EXPECT_EQ(target.life, 3);
        EXPECT_EQ(ghost.life, 1);
        EXPECT_EQ(ghost.flags, UNIT_ACTIVE);
        Played();
    }
}

TEST_F(UnitMsgTest, DeathsBurstDropSetTheFlagAndStartTheEvent) {
    // The section has the same name as the target below, which is how the death event finds it.
    WriteScript("events", {"Boss"});
    ASSERT_TRUE(g_eveReader->Load("events", false));
    FldUnitCtx* ctx = &field->ctx;

    // With 0x08 the unit stays, loses its contact and starts its section at priority 2.
    {
        g_hitExplode = true;
        FldUnit target = Target(1);
        target.flags |= UNIT_DEATH_EVENT;
        target.flagNo = 300;
        // Set so that the reset to 0 on death can be seen.
        target.invincible = 7;
        std::strcpy(target.name, "Boss");
        // Damage 4 against life 1 would give -3; life is held at 0. The shot's own life of 1 ends
        // with the same hit, which adds its puff to the requests.
        FldUnit shot = Shot(4, 1, nullptr);
        Hit(target, shot, ctx);
        EXPECT_EQ(target.life, 0);
        EXPECT_EQ(target.flags, UNIT_ACTIVE | UNIT_DEATH_EVENT);
        EXPECT_EQ(target.contactBits, 0);
        EXPECT_EQ(target.invincible, 0);
        EXPECT_TRUE(g_gameFlags->Test(300));
        EXPECT_EQ(g_eveReader->GetPriority(), 2);
        const std::vector<UnitRequest> r = Requests();
        ASSERT_EQ(Kinds(r), (std::vector<Req>{{UNIT_KIND_SRT, 2}, {UNIT_KIND_SRT, 0}}))
            << "the burst at the unit, then the shot's puff";
        EXPECT_EQ(r[0].x, 50.0f);
        EXPECT_EQ(r[0].y, 60.0f);
        EXPECT_EQ(Played(), (std::vector<int>{13})) << "the death sound only";
        // Ends the started section, so it does not carry over into the blocks below.
        g_eveReader->End();
    }

    // Without 0x08 and without explode the unit stays at life 0 for its routine.
    {
        g_hitExplode = false;
        FldUnit target = Target(2);
        // With life 2 this shot survives the hit, so the burst stands alone in the requests,
        // without a puff.
        FldUnit shot = Shot(5, 2, nullptr);
        Hit(target, shot, ctx);
        EXPECT_EQ(target.life, 0);
        EXPECT_EQ(target.flags, UNIT_ACTIVE);
        EXPECT_EQ(target.contactBits, UNIT_CONTACT_HITS);
        EXPECT_EQ(Kinds(Requests()), (std::vector<Req>{{UNIT_KIND_SRT, 2}}));
        Played();
    }

    // With explode: gone (no shot accounting), debris by the sound row; a value drops a worm one draw in
    // five, a coin otherwise.
    g_hitExplode = true;
    // Tries seeds until both kinds of drop have been seen. The bound of 40 ends the search if one
    // never comes.
    bool sawWorm = false, sawCoin = false;
    for (unsigned seed = 1; seed < 40 && !(sawWorm && sawCoin); ++seed) {
        // Foretells the drop: this takes the first number of the seed, and seeding again makes the
        // hit draw the same one. A number such as 10 gives a worm, 11 a coin.
        Rand_Seed(seed);
        const bool worm = Rand_Next() % 5 == 0;
        Rand_Seed(seed);
        FldUnit target = Target(1);
        target.soundRow = 3; // 4 debris
        target.value = 7;
        // A removal with shot accounting would bring this to 0; the explode path must leave it at
        // 1.
        target.liveShots = 1;
        // Life 5 keeps the shot alive, so no puff joins the list checked below.
        FldUnit shot = Shot(1, 5, nullptr);
        Hit(target, shot, ctx);
        EXPECT_EQ(target.flags, 0);
        EXPECT_EQ(target.liveShots, 1);
        const std::vector<UnitRequest> r = Requests();
        // Order matters here: the burst, then the drop, then one request for each of the four
        // pieces of debris.
        ASSERT_EQ(Kinds(r), (std::vector<Req>{{UNIT_KIND_SRT, 2},
                                              {UNIT_KIND_NPC, worm ? 38 : 21},
                                              {UNIT_KIND_SRT, 9},
                                              {UNIT_KIND_SRT, 9},
                                              {UNIT_KIND_SRT, 9},
                                              {UNIT_KIND_SRT, 9}}));
        EXPECT_EQ(r[1].dir, worm ? 0 : 1);
        // The drop carries the unit's value as its parameter, whether worm or coin.
        EXPECT_EQ(r[1].param, 7);
        EXPECT_EQ(r[1].owner, nullptr);
        EXPECT_EQ(r[1].x, 50.0f);
        EXPECT_EQ(Played(), (std::vector<int>{14}));
        (worm ? sawWorm : sawCoin) = true;
    }
    EXPECT_TRUE(sawWorm && sawCoin);

    // Target leaves value at 0 and uses sound row 1, which has two pieces of debris.
    FldUnit poor = Target(1);
    FldUnit shot = Shot(1, 5, nullptr);
    Hit(poor, shot, ctx);
    EXPECT_EQ(Kinds(Requests()),
              (std::vector<Req>{{UNIT_KIND_SRT, 2}, {UNIT_KIND_SRT, 9}, {UNIT_KIND_SRT, 9}}))
        << "value 0 drops nothing";
    Played();
}

TEST_F(UnitMsgTest, ASoundRowPastTheTableActsAsRowZero) {
    // Addresses are compared, not contents, so another row with equal values would not pass. Row 9
    // is the last one used as given, and 10 is the first to fall back to row 0.
    EXPECT_EQ(&FldUnit_DamageSounds(9), &g_damageSoundTable[9]);
    for (uint8_t row : {10, 11, 255}) {
        EXPECT_EQ(&FldUnit_DamageSounds(row), &g_damageSoundTable[0]);
    }
    FldUnit target = Target(3);
    target.soundRow = 200;
    FldUnit shot = Shot(1, 5, nullptr);
    Hit(target, shot, &field->ctx);
    EXPECT_TRUE(Played().empty()) << "row 0 is silent";
    // The first hit left life 2, so the next would not kill without this. Removal also needs
    // g_hitExplode to be true, its starting value, which the death test restores after its one
    // block without it.
    target.life = 1;
    Hit(target, shot, &field->ctx);
    EXPECT_EQ(target.flags, 0);
    EXPECT_EQ(Kinds(Requests()), (std::vector<Req>{{UNIT_KIND_SRT, 2}})) << "and has no debris";
    EXPECT_TRUE(Played().empty());
}

TEST_F(UnitMsgTest, ADashWornOutByAHitGivesItsOwnerItsCellsBack) {
    FldUnit player{};
    player.act = Mpc_Act;
    player.cellW = 24;
    // One cell width of 24, so taking the shift back must end at exactly 0.
    player.sheetX = 24; // carried by a right-facing dash: shifted, no mirror shift
    player.drawBits = UNIT_DRAW_NO_MIRROR;
    g_mpcState = MPC_DASH;
    // Damage 2 and life 1: the first contact wears the dash out, while the target with life 10
    // lives on and adds no burst or debris.
    FldUnit dash = Shot(2, 1, &player);
    dash.act = BlltAct_Dash;
    dash.dir = 1;
    FldUnit target = Target(10);
    Hit(target, dash, &field->ctx);
    EXPECT_EQ(dash.flags, 0);
    EXPECT_EQ(player.liveShots, 0);
    EXPECT_EQ(player.sheetX, 0);
    EXPECT_EQ(player.drawBits, 0);
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    Requests();
    Played();
}

// --- Animation ------------------------------------------------------------------------------------------

FldUnit Animated(FldUnitPart* part) {
    // Cells are 8 by 16 from (100, 40), so column 1 starts at 108 and row 2 at 72.
    FldUnit u{};
    u.flags = UNIT_ACTIVE;
    u.parts = part;
    u.partCount = 1;
    u.sheetX = 100;
    u.sheetY = 40;
    u.cellW = 8;
    u.cellH = 16;
    return u;
}

// The cell index shown by part 0 (rows below sheetY).
int32_t ShownRow(const FldUnit& u) {
    // A source top of 72 gives (72 - 40) / 16 = 2.
    return ((int32_t)u.parts[0].src.top - u.sheetY) / u.cellH;
}

TEST_F(UnitMsgTest, ALoopShowsItsFirstCellForWaitCallsThenEachForWaitPlusOne) {
    FldUnitPart part{};
    FldUnit u = Animated(&part);
    std::vector<int32_t> shown;
    // 43 calls are 10 for the first showing of cell 0 and 11 each for cells 1, 2 and 0 again. The
    // wait count goes up before it is compared: it passes 10 on call 11, which already shows cell
    // 1 and starts the count again at 0.
    for (int call = 0; call < 43; ++call) {
        FldUnit_Animate(&u, ANIM_LOOP, 0, 0, 3, 10);
        shown.push_back(ShownRow(u));
    }
    std::vector<int32_t> expected(10, 0);
    for (int32_t cell : {1, 2, 0}) {
        expected.insert(expected.end(), 11, cell);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(u.flags, UNIT_ACTIVE);
    EXPECT_EQ(part.src.left, 100.0f);
    EXPECT_EQ(part.src.right, 108.0f);
    EXPECT_EQ(part.src.bottom - part.src.top, 16.0f);
}

TEST_F(UnitMsgTest, OnceRemovesHoldStaysAtIndexFramesAndFacingShiftsTheColumn) {
    FldUnitPart part{};
    FldUnit u = Animated(&part);
    u.liveShots = 1;
    int acts = 0;
    // Runs until the strip removes the unit. The cap of 100 ends the loop if that never happens.
    while (u.flags && acts < 100) {
        FldUnit_AnimateStrip(&u, ANIM_ONCE, 5, 2);
        ++acts;
    }
    // With wait 2 the frame moves on calls 3, 6, 9, 12 and 15, and the fifth move passes the last
    // of the 5 cells.
    EXPECT_EQ(acts, 15);
    EXPECT_EQ(u.liveShots, 1) << "no shot accounting";

    part = {};
    u = Animated(&part);
    // With wait 0 the frame moves on each call: 1, then 2, where it stays for the remaining four
    // calls.
    for (int call = 0; call < 6; ++call) {
        FldUnit_Animate(&u, ANIM_HOLD, 1, 2, 2, 0);
    }
    EXPECT_EQ(part.frame, 2);
    EXPECT_EQ(ShownRow(u), 4) << "row 2 plus frame 2: one cell below the last counted";
    EXPECT_EQ(part.src.left, 108.0f) << "column 1";

    // Facing right adds one more cell width: 100 + 8 for column 1, + 8 for the mirrored cell. The
    // draw bit set below takes that last 8 away again.
    u.dir = 1;
    FldUnit_SetFrame(&u, 1, 0);
    EXPECT_EQ(part.frame, 0);
    EXPECT_EQ(part.wait, 0);
    EXPECT_EQ(part.src.left, 116.0f) << "the mirrored cell to the right";
    u.drawBits = UNIT_DRAW_NO_MIRROR;
    FldUnit_SetFrame(&u, 1, 0);
    EXPECT_EQ(part.src.left, 108.0f);

    // A frame carried over from a longer strip stays until the next step wraps it.
    u.dir = 0;
    // Frame 5 lies past the 3 cells of the strip. The first call raises the wait to 1 and shows it
    // unchanged; the second passes the wait, steps to 6 and wraps to 0.
    part.frame = 5;
    part.wait = 0;
    FldUnit_Animate(&u, ANIM_LOOP, 0, 0, 3, 1);
    EXPECT_EQ(ShownRow(u), 5);
    FldUnit_Animate(&u, ANIM_LOOP, 0, 0, 3, 1);
    EXPECT_EQ(ShownRow(u), 0);
}

TEST_F(UnitMsgTest, RandomAnimationCountsOfZeroGiveZero) {
    FldUnitPart part{};
    // Starts at 9 so that the zeros must have been written by the call. A count of 0 cannot be
    // used as a divisor, so it has to be handled apart.
    part.frame = part.wait = 9;
    FldUnit_RandomizeAnim(&part, 0, 0);
    EXPECT_EQ(part.frame, 0);
    EXPECT_EQ(part.wait, 0);
    Rand_Seed(1);
    // Declarators are evaluated from left to right, so a is the first number drawn and b the
    // second.
    const int a = Rand_Next(), b = Rand_Next();
    Rand_Seed(1);
    FldUnit_RandomizeAnim(&part, 3, 4);
    EXPECT_EQ(part.frame, a % 3) << "frame drawn first";
    EXPECT_EQ(part.wait, b % 4);
}

// --- Boxes, view, latch ----------------------------------------------------------------------------------

TEST_F(UnitMsgTest, BoxTestsIncludeTheirBounds) {
    // With the unit at (100, 50) the box runs from 90 to 130 across and from 30 to 90 down. The
    // cases take each bound itself and a point 0.1 beyond it.
    FldUnit u{};
    u.x = 100;
    u.y = 50;
    FldUnit o{};
    struct Case {
        float x, y;
        bool inside;
    };
    // Box: 10 left, 20 up, 30 right, 40 down.
    const Case cases[] = {{90, 50, true},     {130, 50, true},     {100, 30, true},     {100, 90, true},
                          {89.9f, 50, false}, {130.1f, 50, false}, {100, 29.9f, false}, {100, 90.1f, false},
                          {90, 30, true},     {130, 90, true}};
    for (const Case& c : cases) {
        // The same point is given to the player and to the other unit, so both tests must agree on
        // each case.
        g_mpcX = c.x;
        g_mpcY = c.y;
        o.x = c.x;
        o.y = c.y;
        EXPECT_EQ(FldUnit_PlayerInBox(&u, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(FldUnit_OtherInBox(&u, &o, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(UnitMsgTest, OffViewOnlyWhenTheWholeCellIsOutsideTheWidenedView) {
    float vx = 0, vy = 0;
    // Cases are laid out from the actual view origin, so they hold wherever the camera stands.
    g_camera->GetViewOrigin(&vx, &vy);
    FldUnit u{};
    // The odd width shows that the half is cut to a whole number. With 8.5 a unit at vx - 8.5
    // would still touch the view, but it must count as off.
    u.cellW = 17; // half 8
    u.cellH = 16;
    struct Case {
        float x, y, margin;
        bool off;
    };
    // The view is 320 by 240, so with half cells of 8 the far limits are 328 and 248. A margin of
    // 2 moves the left limit from -8 to -10, and a unit exactly on a limit is still in view.
    const Case cases[] = {
        {vx - 8, vy + 100, 0, false},     {vx - 8.5f, vy + 100, 0, true}, {vx - 10.5f, vy + 100, 2, true},
        {vx - 10, vy + 100, 2, false},    {vx + 328, vy + 100, 0, false}, {vx + 328.5f, vy + 100, 0, true},
        {vx + 100, vy - 8, 0, false},     {vx + 100, vy - 8.5f, 0, true}, {vx + 100, vy + 248, 0, false},
        {vx + 100, vy + 248.5f, 0, true},
    };
    for (const Case& c : cases) {
        u.x = c.x;
        u.y = c.y;
        EXPECT_EQ(FldUnit_IsOffView(&u, c.margin, c.margin), c.off) << c.x - vx << "," << c.y - vy;
    }
}

TEST_F(UnitMsgTest, TheTouchLatchOpensMoreThanTwelvePixelsOutsideTheBox) {
    FldUnit u{};
    u.x = 100;
    u.y = 50;
    // Both sizes count from the centre: the latch holds up to 6 + 12 = 18 across and 4 + 12 = 16
    // down, so 118 keeps it and 118.5 opens it.
    u.touchW = 6;
    u.touchH = 4;
    struct Case {
        float x, y;
        bool cleared;
    };
    const Case cases[] = {{118, 50, false}, {118.5f, 50, true}, {82, 50, false},  {81.5f, 50, true},
                          {100, 66, false}, {100, 66.5f, true}, {100, 34, false}, {100, 33.5f, true}};
    for (const Case& c : cases) {
        // The second bit is there to show that opening the latch leaves the other state bits
        // alone.
        u.stateBits = UNIT_STATE_TOUCH_LATCH | UNIT_STATE_NUMBERS;
        g_mpcX = c.x;
        g_mpcY = c.y;
        FldUnit_UpdateTouchLatch(&u);
        EXPECT_EQ(u.stateBits, c.cleared ? UNIT_STATE_NUMBERS : UNIT_STATE_TOUCH_LATCH | UNIT_STATE_NUMBERS)
            << c.x << "," << c.y;
    }
    // The player is still outside the range from the last case; with no latch set, the bits must
    // stay 0.
    u.stateBits = 0;
    FldUnit_UpdateTouchLatch(&u);
    EXPECT_EQ(u.stateBits, 0);
}

// --- The spark -------------------------------------------------------------------------------------------

TEST_F(UnitMsgTest, ASparkLandsInTheMapBoxXDrawnFirst) {
    FldUnit u{};
    u.x = 100;
    u.y = 50;
    u.hitW = 4;
    u.hitH = 6;
    Rand_Seed(5);
    // The two numbers the spark will use, taken ahead of time; seeding again lets the call draw
    // the same pair.
    const int a = Rand_Next(), b = Rand_Next();
    Rand_Seed(5);
    FldUnit_SpawnSpark(&u, &field->ctx);
    std::vector<UnitRequest> r = Requests();
    ASSERT_EQ(Kinds(r), (std::vector<Req>{{UNIT_KIND_SRT, 5}}));
    // The offset is the draw modulo twice the box size, counted from the left edge: 100 - 4 = 96,
    // plus 0 to 7. Down it is 50 - 6 = 44, plus 0 to 11.
    EXPECT_EQ(r[0].x, 96.0f + (float)(a % 8));
    EXPECT_EQ(r[0].y, 44.0f + (float)(b % 12));
    EXPECT_EQ(r[0].param, 2) << "facing left";
    EXPECT_EQ(r[0].dir, 0);
    EXPECT_EQ(r[0].owner, nullptr);

    // A zero map box (possible from the npc file) gives offset 0, and the sequence still moves by two.
    u.hitW = u.hitH = 0;
    u.dir = 1;
    Rand_Seed(5);
    Rand_Next();
    Rand_Next();
    // The third number of the seed. If the spark drew fewer or more than two, the draw at the end
    // would not match it.
    const int next = Rand_Next();
    Rand_Seed(5);
    FldUnit_SpawnSpark(&u, &field->ctx);
    r = Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 100.0f);
    EXPECT_EQ(r[0].y, 50.0f);
    EXPECT_EQ(r[0].param, 0) << "facing right";
    EXPECT_EQ(Rand_Next(), next);
}

} // namespace
