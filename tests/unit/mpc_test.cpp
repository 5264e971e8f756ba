// The player: strokes, steering and its speeds, gravity, shooting, touches and damage, the shield, death,
// the dash state, the drawn parts, the player state block and the weapon and meal lookups.
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field_bg.h"
#include "field/trail.h"
#include "game/items.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Each test sends messages straight to the player unit, then reads the result from the unit's
// fields, the globals, the played sounds and the queued requests. Act runs one frame with
// hand-made input and collision bits, so position changes come from the unit's own velocity. Touch
// and Npc do the same for contacts, with a spawned unit handed over directly. Velocity, life and
// state carry over from one act to the next, so the tables of cases set the values they depend on
// before every act. Float results are compared exactly.
class MpcTest : public UnitsTest {
protected:
    // The base fixture runs first and the position is overwritten after it. Many expected values
    // are written as 100 plus a speed and depend on this start.
    void SetUp() override {
        UnitsTest::SetUp();
        g_bgMode = 0;
        player().x = 100;
        player().y = 100;
    }
    void TearDown() override {
        // The mode is a global and TopSpeedsOverManyFrames ends with the left stream set, so it is
        // cleared on the way out as well as in SetUp.
        g_bgMode = 0;
        UnitsTest::TearDown();
    }
    // One act of the player alone, with its collision bits as given (the map pass is not run).
    void Act(uint32_t held = 0, uint32_t trigger = 0, uint8_t hitBits = 0) {
        // The bits are replaced at every act, so a contact does not last by itself: a test that
        // keeps the player on a floor passes HIT_FLOOR each time.
        player().hitBits = hitBits;
        const FldInput in{held, trigger};
        // The message argument is an integer, so the input travels as the address of a local and
        // is valid only during this call.
        FldUnit_Send(&player(), UNIT_MSG_ACT, (intptr_t)&in, &field->ctx);
    }
    // A request matches only when both pool and row agree; each match adds 1 through the bool.
    int32_t Count(const std::vector<UnitRequest>& rs, int32_t pool, int32_t row) {
        int32_t n = 0;
        for (const UnitRequest& r : rs) {
            n += r.pool == pool && r.row == row;
        }
        return n;
    }
    // The unit is put at the player's own position. Damage is signed: the tests use a negative
    // value for a unit that heals.
    FldUnit* Npc(FldUnitAct act, int8_t damage, uint8_t value = 0) {
        FldUnit* u = Spawn(UNIT_KIND_NPC, 1, player().x, player().y);
        u->act = act;
        u->damage = damage;
        u->value = value;
        return u;
    }
    void Touch(FldUnit* other) { FldUnit_Send(&player(), UNIT_MSG_HIT, (intptr_t)other, &field->ctx); }
};

TEST_F(MpcTest, InitSetsTheUnitAndTheBlock) {
    EXPECT_EQ(player().flags, UNIT_ACTIVE);
    EXPECT_EQ(player().contactBits, UNIT_CONTACT_HITS);
    EXPECT_EQ(player().mapMask, 1);
    EXPECT_EQ(player().surface, 2);
    EXPECT_EQ(player().touchW, 6);
    EXPECT_EQ(player().hitH, 6);
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    EXPECT_EQ(g_mpcLife, 1);
    // Life starts at 1 of 8, so tests that take damage or healing set g_mpcLife first.
    EXPECT_EQ(g_mpcLifeMax, 8);
    EXPECT_EQ(player().partCount, 4);
}

TEST_F(MpcTest, StrokesAtThePressThenTwentyFramesLaterThenEveryNine) {
    std::vector<int32_t> strokes;
    for (int32_t frame = 0; frame < 60; ++frame) {
        // Clearing the sounds every frame makes a count of 1 mean a stroke in this very frame.
        ClearSounds();
        // The key is held all the time but triggered only in frame 0, so the later strokes come
        // from the hold count alone.
        Act(KEY_SWIM, frame == 0 ? KEY_SWIM : 0);
        if (PlayedCount(25) == 1) {
            strokes.push_back(frame);
        }
    }
    // The first wait is 20 frames, then 9 each: 20, 29, 38, 47, 56. The next would be 65, past the
    // 60 frames run here.
    EXPECT_EQ(strokes, (std::vector<int32_t>{0, 20, 29, 38, 47, 56}));
    Act();
    EXPECT_EQ(g_mpcStrokeHold, 0) << "letting go starts the count again";
    const std::vector<UnitRequest> rs = TakeRequests();
    EXPECT_GE(Count(rs, UNIT_KIND_SRT, 6), 6) << "a bubble with every stroke";
}

TEST_F(MpcTest, StrokesAndGravityInWaterAndAir) {
    struct Case {
        const char* what;
        uint8_t hitBits;
        float vy;
        bool stroke;
        float want;
    };
    // The sums follow the order of the steps: stroke or floor first, then gravity of 0.02 in water
    // or 0.05 in air, then the limit. A stroke takes 1.0 off a fall but 0.5 off a rise, and from
    // the floor it sets -0.8 whatever the speed was. At the water limit 1.99 + 0.02 is cut to 2.
    const Case cases[] = {
        {"sinking in water", 0, 1.0f, true, 1.0f - 1.0f + 0.02f},
        {"rising in water", 0, -1.0f, true, -1.0f - 0.5f + 0.02f},
        {"at -2 no more", 0, -2.0f, true, -2.0f + 0.02f},
        {"from the floor", HIT_FLOOR, 0.3f, true, -0.8f + 0.02f},
        {"resting on the floor", HIT_FLOOR, 1.0f, false, 0.5f + 0.02f},
        {"in air", HIT_AIR, 1.0f, true, 1.0f + 0.05f},
        {"on a floor in air", HIT_AIR | HIT_FLOOR, 1.0f, true, 0.5f + 0.05f},
        {"water limit", 0, 1.99f, false, 2.0f},
        {"air limit", HIT_AIR, 5.98f, false, 6.0f},
        {"ceiling stops a rise", HIT_CEILING, -1.0f, false, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().vy = c.vy;
        player().y = 100;
        ClearSounds();
        Act(c.stroke ? KEY_SWIM : 0, c.stroke ? KEY_SWIM : 0, c.hitBits);
        EXPECT_EQ(player().vy, c.want);
        // The position moves by the new speed, after gravity and limit, not by the speed the act
        // began with.
        EXPECT_EQ(player().y, 100 + c.want);
        EXPECT_EQ(PlayedCount(25), c.stroke ? 1 : 0) << "a stroke sounds even out of water";
    }
}

TEST_F(MpcTest, SteeringSpeedsAndFriction) {
    struct Case {
        const char* what;
        int32_t bgMode;
        uint8_t hitBits;
        float vx;
        uint32_t held;
        float want;
    };
    // The top speed is tested before accelerating and is no clamp: 1.9 may become 2.05, while at
    // 2.0 the key adds nothing and friction leaves 1.95. In the right stream the floor is ignored,
    // so the water's 0.15 applies plus a push of 0.13, giving 1.78. The wall turns 1.0 into -0.5,
    // and friction then makes it -0.45.
    const Case cases[] = {
        {"water accelerates", 0, 0, 1.9f, KEY_RIGHT, 1.9f + 0.15f},
        {"friction acts at top speed", 0, 0, 2.0f, KEY_RIGHT, 2.0f - 0.05f},
        {"water friction", 0, 0, -1.0f, 0, -1.0f + 0.05f},
        {"friction stops", 0, 0, 0.04f, 0, 0.0f},
        {"along a floor", 0, HIT_FLOOR, 0.5f, KEY_RIGHT, 0.5f + 0.1f},
        {"top 1 along a ceiling", 0, HIT_CEILING, -1.0f, KEY_LEFT, -1.0f + 0.4f},
        {"air accelerates", 0, HIT_AIR, 1.0f, KEY_RIGHT, 1.0f + 0.08f},
        {"no friction in air", 0, HIT_AIR, 1.5f, 0, 1.5f},
        {"stream ignores the floor", BG_MODE_STREAM_R, HIT_FLOOR, 1.5f, KEY_RIGHT, 1.5f + 0.15f + 0.13f},
        {"StreamL pulls left", BG_MODE_STREAM_L, 0, 0.0f, KEY_RIGHT, -1.0f},
        {"wall bounce", 0, HIT_RIGHT, 1.0f, 0, -0.5f * 1.0f + 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_bgMode = c.bgMode;
        player().vx = c.vx;
        // Gravity would otherwise build up in vy from case to case.
        player().vy = 0;
        player().x = 100;
        Act(c.held, 0, c.hitBits);
        EXPECT_EQ(player().vx, c.want);
        EXPECT_EQ(player().x, 100 + c.want);
    }
}

TEST_F(MpcTest, TopSpeedsOverManyFrames) {
    struct Case {
        int32_t bgMode;
        uint8_t hitBits;
        float top;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{0, HIT_FLOOR, 1}}) {
        g_bgMode = c.bgMode;
        player().vx = 0;
        float highest = 0;
        // Sixty acts are plenty: at 0.15 per act the water speed passes 2 after about 14, and at
        // 0.1 the floor speed passes 1 after about 10.
        for (int32_t i = 0; i < 60; ++i) {
            Act(KEY_RIGHT, 0, c.hitBits);
            highest = std::max(highest, player().vx);
        }
        EXPECT_GE(highest, c.top);
        // The last acceleration below the top may overshoot by almost one step, at most 0.15,
        // hence the margin of 0.16.
        EXPECT_LT(highest, c.top + 0.16f);
    }
    g_bgMode = BG_MODE_STREAM_L;
    for (int32_t i = 0; i < 60; ++i) {
        Act(KEY_RIGHT);
        // Even with Right held against it, the left stream keeps the speed at -1 or beyond from
        // the first act on.
        ASSERT_LE(player().vx, -1.0f);
    }
    // In the left stream the focus settles 64 pixels left of the player, not 50 ahead as in still
    // water.
    EXPECT_EQ(g_cameraFocusX, player().x - 64);
}

TEST_F(MpcTest, CameraFocusTrailAndPublishedValues) {
    // The focus starts 50 short of its goal of 150, so one act shows a single step: 100 to 103,
    // then 109 with the faster step.
    g_cameraFocusX = 100;
    player().dir = 1;
    Act();
    EXPECT_EQ(g_cameraFocusX, 103.0f) << "three towards x + 50";
    player().vx = 3;
    Act();
    EXPECT_EQ(g_cameraFocusX, 109.0f) << "six when fast";
    EXPECT_EQ(g_cameraFocusY, player().y);
    float tx = 0, ty = 0;
    EXPECT_TRUE(field->trail->Peek(&tx, &ty));
    EXPECT_EQ(field->ctx.playerX, player().x);
    EXPECT_EQ(field->ctx.playerDir, 1);
    EXPECT_EQ(g_mpcX, player().x);
    EXPECT_EQ(g_mpcY, player().y);
}

TEST_F(MpcTest, ShootingMakesAGunAtTheWeaponsShotType) {
    Act(KEY_SHOT, KEY_SHOT);
    // Without a weapon the press still plays a sound, but no request may be queued.
    EXPECT_EQ(PlayedCount(29), 1) << "no weapon";
    EXPECT_TRUE(TakeRequests().empty());

    FldUnit_Send(&player(), UNIT_MSG_EQUIP, 3, nullptr);
    player().dir = 0;
    Act(KEY_SHOT, KEY_SHOT);
    std::vector<UnitRequest> rs = TakeRequests();
    ASSERT_EQ(Count(rs, UNIT_KIND_BLLT, 2), 1);
    for (const UnitRequest& r : rs) {
        if (r.pool == UNIT_KIND_BLLT) {
            // The request carries the weapon number as its parameter and the player as owner;
            // facing left, it starts 4 pixels left of the player.
            EXPECT_EQ(r.param, 3);
            EXPECT_EQ(r.owner, &player());
            EXPECT_EQ(r.x, player().x - 4);
        }
    }
    EXPECT_TRUE(player().stateBits & UNIT_STATE_SHOOTING);
    // No trigger this time: holding the key alone must keep the shooting state, and the act
    // without it ends the state.
    Act(KEY_SHOT);
    EXPECT_TRUE(player().stateBits & UNIT_STATE_SHOOTING) << "held";
    Act();
    EXPECT_FALSE(player().stateBits & UNIT_STATE_SHOOTING);
    EXPECT_EQ(player().parts[0].state, 2);
    EXPECT_EQ(player().parts[0].frame, 3) << "the release pose";

    // Five live shots are the maximum for weapon 3, so a fresh press must queue nothing.
    player().liveShots = 5;
    Act(KEY_SHOT, KEY_SHOT);
    EXPECT_EQ(Count(TakeRequests(), UNIT_KIND_BLLT, 2), 0) << "at the weapon's maximum";
}

TEST_F(MpcTest, ACoinIsTakenWhileInvincibleAndAnEnemyDoesNothing) {
    // Invincibility blocks the enemy below but not the coin, so pickups have to be handled ahead
    // of that check.
    player().invincible = 50;
    g_mpcLife = 5;
    FldUnit* coin = Npc(NpcAct_Coin, 0, 7);
    coin->flagNo = 300;
    Touch(coin);
    EXPECT_EQ(g_money, 7);
    // Cleared flags mean the coin is gone, and flag 300 records that it was taken.
    EXPECT_EQ(coin->flags, 0);
    EXPECT_TRUE(g_gameFlags->Test(300));
    EXPECT_EQ(PlayedCount(24), 1);
    EXPECT_EQ(player().moneyPop, 7);

    FldUnit* enemy = Npc(NpcAct_Walker, 2);
    Touch(enemy);
    EXPECT_EQ(g_mpcLife, 5);
    EXPECT_EQ(player().invincible, 50);

    player().invincible = 0;
    Touch(enemy);
    EXPECT_EQ(g_mpcLife, 3);
    EXPECT_EQ(player().invincible, 120);
    EXPECT_EQ(PlayedCount(20), 1);

    g_mpcLife = 3;
    g_mpcLifeMax = 8;
    player().invincible = 31;
    FldUnit* worm = Npc(NpcAct_Worm, -1, 2);
    Touch(worm);
    // Value 2 and damage -1 are applied separately, each with its own sound: 3 + 2 + 1 = 6, and
    // sound 23 is counted twice.
    EXPECT_EQ(g_mpcLife, 3 + 2 + 1) << "the worm heals by its value and again as a healer";
    EXPECT_EQ(PlayedCount(23), 2);
    EXPECT_EQ(worm->flags, 0);

    g_mpcDashing = 1;
    // With no invincibility left, only the dash can be what keeps the enemy from hurting.
    player().invincible = 0;
    Touch(Npc(NpcAct_Walker, 2));
    EXPECT_EQ(g_mpcLife, 6) << "dashing ignores contact damage";
    Touch(Npc(NpcAct_Walker, -1));
    // 6 + 1 stays below the maximum of 8, so the life limit plays no part here.
    EXPECT_EQ(g_mpcLife, 7) << "but healers heal";
}

TEST_F(MpcTest, AnEventUnitStartsItsSectionOnceUntilThePlayerLeaves) {
    LoadScript({"Talk"});
    FldUnit* u = Npc(NpcAct_Actor, 0);
    u->flags |= UNIT_EVENT;
    std::snprintf(u->name, sizeof u->name, "Talk");
    player().invincible = 7;
    Touch(u);
    EXPECT_TRUE(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
    EXPECT_TRUE(u->stateBits & UNIT_STATE_TOUCH_LATCH);
    EXPECT_EQ(player().invincible, 6) << "odd invincibility drops by one";
    // Ending the section by hand lets the next touch show whether the latch or a still running
    // section holds it back.
    g_eveReader->End();
    Touch(u);
    EXPECT_FALSE(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) << "the latch holds";
    u->touchW = u->touchH = 6;
    // The latch is measured against the published g_mpcX, so the test moves that value and leaves
    // the player where it is. The half width 6 plus 12 still counts as near; 6 plus 13 releases
    // the latch.
    g_mpcX = u->x + 6 + 12;
    FldUnit_UpdateTouchLatch(u);
    EXPECT_TRUE(u->stateBits & UNIT_STATE_TOUCH_LATCH) << "12 pixels outside is not yet away";
    g_mpcX = u->x + 6 + 13;
    FldUnit_UpdateTouchLatch(u);
    EXPECT_FALSE(u->stateBits & UNIT_STATE_TOUCH_LATCH);
    Touch(u);
    EXPECT_TRUE(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) << "the next touch starts it again";
}

TEST_F(MpcTest, TheDamageTileHurtsEvery120Frames) {
    g_mpcLife = g_mpcLifeMax = 20;
    std::vector<int32_t> hurt;
    for (int32_t frame = 0; frame < 300; ++frame) {
        field->playerDriver->Act(nullptr);
        // The bit is set after the act and before the place message, which is where the tile does
        // its damage.
        player().hitBits = HIT_DAMAGE;
        // The message gets the player's current position in the context.
        field->ctx.x = player().x;
        field->ctx.y = player().y;
        const int16_t before = g_mpcLife;
        FldUnit_Send(&player(), UNIT_MSG_PLACE, 0, &field->ctx);
        if (g_mpcLife != before) {
            hurt.push_back(frame);
            EXPECT_EQ(before - g_mpcLife, 3);
        }
    }
    // Three hits of 3 take life from 20 to 11, so the player survives the run and the spacing
    // shows the 120 frames of invincibility alone.
    EXPECT_EQ(hurt, (std::vector<int32_t>{0, 120, 240}));
}

TEST_F(MpcTest, TheShieldTakesAHit) {
    std::filesystem::create_directories(folder->Resource("text_EN"));
    // The item table is copied into the test's own folder before the ItemMaster is made.
    std::filesystem::copy_file(std::string(BRINNOCK_SAMPLE_RESOURCE) + "/text_EN/item.master",
                               folder->Resource("text_EN/item.master"));
    g_itemMaster = new ItemMaster;
    g_itemPlayer = new ItemPlayer(g_itemMaster);
    // Two shields are added so that the test can tell one being used up from all of them being
    // lost.
    ASSERT_TRUE(g_itemPlayer->AddItem(15));
    ASSERT_TRUE(g_itemPlayer->AddItem(15));
    g_mpcLife = 5;
    // Owning the item is not the whole condition: this toggle is on before the hit, and the hit
    // clears it.
    g_toggleFlags[1] = 1;
    player().invincible = 1;
    player().vx = 3;
    Mpc_Damage(&player(), 2, &field->ctx);
    EXPECT_EQ(g_mpcLife, 5);
    EXPECT_EQ(g_toggleFlags[1], 0);
    EXPECT_EQ(player().invincible, 121) << "120 plus the old low bit";
    EXPECT_EQ(player().vx, 0.5f);
    EXPECT_EQ(PlayedCount(20), 1);
    const std::vector<UnitRequest> rs = TakeRequests();
    EXPECT_EQ(Count(rs, UNIT_KIND_SRT, 2), 1);
    EXPECT_EQ(Count(rs, UNIT_KIND_SRT, 9), 1);
    EXPECT_TRUE(g_itemPlayer->HasItem(15)) << "one shield leaves the inventory";
    g_itemPlayer->RemoveItem(15);
    EXPECT_FALSE(g_itemPlayer->HasItem(15));
    // The player still has 121 frames of invincibility here and loses 2 life all the same, so
    // Mpc_Damage does not check it; callers such as the touch handling must.
    Mpc_Damage(&player(), 2, &field->ctx);
    EXPECT_EQ(g_mpcLife, 3) << "without the shield the hit counts";
    // The player's inventory was built on the item master, so it goes first. Both globals are set
    // to null so that later tests find no dangling pointer.
    delete g_itemPlayer;
    g_itemPlayer = nullptr;
    delete g_itemMaster;
    g_itemMaster = nullptr;
}

TEST_F(MpcTest, LifeThreeHitByFiveDiesAndTheDeadSectionStarts) {
    LoadScript({"Dead"});
    g_mpcLife = 3;
    player().stateBits = UNIT_STATE_SHOOTING;
    Mpc_Damage(&player(), 5, &field->ctx);
    // Damage of 5 against life 3 stops at 0 and does not go negative.
    EXPECT_EQ(g_mpcLife, 0);
    EXPECT_EQ(g_mpcState, MPC_DEAD);
    EXPECT_EQ(PlayedCount(34), 1);
    EXPECT_EQ(PlayedCount(20), 0);
    EXPECT_FALSE(player().contactBits & UNIT_CONTACT_HITS);
    EXPECT_EQ(player().stateBits, 0x02);
    EXPECT_EQ(Mpc_IsDeadEventStarted(), 0);
    // The damage call only marks the player dead; the Dead section is started by the next act.
    Act();
    EXPECT_EQ(Mpc_IsDeadEventStarted(), 1);
    EXPECT_TRUE(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
    // Together with the act above these 58 make 59 still acts. The 60th starts the rise.
    for (int32_t i = 1; i < 59; ++i) {
        Act();
    }
    EXPECT_EQ(player().vy, 0.0f) << "59 still frames";
    EXPECT_EQ(player().parts[0].frame, 4);
    Act();
    EXPECT_EQ(player().vy, -0.01f);
    EXPECT_EQ(player().parts[0].frame, 5);
    const float y = player().y;
    for (int32_t i = 0; i < 200; ++i) {
        Act();
    }
    // The rise gains 0.01 per act, so it reaches its limit of -0.25 after about 25 of the 200
    // acts.
    EXPECT_EQ(player().vy, -0.25f);
    // By now 260 acts have run since death, so the counter stops at 240 and does not keep growing.
    EXPECT_EQ(player().count2, 240);
    EXPECT_LT(player().y, y);
}

TEST_F(MpcTest, TheDashStateEnds) {
    struct Case {
        const char* what;
        float vx, vy;
        uint8_t hitBits;
        uint32_t trigger;
        int32_t frames; // acts until it ends
    };
    const Case cases[] = {
        {"a Swim press", 2, 0, 0, KEY_SWIM, 1},
        {"falling", 2, 0.52f, 0, 0, 1},
        {"two frames at rest on the floor", 0, -0.3f, HIT_FLOOR, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_mpcState = MPC_DASH;
        // The rest counter must start at 0, or the case that needs two frames on the floor could
        // end after one.
        player().count1 = 0;
        int32_t frames = 0;
        // The limit of 10 ends the loop with a failure, not a hang, if the dash never stops.
        while (g_mpcState == MPC_DASH && frames < 10) {
            // Friction and gravity change the speed in every act, so it is set again each time to
            // keep the condition of the case.
            player().vx = c.vx;
            player().vy = c.vy;
            Act(0, c.trigger, c.hitBits);
            ++frames;
            // The dashing flag still reads 1 in the act that ends the dash, so contact damage
            // stays off until the next one.
            EXPECT_EQ(g_mpcDashing, 1);
        }
        EXPECT_EQ(g_mpcState, MPC_NORMAL);
        EXPECT_EQ(frames, c.frames);
    }
    g_mpcState = MPC_DASH;
    player().vx = 3;
    player().vy = 0;
    player().count2 = 0;
    Act(KEY_LEFT);
    // The speed of 3 lies above the swimming top of 2 and is not cut; only friction of 0.05 acts.
    EXPECT_EQ(player().vx, 3.0f - 0.05f) << "no steering, friction only";
    EXPECT_EQ(player().parts[2].frame, 0);
    Act(KEY_LEFT);
    EXPECT_EQ(player().parts[0].frame, 6);
    EXPECT_EQ(player().parts[3].frame, 3);
}

TEST_F(MpcTest, PartsAreDrawnAtTheirCellsAndMirrored) {
    player().x = 50;
    player().y = 60;
    player().dir = 0;
    player().parts[2].frame = 2;
    // Drawing positions are worked out from place, direction and frames alone, with no act
    // between. Facing left, part 0 sits 1 right of x and part 2 sits 5 below y; frame 2 of 24
    // pixel cells starts at 48.
    FldUnit_Send(&player(), UNIT_MSG_DRAWPOS, 0, nullptr);
    EXPECT_EQ(player().parts[0].x, 51.0f);
    EXPECT_EQ(player().parts[0].src.bottom, 24.0f);
    EXPECT_EQ(player().parts[2].y, 65.0f);
    EXPECT_EQ(player().parts[2].src.top, 8.0f);
    EXPECT_EQ(player().parts[2].src.left, 48.0f);
    player().dir = 1;
    player().parts[3].frame = 4;
    FldUnit_Send(&player(), UNIT_MSG_DRAWPOS, 0, nullptr);
    EXPECT_EQ(player().parts[3].x, 39.0f);
    EXPECT_EQ(player().parts[3].src.left, 128.0f) << "the mirrored cell 24 pixels right";
    EXPECT_EQ(player().parts[1].src.right, player().parts[1].src.left) << "frame 0 is empty";
}

TEST_F(MpcTest, MessagesOfTheFieldAndTheEvents) {
    field->ctx.x = 30;
    field->ctx.y = 40;
    EXPECT_TRUE(FldUnit_Send(&player(), UNIT_MSG_WARP, 0, &field->ctx));
    EXPECT_EQ(g_cameraFocusX, 30.0f);
    EXPECT_EQ(g_mpcY, 40.0f);
    player().liveShots = 2;
    player().invincible = 9;
    EXPECT_TRUE(FldUnit_Send(&player(), UNIT_MSG_RESET, 0, nullptr));
    EXPECT_EQ(player().liveShots, 0);
    EXPECT_EQ(player().invincible, 0);
    // The cast keeps the sign when the amount is widened to the message argument, and the money
    // may go below zero.
    EXPECT_TRUE(FldUnit_Send(&player(), UNIT_MSG_MONEY, (int16_t)-5, &field->ctx));
    EXPECT_EQ(g_money, -5);
    // Mpc_Act is called directly to see its own answer: false for these two messages.
    EXPECT_FALSE(Mpc_Act(&player(), UNIT_MSG_MODE, 1, nullptr));
    EXPECT_FALSE(Mpc_Act(&player(), UNIT_MSG_VANISH, 0, nullptr));
}

TEST_F(MpcTest, AWeaponOutsideTheTableEquipsNone) {
    // The large values catch a check made after narrowing: 256 + 3 cut to a byte would be the
    // valid weapon 3, and 1 << 40 cut to 32 bits would be 0.
    for (intptr_t weapon :
         {intptr_t{-1}, intptr_t{11}, intptr_t{255}, intptr_t{256 + 3}, (intptr_t)1 << 40}) {
        SCOPED_TRACE(weapon);
        // Both fields start nonzero so that the reset can be seen.
        player().value = 4;
        player().liveShots = 2;
        FldUnit_Send(&player(), UNIT_MSG_EQUIP, weapon, nullptr);
        EXPECT_EQ(player().value, 0);
        EXPECT_EQ(player().liveShots, 0);
        Act(KEY_SHOT, KEY_SHOT);
        EXPECT_TRUE(TakeRequests().empty());
    }
    // 10 is the last weapon accepted, next to the refused 11.
    FldUnit_Send(&player(), UNIT_MSG_EQUIP, 10, nullptr);
    EXPECT_EQ(player().value, 10);
    field->partner.flags = UNIT_ACTIVE;
    field->Equip(12, -3);
    EXPECT_EQ(player().value, 0);
    EXPECT_EQ(partner().value, 0);
    EXPECT_FALSE(g_gameFlags->Test(4));
    EXPECT_FALSE(g_gameFlags->Test(5));
}

TEST_F(MpcTest, TheMealLookupIsBounded) {
    // Only levels 0 to 3 have a threshold here; other levels, negative ones included, must give 0
    // without reading outside the table.
    const std::pair<int32_t, int16_t> cases[] = {{0, 4},  {1, 6},  {2, 8},   {3, 12}, {4, 0},
                                                 {19, 0}, {20, 0}, {255, 0}, {-1, 0}, {1 << 20, 0}};
    for (const auto& [level, want] : cases) {
        EXPECT_EQ(Mpc_MealThreshold(level), want) << level;
    }
    // One step below the limit: the first meal reaches 255, and the second must neither wrap to 0
    // nor go on.
    g_mealLevel = 254;
    g_mealNext = 0;
    g_meal = 1;
    field->AddMeal(1);
    EXPECT_EQ(g_mealLevel, 255);
    field->AddMeal(1);
    EXPECT_EQ(g_mealLevel, 255) << "the level stops at 255";
    EXPECT_EQ(g_mealNext, 0);
}

TEST_F(MpcTest, ResetStatsGivesTheNewGameValues) {
    g_money = 9;
    g_jewels = 2;
    g_mealLevel = 3;
    g_meal = 7;
    g_partner = 1;
    g_mpcDeadEventStarted = 1;
    g_mpcLife = 5;
    Mpc_ResetStats();
    EXPECT_EQ(g_money, 0);
    EXPECT_EQ(g_jewels, 0);
    EXPECT_EQ(g_mealLevel, 0);
    EXPECT_EQ(g_meal, 1);
    // This equals Mpc_MealThreshold(0), so the counter and its goal agree for level 0; the meal
    // count itself starts at 1, not 0.
    EXPECT_EQ(g_mealNext, 4);
    EXPECT_EQ(g_partner, 0);
    EXPECT_EQ(g_mpcDeadEventStarted, 0);
    EXPECT_EQ(g_mpcLife, 5) << "life is not touched";
}

} // namespace
