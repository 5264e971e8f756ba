// The shots: every weapon tapped and charged through the real player and gun (rows, parameters, spacing,
// live shots), the charge, the dash levels, and the stone, laser, poison, bomb, missile, blast and dash
// cases; reservations given back for shots never made and dashes ended through their ending.
#include "engine/camera.h"
#include "engine/touch_pad.h"
#include "field/req_unit.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <map>

namespace {

// Two ways of driving shots share this fixture. Fire equips a weapon and sends key presses through
// whole frames, so the gun makes the shots, and Shots and Effects then read what the made list
// recorded. Shot, ActShot and Place skip the gun and the frame loop: they spawn one unit and send
// it single messages, which lets a test check the state after an exact number of acts. Shots made
// that way come without the gun's reservation, so tests that look at liveShots set it by hand
// first.
class ShotTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        MakeField(16, 24, 32);
        field->playerDriver->InitPlayer();
        field->partnerDriver->InitPartner();
        // An inactive partner leaves the player as the one unit that fires, so the recorded shots
        // come from a single gun.
        field->partner.flags = 0;
        // Uniform rows make the expected numbers below hold for each shot: a cell is 8 high, a
        // contact costs 1 life, and a shot stands three contacts unless a test changes its row.
        // Sizes or speeds that differ from these come from the shot's own code.
        for (FldUnitTableRow& row : g_blltTable) {
            row.surface = 3;
            row.cellW = row.cellH = 8;
            row.touchW = row.touchH = row.hitW = row.hitH = 3;
            row.life = 3;
            row.value = 1;
        }
        player().x = 200;
        player().y = 120;
        player().dir = 1;
        g_mpcLife = g_mpcLifeMax = 8;
    }

    // Fires the weapon: Shot pressed in frame 0 and held while the gun counts `count` frames, then
    // released; frames run until `frames` have passed.
    void Fire(int32_t weapon, int32_t count, int32_t frames = 200) {
        // Equipping comes before the record is cleared, so nothing it causes counts as part of the
        // shot. With frameNo back at 0, recorded frames are counted from the press.
        FldUnit_Send(&player(), UNIT_MSG_EQUIP, weapon, nullptr);
        made.clear();
        frameNo = 0;
        Frame(KEY_SHOT, KEY_SHOT);
        for (int32_t i = 0; i < count; ++i) {
            Frame(KEY_SHOT);
        }
        // The key comes up in the first of these frames. With frames at 0 the key is still down on
        // return, and the caller's next Frame() is the release.
        for (int32_t i = 0; i < frames; ++i) {
            Frame();
        }
    }
    // The shots of rows other than the gun that were made, by row: their parameters in the order they were
    // pushed (the drain makes a frame's requests last pushed first).
    std::map<int32_t, std::vector<int32_t>> Shots(std::vector<int32_t>* frames = nullptr) const {
        std::vector<const Made*> pushed;
        // Works on one run of equal frame numbers at a time and turns each run round. Entries A
        // and B of frame 0 followed by C of frame 4 come out as B, A, C.
        for (size_t i = 0; i < made.size();) {
            size_t j = i;
            while (j < made.size() && made[j].frame == made[i].frame) {
                ++j;
            }
            // k stays one above the index it reads, so the unsigned counter can stop at i even
            // when i is 0.
            for (size_t k = j; k > i; --k) {
                pushed.push_back(&made[k - 1]);
            }
            i = j;
        }
        std::map<int32_t, std::vector<int32_t>> out;
        for (const Made* m : pushed) {
            // Row 2 is the gun itself. Requests that were recorded but produced no unit are left
            // out as well, so the result holds real shots.
            if (m->request.pool == UNIT_KIND_BLLT && m->request.row != 2 && m->made) {
                out[m->request.row].push_back(m->request.param);
                // Frames are appended in push order across the rows, not grouped by row, so
                // neighbouring entries give the spacing between consecutive shots.
                if (frames) {
                    frames->push_back(m->frame);
                }
            }
        }
        return out;
    }
    // Counts requests, whether or not a unit came of them, unlike Shots.
    int32_t Effects(int32_t row) const {
        int32_t n = 0;
        for (const Made& m : made) {
            n += m.request.pool == UNIT_KIND_SRT && m.request.row == row;
        }
        return n;
    }
    // Without an owner the shot has no count to give back and nobody to carry.
    FldUnit* Shot(int32_t row, float x, float y, int32_t dir, int32_t param, FldUnit* owner = nullptr) {
        return Spawn(UNIT_KIND_BLLT, row, x, y, dir, param, owner);
    }
    // The hit bits stand for what the last placement found. They are overwritten on each call, so
    // a bit set by something else before the call is lost.
    void ActShot(FldUnit* shot, uint8_t hitBits = 0) {
        shot->hitBits = hitBits;
        const FldInput in{0, 0};
        FldUnit_Send(shot, UNIT_MSG_ACT, (intptr_t)&in, &field->ctx);
    }
    // The context carries the position the map check settled on, and the shot decides whether to
    // take it: row 0 moves to it along a floor, while a dash without a wall stays where it is.
    void Place(FldUnit* shot, uint8_t hitBits, float x, float y) {
        shot->hitBits = hitBits;
        field->ctx.x = x;
        field->ctx.y = y;
        FldUnit_Send(shot, UNIT_MSG_PLACE, 0, &field->ctx);
    }
};

using Params = std::vector<int32_t>;

TEST_F(ShotTest, EveryWeaponTappedAndCharged) {
    struct Case {
        int32_t weapon;
        int32_t hold;
        std::map<int32_t, Params> shots;
        int32_t spacing; // frames between the first two shots; -1 when they come in one frame
    };
    // A hold of 45 is past the 40 acts a charge takes. The long lists include what shots make in
    // turn: charged weapon 9 makes one row 12, which bursts into four of row 10, and each of those
    // into four of row 11, two with parameter 1 and two with 2, giving eight of each.
    const Case cases[] = {
        {1, 0, {{0, {0}}}, 0},
        {1, 45, {{0, {0, 1, 2}}}, 4},
        {2, 0, {{1, {0}}}, 0},
        {2, 45, {{1, {0, 1, 2, 3}}}, 4},
        {3, 0, {{3, {1, 2, 1, 2}}}, -1},
        {3, 45, {{3, {1, 2, 1, 2, 1, 2, 1, 2}}}, -1},
        {4, 0, {{4, {0, 1, 2}}}, -1},
        {4, 45, {{4, {0, 1, 2, 3, 4, 0, 1, 2}}}, -1},
        {5, 0, {{3, {0, 0}}}, 2},
        {5, 45, {{3, {3, 3, 3, 3}}}, 2},
        {6, 0, {{4, {3, 4}}}, -1},
        {6, 45, {{4, {3, 4, 0, 3, 4}}}, -1},
        {7, 0, {{6, {0}}}, 0},
        {7, 45, {{7, {0}}}, 0},
        {8, 0, {{8, {0}}}, 0},
        {8, 45, {{8, {3, 3, 3}}}, 3},
        {9, 0, {{10, {0}}, {11, {1, 1, 2, 2}}}, 0},
        {9, 45, {{12, {0}}, {10, {1, 2, 3, 4}}, {11, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}}}, 0},
        {10, 0, {{13, {0}}}, 0},
        {10, 45, {{14, {0}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " held " << c.hold);
        // A dash or effect left from the case before would otherwise leak into this one, as would
        // the dash state and the player's speed.
        FldUnitDriver_DeactivateAll(field->shotDrivers.data(), field->shotCount);
        FldUnitDriver_DeactivateAll(field->effectDrivers.data(), field->effectCount);
        g_mpcState = MPC_NORMAL;
        player().x = 200;
        player().y = 120;
        player().vx = player().vy = 0;
        std::vector<int32_t> frames;
        Fire(c.weapon, c.hold, 0);
        // Sixteen frames are enough for the gun's own shots, yet too few for a poison (26 acts) or
        // a bomb (36 acts) to burst. Single shots therefore leave one entry in frames, and their
        // spacing of 0 is not compared.
        for (int32_t i = 0; i < 16; ++i) {
            Frame();
        }
        ASSERT_FALSE(Shots(&frames).empty());
        if (c.spacing >= 0 && frames.size() > 1) {
            EXPECT_EQ(frames[1] - frames[0], c.spacing);
        } else if (c.spacing == -1) {
            EXPECT_EQ(frames[1] - frames[0], 0) << "a volley";
        }
        // Long enough for the whole chain of weapon 9 to run out, so the live count can be
        // expected back at 0.
        for (int32_t i = 0; i < 400; ++i) {
            Frame();
        }
        EXPECT_TRUE(Active(UNIT_KIND_BLLT, 2).empty()) << "the gun is gone";
        EXPECT_EQ(player().liveShots, 0) << "every shot gave its count back";
        std::map<int32_t, Params> all = Shots(), want = c.shots;
        // The bursts of rows 10 and 11 are compared as sets of parameters, since their order
        // within a burst is not part of the rule.
        for (auto* m : {&all, &want}) {
            for (int32_t row : {10, 11}) {
                if (m->count(row)) {
                    std::sort((*m)[row].begin(), (*m)[row].end());
                }
            }
        }
        EXPECT_EQ(all, want) << "with what the shots make in turn";
    }
}

TEST_F(ShotTest, LiveShotsRiseByTheReservation) {
    FldUnit_Send(&player(), UNIT_MSG_EQUIP, 3, nullptr);
    Frame(KEY_SHOT, KEY_SHOT);
    for (int32_t i = 0; i < 45; ++i) {
        Frame(KEY_SHOT);
    }
    EXPECT_EQ(player().liveShots, 0) << "the gun is not counted";
    Frame();
    // The whole charged release is reserved at once, although the eight lasers come in separate
    // pushes.
    EXPECT_EQ(player().liveShots, 8) << "eight lasers reserved at the release";
    EXPECT_EQ(PlayedCount(38), 1);

    FldUnit_Send(&player(), UNIT_MSG_EQUIP, 1, nullptr);
    Frame(KEY_SHOT, KEY_SHOT);
    for (int32_t i = 0; i < 45; ++i) {
        Frame(KEY_SHOT);
    }
    Frame();
    // The eight lasers must have given their counts back during the hold, or this would read 9.
    EXPECT_EQ(player().liveShots, 1);
    // Weapon 1 spaces its charged shots four frames apart and reserves them one by one, so the
    // count rises with the second shot.
    for (int32_t i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_EQ(player().liveShots, 2) << "one a shot";
}

TEST_F(ShotTest, TheGunChargesInItsFortiethActAndSoundsInItsFortyFirst) {
    FldUnit_Send(&player(), UNIT_MSG_EQUIP, 1, nullptr);
    // The press frame makes the gun, and the loop below numbers its acts from the frame after.
    Frame(KEY_SHOT, KEY_SHOT);
    FldUnit* gun = Active(UNIT_KIND_BLLT, 2).at(0);
    EXPECT_EQ(PlayedCount(10), 1) << "the charge sound as it is made";
    for (int32_t act = 1; act <= 45; ++act) {
        // Cleared before each frame, so the count below belongs to one act and a repeated sound
        // would show.
        ClearSounds();
        Frame(KEY_SHOT);
        EXPECT_EQ(gun->value, act >= 40 ? 1 : 0) << act;
        // Four cell rows of 8 make 32, so tops 0 to 31 divide to 0 and tops 32 to 63 to 1. The
        // cast comes first, which makes it an integer division.
        EXPECT_EQ((int32_t)gun->parts[0].src.top / 32, act >= 40 ? 1 : 0) << "cell row 4 when charged";
        EXPECT_EQ(PlayedCount(11), act == 41 ? 1 : 0) << act;
    }
    EXPECT_EQ(gun->x, player().x + 5);
    EXPECT_EQ(gun->y, player().y + 2);
}

TEST_F(ShotTest, DashLevelsByTheFramesHeld) {
    // The level is the hold divided by ten, rounded down. The pairs sit on both sides of each
    // step, and 39 is the longest hold that still gives row 13 and not the charged row 14.
    const std::pair<int32_t, int32_t> cases[] = {{5, 0},  {10, 1}, {19, 1}, {20, 2},
                                                 {25, 2}, {30, 3}, {39, 3}};
    for (const auto& [hold, level] : cases) {
        SCOPED_TRACE(hold);
        g_mpcState = MPC_NORMAL;
        FldUnitDriver_DeactivateAll(field->shotDrivers.data(), field->shotCount);
        Fire(10, hold, 0);
        // This is the release frame. The dash exists after it but its count2 is still the full
        // length: 10, 15, 20 or 25.
        Frame();
        const std::vector<FldUnit*> dashes = Active(UNIT_KIND_BLLT, 13);
        ASSERT_EQ(dashes.size(), 1u);
        EXPECT_EQ(dashes[0]->param, level);
        EXPECT_EQ(dashes[0]->count2, 10 + 5 * level);
        EXPECT_EQ(g_mpcState, MPC_DASH);
    }
}

TEST_F(ShotTest, WeaponTenHeldTwentyFiveFramesDashesTwentyFrames) {
    player().dir = 1;
    // A hold of 25 gives level 2, hence 10 + 5 * 2 = 20 acts. The single frame after the hold is
    // the release.
    Fire(10, 25, 1);
    EXPECT_EQ(PlayedCount(12), 1);
    FldUnit* dash = Active(UNIT_KIND_BLLT, 13).at(0);
    EXPECT_EQ(dash->param, 2);
    EXPECT_EQ(dash->vx, 3.141f);
    EXPECT_EQ(g_mpcState, MPC_DASH);
    int32_t acts = 0;
    // The cap of 50 keeps a dash that fails to end from hanging the test; the count below then
    // fails instead.
    while ((dash->flags & UNIT_ACTIVE) && acts < 50) {
        const float x = dash->x;
        Frame();
        ++acts;
        // The act that ends the dash is left out, since the step and the carrying are promised for
        // a dash still under way.
        if (dash->flags & UNIT_ACTIVE) {
            EXPECT_EQ(dash->x, x + 3.141f);
            EXPECT_EQ(player().x, dash->x) << "the player is carried";
        }
    }
    EXPECT_EQ(acts, 20);
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    EXPECT_EQ(player().vx, 2.0f);
    EXPECT_EQ(player().liveShots, 0);
}

TEST_F(ShotTest, TheChargedDashSoundsAndScattersAndEndsOnAWall) {
    Fire(10, 45, 1);
    EXPECT_EQ(PlayedCount(13), 1);
    EXPECT_EQ(Effects(9), 5);
    FldUnit* dash = Active(UNIT_KIND_BLLT, 14).at(0);
    EXPECT_EQ(dash->contactBits, 0) << "it hurts without wearing out";
    EXPECT_EQ(g_mpcState, MPC_DASH);
    ClearSounds();
    // The wall is on the side the dash faces. Sending the placement by hand leaves the resulting
    // requests in the stack for TakeRequests, because no frame runs to drain them.
    Place(dash, HIT_RIGHT, dash->x, dash->y);
    EXPECT_EQ(dash->flags, 0);
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    // The player is thrown back against the direction of the dash and slightly upwards.
    EXPECT_EQ(player().vx, -1.5f);
    EXPECT_EQ(player().vy, -0.5f);
    EXPECT_EQ(g_camera->GetShake(), 10);
    EXPECT_EQ(PlayedCount(31), 1);
    bool blast = false;
    for (const UnitRequest& r : TakeRequests()) {
        // The blast has no owner, so it takes no part in the player's live count, which must be
        // back at 0 from the dash alone.
        blast |= r.pool == UNIT_KIND_BLLT && r.row == 5 && r.param == 0 && !r.owner;
    }
    EXPECT_TRUE(blast);
    EXPECT_EQ(player().liveShots, 0);
}

TEST_F(ShotTest, SimpleShotsOnFloorsWallsAndTime) {
    FldUnit* skim = Shot(0, 50, 50, 1, 0);
    Place(skim, HIT_FLOOR, 50, 48);
    EXPECT_TRUE(skim->flags & UNIT_ACTIVE) << "row 0 skims along a floor";
    EXPECT_EQ(skim->y, 48.0f);
    // The wall lies ahead for direction 1, and it ends the shot where the floor did not.
    Place(skim, HIT_RIGHT, 47, 48);
    EXPECT_EQ(skim->flags, 0);
    EXPECT_EQ(PlayedCount(21), 1);

    FldUnit* spread = Shot(4, 50, 50, 0, 1);
    // Direction 0 faces left, so vx is negative, and parameter 1 picks the upward slant.
    EXPECT_EQ(spread->vx, -3.5f);
    EXPECT_EQ(spread->vy, -1.3f);
    Place(spread, HIT_FLOOR, 50, 48);
    EXPECT_EQ(spread->flags, 0) << "row 4 ends on the first floor";

    FldUnit* timed = Shot(11, 50, 50, 1, 2);
    EXPECT_EQ(timed->vy, 1.5f);
    // Thirty acts each move the shot by 3.5, from 50 to 155. The thirty-first ends it.
    for (int32_t i = 0; i < 30; ++i) {
        ActShot(timed);
    }
    EXPECT_TRUE(timed->flags & UNIT_ACTIVE);
    EXPECT_EQ(timed->x, 50 + 30 * 3.5f);
    // Empties the stack, so the one request found below must come from the final act.
    TakeRequests();
    ActShot(timed);
    EXPECT_EQ(timed->flags, 0);
    const std::vector<UnitRequest> rs = TakeRequests();
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].row, 1) << "a pop at the end";
}

TEST_F(ShotTest, AStoneReversesOffAWallAndBreaksOnTheSecondFloor) {
    // A stone ends itself when it is too far from the player's position, so that position is put
    // on top of it first. The last part moves it 400 away to show that end.
    g_mpcX = 50;
    g_mpcY = 50;
    FldUnit* stone = Shot(1, 50, 50, 1, 0);
    ActShot(stone);
    EXPECT_EQ(stone->mode, 1) << "no owner holding it";
    EXPECT_EQ(stone->contactBits, UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER);
    // One act takes 0.005 off the starting speed of 2.
    EXPECT_EQ(stone->vx, 2.0f - 0.005f);
    const float vx = stone->vx;
    // The bounce turns the speed round and keeps three tenths of it: 1.995 becomes about -0.5985.
    Place(stone, HIT_RIGHT, stone->x - 1, stone->y);
    EXPECT_EQ(stone->vx, -0.3f * vx);
    EXPECT_EQ(stone->mode, 2);
    EXPECT_EQ(PlayedCount(21), 1);
    // Mode 2 lasts while the hit bits still show a wall. One act without them moves the stone to
    // mode 3, and from then on a floor breaks it; in mode 2 the same floor just bounces it up with
    // vy -1.
    ActShot(stone, HIT_RIGHT);
    EXPECT_EQ(stone->mode, 2) << "still at the wall";
    Place(stone, HIT_FLOOR, stone->x, stone->y);
    EXPECT_TRUE(stone->flags & UNIT_ACTIVE) << "not yet free of walls";
    EXPECT_EQ(stone->vy, -1.0f);
    ActShot(stone);
    EXPECT_EQ(stone->mode, 3);
    Place(stone, HIT_FLOOR, stone->x, stone->y);
    EXPECT_EQ(stone->flags, 0);

    FldUnit* far = Shot(1, 50, 50, 1, 0);
    g_mpcX = 50 + 400;
    ActShot(far);
    EXPECT_EQ(far->flags, 0) << "out of the player's reach";
}

TEST_F(ShotTest, LasersStepThroughTheirCells) {
    FldUnit* laser = Shot(3, 50, 50, 1, 1);
    EXPECT_EQ(laser->vx, 6.0f);
    // Cell rows by act. With cells 8 high the expected tops are 8, 8, 16, 0 and 0.
    const float rows[] = {1, 1, 2, 0, 0};
    for (float row : rows) {
        ActShot(laser);
        EXPECT_EQ(laser->parts[0].src.top, row * 8);
    }
    EXPECT_EQ(laser->vx, 8.0f);
    EXPECT_EQ(laser->vy, 0.0f);
    FldUnit* bent = Shot(8, 50, 50, 0, 2);
    EXPECT_EQ(bent->vy, 4.0f);
    ActShot(bent);
    ActShot(bent);
    ActShot(bent);
    // The bent laser trades its slant for speed by its third act: vy falls from 4 to 0 and vx
    // becomes -6 * 4 / 3 = -8.
    EXPECT_EQ(bent->vx, -6.0f * 4 / 3);
    EXPECT_EQ(bent->vy, 0.0f);
    Place(bent, HIT_CEILING, 40, 40);
    EXPECT_EQ(bent->flags, 0);
}

TEST_F(ShotTest, APoisonWithoutNpcBurstsIntoFourShots) {
    FldUnit* npc = Spawn(UNIT_KIND_NPC, 1, 100, 100);
    // The NPC stands 4 away from the poison, so its life of 0 is the reason it is passed over as a
    // target.
    npc->life = 0;
    FldUnit* poison = Shot(10, 96, 100, 0, 0, &player());
    // Stands in for the reservation the gun would have made, so that giving it back can be seen.
    player().liveShots = 1;
    EXPECT_EQ(poison->vx, -4.0f);
    // The poison outlives 25 acts and bursts in the twenty-sixth.
    for (int32_t i = 0; i < 25; ++i) {
        ActShot(poison);
    }
    EXPECT_TRUE(poison->flags & UNIT_ACTIVE) << "an NPC of life 0 does not stop it";
    TakeRequests();
    ActShot(poison);
    EXPECT_EQ(poison->flags, 0);
    EXPECT_EQ(player().liveShots, 0);
    std::vector<std::pair<int32_t, int32_t>> burst;
    for (const UnitRequest& r : TakeRequests()) {
        if (r.pool == UNIT_KIND_BLLT) {
            EXPECT_EQ(r.row, 11);
            // The burst shots have no owner: the poison gives back its own single count and they
            // add none.
            EXPECT_EQ(r.owner, nullptr);
            burst.push_back({r.dir, r.param});
        }
    }
    std::sort(burst.begin(), burst.end());
    EXPECT_EQ(burst, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}, {1, 1}, {1, 2}}));
}

TEST_F(ShotTest, APoisonOnAnNpcAtTheOriginTicksFourTimes) {
    // Coordinates of 0 are a real place. Code that took 0 to mean no target found would fail here,
    // as it would in the bomb test below.
    FldUnit* npc = Spawn(UNIT_KIND_NPC, 1, 0, 0);
    npc->life = 5;
    FldUnit* poison = Shot(10, 5, -3, 0, 2);
    std::vector<int32_t> ticks;
    for (int32_t act = 0; act < 200 && (poison->flags & UNIT_ACTIVE); ++act) {
        ActShot(poison);
        EXPECT_EQ(poison->x, 0.0f) << "sits on the NPC at x 0";
        // Damage is on for one act at a time, 29 acts apart, beginning with the first: 0, 29, 58,
        // 87.
        if (poison->damage && (poison->flags & UNIT_ACTIVE)) {
            ticks.push_back(act);
        }
    }
    EXPECT_EQ(ticks, (std::vector<int32_t>{0, 29, 58, 87}));
    EXPECT_EQ(poison->flags, 0);
    EXPECT_TRUE(poison->drawBits & UNIT_DRAW_HIDDEN);
}

TEST_F(ShotTest, ABombAtAnNpcAtTheOriginBurstsIntoFourPoisons) {
    FldUnit* npc = Spawn(UNIT_KIND_NPC, 1, 0, 0);
    npc->life = 5;
    FldUnit* bomb = Shot(12, 4, 4, 1, 0);
    EXPECT_EQ(bomb->vx, 3.7f);
    // The NPC is near enough for the very first act to burst the bomb.
    ActShot(bomb);
    EXPECT_EQ(bomb->flags, 0);
    std::vector<int32_t> params;
    for (const UnitRequest& r : TakeRequests()) {
        if (r.pool == UNIT_KIND_BLLT) {
            EXPECT_EQ(r.row, 10);
            params.push_back(r.param);
        }
    }
    std::sort(params.begin(), params.end());
    EXPECT_EQ(params, (Params{1, 2, 3, 4}));
    // The same NPC is still alive but far off, so this bomb runs out its time: 35 acts pass and
    // the thirty-sixth ends it.
    FldUnit* free = Shot(12, 200, 4, 1, 0);
    for (int32_t i = 0; i < 35; ++i) {
        ActShot(free);
    }
    EXPECT_TRUE(free->flags & UNIT_ACTIVE);
    ActShot(free);
    EXPECT_EQ(free->flags, 0) << "after 35 frames";
}

TEST_F(ShotTest, AMissileWornOutOnAnEnemyExplodesOnItsNextAct) {
    FldUnit* missile = Shot(6, 50, 50, 1, 0, &player());
    player().liveShots = 1;
    ActShot(missile);
    EXPECT_EQ(missile->vx, 0.1f);
    TakeRequests();
    // The wall bit alone sets it off. The hit reaction gives a worn-out missile the same bit, so a
    // wall and an enemy lead to one explosion.
    ActShot(missile, HIT_RIGHT);
    EXPECT_EQ(missile->flags, 0);
    EXPECT_EQ(PlayedCount(14), 1);
    EXPECT_EQ(player().liveShots, 0);
    bool blast = false, flash = false;
    for (const UnitRequest& r : TakeRequests()) {
        blast |= r.pool == UNIT_KIND_BLLT && r.row == 5 && r.param == 1 && !r.owner;
        flash |= r.pool == UNIT_KIND_SRT && r.row == 17 && r.param == 2;
    }
    EXPECT_TRUE(blast);
    EXPECT_TRUE(flash);
}

TEST_F(ShotTest, ABlastHurtsOnItsFirstActAndLastsFifteen) {
    FldUnit* blast = Shot(5, 50, 50, 0, 2);
    // Sizes come from the blast's parameter and replace the 3 that SetUp wrote into the row.
    EXPECT_EQ(blast->touchW, 32);
    EXPECT_EQ(blast->hitH, 32);
    int32_t acts = 0;
    while ((blast->flags & UNIT_ACTIVE) && acts < 40) {
        ActShot(blast);
        // Damage is on after the first act and off again after the second, which limits the blast
        // to one frame of contact.
        EXPECT_EQ(blast->damage, acts == 0 ? 1 : 0);
        ++acts;
    }
    EXPECT_EQ(acts, 15);
    FldUnit* cloud = Shot(9, 50, 50, 0, 0);
    for (int32_t i = 0; i < 8; ++i) {
        ActShot(cloud);
    }
    int32_t bursts = 0;
    for (const UnitRequest& r : TakeRequests()) {
        bursts += r.pool == UNIT_KIND_SRT && r.row == 2;
        // Each request must lie within 16 of the cloud's x: 34 is allowed, 66 is not.
        EXPECT_GE(r.x, 34.0f);
        EXPECT_LT(r.x, 66.0f);
    }
    EXPECT_EQ(bursts, 2);
}

TEST_F(ShotTest, AReservationIsGivenBackForEveryShotNeverMade) {
    FldUnit_Send(&player(), UNIT_MSG_EQUIP, 3, nullptr);
    Frame(KEY_SHOT, KEY_SHOT);
    FldUnit* gun = Active(UNIT_KIND_BLLT, 2).at(0);
    // A full stack refuses the gun's next pushes, which is how a reserved shot comes to be not
    // made.
    while (field->requests->GetCount() < field->requests->GetCapacity()) {
        field->requests->Push(UNIT_KIND_SRT, 0, 0, 0);
    }
    player().stateBits = 0;
    player().hitBits = 0;
    const FldInput none{0, 0};
    FldUnit_Send(gun, UNIT_MSG_ACT, (intptr_t)&none, &field->ctx);
    // A tap of weapon 3 reserves four lasers in two volleys of two. The refused volley gives back
    // its two, leaving the two still to come.
    EXPECT_EQ(player().liveShots, 4 - 2) << "the first volley was refused by the full stack";
    field->requests->Clear();
    FldUnit_Send(gun, UNIT_MSG_ACT, (intptr_t)&none, &field->ctx);
    FldUnit_Send(gun, UNIT_MSG_ACT, (intptr_t)&none, &field->ctx);
    EXPECT_EQ(gun->flags, 0);
    EXPECT_EQ(player().liveShots, 2) << "the second volley is pushed";
    field->requests->Clear();
    // The pushed volley was just thrown away with the stack, so no laser will give those two
    // counts back. They are reset by hand for the loop below.
    player().liveShots = 0;

    for (int32_t weapon : {1, 7, 9, 10}) {
        SCOPED_TRACE(weapon);
        g_mpcState = MPC_NORMAL;
        // The gun is spawned directly, with the weapon number as its parameter and the player as
        // the owner whose count is checked.
        FldUnit* g = Shot(2, 50, 50, 0, weapon, &player());
        while (field->requests->GetCount() < field->requests->GetCapacity()) {
            field->requests->Push(UNIT_KIND_SRT, 0, 0, 0);
        }
        FldUnit_Send(g, UNIT_MSG_ACT, (intptr_t)&none, &field->ctx);
        EXPECT_EQ(player().liveShots, 0);
        field->requests->Clear();
        // Ends this gun without sending it a message, so the next weapon starts clean.
        g->flags = 0;
    }
}

TEST_F(ShotTest, EquipEndsACarriedOwnersDashThroughTheEnding) {
    FldUnit* pod = Spawn(UNIT_KIND_NPC, 1, 80, 80);
    pod->sheetX = 100;
    pod->cellW = 16;
    FldUnit* dash = Shot(13, 80, 80, 1, 0, pod);
    // Facing right shifts the sheet by one cell, 100 + 16. The ending has to take the shift back,
    // or the owner would keep the wrong cells and a second dash would shift it further, to 132.
    EXPECT_EQ(pod->sheetX, 116) << "carried facing right, the owner shows its right-facing cells";
    EXPECT_TRUE(pod->drawBits & UNIT_DRAW_NO_MIRROR);
    pod->liveShots = 1;
    field->Equip(1, 0);
    EXPECT_EQ(dash->flags, 0);
    EXPECT_EQ(pod->sheetX, 100);
    EXPECT_FALSE(pod->drawBits & UNIT_DRAW_NO_MIRROR);

    FldUnit* charged = Shot(14, 80, 80, 1, 0, pod);
    // The vanish message must lead to the same ending, so the owner's cells come back this way
    // too.
    FldUnit_Send(charged, UNIT_MSG_VANISH, 0, nullptr);
    EXPECT_EQ(charged->flags, 0);
    EXPECT_EQ(pod->sheetX, 100);
}

TEST_F(ShotTest, ADashEndsOnAWallWithAShake) {
    g_mpcState = MPC_NORMAL;
    FldUnit* dash = Shot(13, 80, 80, 0, 3, &player());
    EXPECT_EQ(g_mpcState, MPC_DASH);
    EXPECT_EQ(dash->count2, 25);
    EXPECT_EQ(dash->vx, -3.141f);
    Place(dash, 0, 70, 80);
    EXPECT_TRUE(dash->flags & UNIT_ACTIVE) << "no wall, nothing";
    // With no wall bit the offered position of 70 is ignored and the dash keeps its own.
    EXPECT_EQ(dash->x, 80.0f);
    Place(dash, HIT_LEFT, 70, 80);
    EXPECT_EQ(dash->flags, 0);
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    // Half the shake of the charged dash, which gives 10.
    EXPECT_EQ(g_camera->GetShake(), 5);
    EXPECT_EQ(PlayedCount(31), 1);
}

// An NPC that takes shots through the common hit reaction and runs its own death.
bool HurtByShots(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    // Returning true marks the message as handled; other messages are reported as not taken.
    if (message == UNIT_MSG_HIT) {
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, false);
        return true;
    }
    return false;
}

TEST_F(ShotTest, ABlastHurtsEachTouchingUnitOnceInTheFrameAfterItsFirstAct) {
    LoadOpenMap(40, 30);
    FldUnit* npcs[2];
    // The NPCs stand at 200 and 204, both well inside the blast around 202.
    for (int32_t i = 0; i < 2; ++i) {
        npcs[i] = Spawn(UNIT_KIND_NPC, 1, 200.0f + 4 * i, 200);
        npcs[i]->act = HurtByShots;
        npcs[i]->contactBits = UNIT_CONTACT_HITS;
        npcs[i]->touchW = npcs[i]->touchH = 6;
        npcs[i]->life = 10;
        npcs[i]->lockLevel = 2;
    }
    g_blltTable[5].life = 20; // it wears out a little on every contact
    FldUnit* blast = Shot(5, 202, 200, 0, 1);
    EXPECT_EQ(blast->damage, 0) << "nothing before its first act";
    std::vector<int16_t> lives;
    for (int32_t frame = 0; frame < 20; ++frame) {
        field->UpdateWith(FldInput{0, 0}, 0, false);
        lives.push_back(npcs[0]->life);
        EXPECT_EQ(npcs[1]->life, npcs[0]->life);
    }
    EXPECT_EQ(lives[0], 10) << "the first frame: NPCs meet the blast before it acts";
    // The blast's first act, late in frame 0, turns its damage on. The NPCs meet it in frame 1
    // before its second act turns it off, so they lose 1 in that frame and nothing later.
    EXPECT_EQ(lives[1], 10 - 1);
    EXPECT_EQ(lives.back(), 10 - 1) << "once";
    EXPECT_EQ(blast->flags, 0);
}

TEST_F(ShotTest, AMissileWornOutOnAnEnemyExplodesThroughTheHitReaction) {
    LoadOpenMap(40, 30);
    FldUnit* npc = Spawn(UNIT_KIND_NPC, 1, 200, 200);
    npc->act = HurtByShots;
    npc->life = 10;
    // Set before the spawn, so the missile starts with 2 and one contact leaves it at 1. That is
    // where it sees a wall instead of being removed.
    g_blltTable[6].life = 2;
    FldUnit* missile = Shot(6, 200, 200, 1, 0, &player());
    player().liveShots = 1;
    FldUnit_OnHit(npc, missile, &field->ctx, false);
    EXPECT_EQ(npc->life, 9);
    EXPECT_EQ(missile->life, 1);
    EXPECT_TRUE(missile->hitBits & HIT_RIGHT) << "it sees a wall ahead";
    TakeRequests();
    ClearSounds();
    // Sent directly and not through ActShot, which would overwrite the hit bits that the reaction
    // has just set.
    FldUnit_Send(missile, UNIT_MSG_ACT, 0, &field->ctx);
    EXPECT_EQ(missile->flags, 0);
    EXPECT_EQ(PlayedCount(14), 1);
    EXPECT_EQ(player().liveShots, 0);
}

TEST_F(ShotTest, ADashWornOutOnAnEnemyEndsThePlayersDash) {
    g_mpcState = MPC_NORMAL;
    FldUnit* npc = Spawn(UNIT_KIND_NPC, 1, 200, 200);
    npc->act = HurtByShots;
    npc->life = 10;
    FldUnit* dash = Shot(13, 200, 200, 1, 0, &player());
    player().liveShots = 1;
    ASSERT_EQ(g_mpcState, MPC_DASH);
    FldUnit_OnHit(npc, dash, &field->ctx, false);
    // The first contact already frees the player, while the shot itself stays until its three
    // contacts are used up.
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    EXPECT_TRUE(dash->flags & UNIT_ACTIVE) << "three contacts";
    FldUnit_OnHit(npc, dash, &field->ctx, false);
    FldUnit_OnHit(npc, dash, &field->ctx, false);
    EXPECT_EQ(dash->flags, 0);
    EXPECT_EQ(player().liveShots, 0);
    FldUnit* charged = Shot(14, 200, 200, 1, 0, &player());
    ASSERT_EQ(g_mpcState, MPC_DASH);
    // Read afresh, because the three contacts above may have lowered it.
    const int16_t life = npc->life;
    FldUnit_OnHit(npc, charged, &field->ctx, false);
    EXPECT_EQ(npc->life, life - 1) << "the charged dash hurts";
    EXPECT_EQ(g_mpcState, MPC_DASH) << "without wearing out";
    EXPECT_TRUE(charged->flags & UNIT_ACTIVE);
}

} // namespace
