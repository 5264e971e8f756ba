// The partner: waiting for the trail, following it inside the band, its steering without friction, its
// fire box and its facing while firing.
#include "app/main_window.h"
#include "engine/touch_pad.h"
#include "field/trail.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/partner.h"
#include "units/unit_msg.h"

namespace {

// Drives the partner by unit messages alone, while the tests set its fields, the trail and the
// player's position directly between frames.
class PartnerTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        // The position has to be in the context before the warp is sent, because the partner is
        // placed from it.
        field->ctx.x = 100;
        field->ctx.y = 100;
        FldUnit_Send(&partner(), UNIT_MSG_INIT, 0, nullptr);
        FldUnit_Send(&partner(), UNIT_MSG_WARP, 0, &field->ctx);
    }
    // The input travels as the address of a local, so it is valid just while the message is being
    // handled. By default nothing is held or triggered.
    void Act(uint32_t held = 0, uint32_t trigger = 0) {
        const FldInput in{held, trigger};
        FldUnit_Send(&partner(), UNIT_MSG_ACT, (intptr_t)&in, &field->ctx);
    }
    // Counts the shots requested since the last call. Requests do not pile up between calls: the
    // box test below expects 1 for one case and 0 for the next.
    int32_t Guns() {
        int32_t n = 0;
        for (const UnitRequest& r : TakeRequests()) {
            n += r.pool == UNIT_KIND_BLLT && r.row == 2;
        }
        return n;
    }
};

TEST_F(PartnerTest, WaitsForTheTrailThenFollows) {
    EXPECT_EQ(partner().flags, UNIT_ACTIVE);
    EXPECT_EQ(partner().sheetX, 320);
    EXPECT_EQ(partner().cellW, 24);
    // A rectangle that no cell has, so that the values below must come from this frame's drawing.
    partner().parts[0].src = FRect{1, 2, 3, 4};
    Act();
    EXPECT_EQ(partner().mode, 0);
    EXPECT_EQ(partner().x, 100.0f) << "stands still";
    EXPECT_EQ(partner().parts[0].src.left, 320.0f);
    EXPECT_EQ(partner().parts[0].src.bottom, 16.0f) << "cell (0, 0)";

    field->trail->Record(100, 100);
    field->trail->Record(130, 100);
    Act();
    EXPECT_EQ(partner().mode, 1);
    EXPECT_EQ(partner().homeX, 130.0f) << "at the first point it steps on to the next";
    // One frame's push to the right from rest; dir 1 is right and 0 is left.
    EXPECT_EQ(partner().vx, 0.04f);
    EXPECT_EQ(partner().dir, 1);
}

TEST_F(PartnerTest, SteersWithoutFrictionAndClamps) {
    struct Case {
        float x, vx, want;
        int32_t dir;
    };
    // At 9 from home the partner steers, at 5 it keeps its speed and facing. Moving towards home
    // it gains 0.04, moving away it is turned back by 0.4. In the last case -1.98 - 0.04 = -2.02
    // is held at -2.
    const Case cases[] = {
        {109, 1.0f, 1.0f - 0.4f, 0}, {109, -1.0f, -1.0f - 0.04f, 0}, {91, -1.0f, -1.0f + 0.4f, 1},
        {105, 1.5f, 1.5f, -1},       {109, -1.98f, -2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        partner().mode = 1;
        partner().homeX = 100;
        partner().homeY = 100;
        partner().x = c.x;
        partner().y = 100;
        partner().vx = c.vx;
        partner().vy = 0;
        // Steering writes 0 or 1, so a 7 that survives shows that the facing was left alone; the
        // table writes this as -1.
        partner().dir = 7;
        Act();
        EXPECT_EQ(partner().vx, c.want);
        // The new speed counts in the same frame: 109 + 0.6 = 109.6 in the first case.
        EXPECT_EQ(partner().x, c.x + c.want);
        EXPECT_EQ(partner().dir, c.dir == -1 ? 7 : c.dir);
    }
}

TEST_F(PartnerTest, FiresOnlyWithThePlayerInsideItsBox) {
    FldUnit_Send(&partner(), UNIT_MSG_EQUIP, 1, nullptr);
    partner().mode = 1;
    // dy is the player's y minus the partner's. The box is not symmetric: -130 is outside while
    // 130 is inside.
    struct Case {
        float dy;
        int32_t guns;
    };
    for (const Case& c : {Case{-130, 0}, Case{130, 1}, Case{-120, 1}, Case{161, 0}}) {
        SCOPED_TRACE(c.dy);
        partner().x = partner().homeX = 100;
        partner().y = partner().homeY = 100;
        partner().vx = partner().vy = 0;
        // Without this, shots counted in an earlier case could use up the weapon's limit and hide
        // the result of the box.
        partner().liveShots = 0;
        g_mpcX = 100;
        g_mpcY = 100 + c.dy;
        Act(KEY_SHOT, KEY_SHOT);
        EXPECT_EQ(Guns(), c.guns);
    }
    partner().liveShots = 2;
    Act(KEY_SHOT, KEY_SHOT);
    EXPECT_EQ(Guns(), 0) << "weapon 1 allows two live shots";
    FldUnit_Send(&partner(), UNIT_MSG_EQUIP, 0, nullptr);
    Act(KEY_SHOT, KEY_SHOT);
    EXPECT_EQ(Guns(), 0) << "weapon 0 never fires";
}

TEST_F(PartnerTest, FacesAsThePlayerWhileFiring) {
    FldUnit_Send(&partner(), UNIT_MSG_EQUIP, 2, nullptr);
    partner().mode = 1;
    partner().x = 100;
    partner().y = partner().homeY = 100;
    // Home lies far to the right, so steering alone would give dir 1 and a 0 must come from the
    // player's facing.
    partner().homeX = 200;
    g_mpcX = 110;
    g_mpcY = 100;
    field->ctx.playerDir = 0;
    Act(KEY_SHOT, KEY_SHOT);
    EXPECT_TRUE(partner().stateBits & UNIT_STATE_SHOOTING);
    Act(KEY_SHOT);
    EXPECT_EQ(partner().dir, 0) << "swimming right, facing left with the player";
    // The first frame without the button ends the shooting state; the facing is checked after one
    // more.
    Act();
    EXPECT_FALSE(partner().stateBits & UNIT_STATE_SHOOTING);
    Act();
    EXPECT_EQ(partner().dir, 1);
}

TEST_F(PartnerTest, WarpResetEquipAndVanish) {
    partner().mode = 1;
    // Gives the trail a point to lose; without it the Peek below would fail in any case.
    field->trail->Record(5, 5);
    FldUnit_Send(&partner(), UNIT_MSG_WARP, 0, &field->ctx);
    float x = 0, y = 0;
    EXPECT_FALSE(field->trail->Peek(&x, &y)) << "the old path is forgotten";
    EXPECT_EQ(partner().mode, 0);
    FldUnit_Send(&partner(), UNIT_MSG_EQUIP, 99, nullptr);
    EXPECT_EQ(partner().value, 0);
    partner().stateBits = UNIT_STATE_SHOOTING;
    FldUnit_Send(&partner(), UNIT_MSG_VANISH, 0, nullptr);
    EXPECT_EQ(partner().flags & UNIT_ACTIVE, 0);
    EXPECT_EQ(partner().stateBits, 0);
}

} // namespace
