/*
 * Runs a companion that follows points taken from a Trail and fires when the player presses the
 * shot key. homeX and homeY hold the current point; mode 0 means none has been taken yet, and mode
 * 1 means it is following. Each act message picks the point, steers, moves and then handles
 * shooting. A warp message resets the trail and the mode together, so following starts afresh from
 * the new position.
 */
#include "units/partner.h"

#include "app/main_window.h"
#include "engine/touch_pad.h"
#include "field/req_unit.h"
#include "field/trail.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

namespace {

constexpr int32_t BLLT_GUN = 2;
constexpr float BAND = 8;

// 0.4 while moving away from the target, 0.04 towards it; nothing within the band.
float Steer(float at, float target, float v) {
    // Braking is ten times stronger than speeding up, which limits overshoot. At 100 with target
    // 120, a speed of -1 becomes -0.6 but 1 becomes 1.04.
    if (at < target - BAND) {
        return v < 0 ? v + 0.4f : v + 0.04f;
    }
    if (at > target + BAND) {
        return v > 0 ? v - 0.4f : v - 0.04f;
    }
    return v;
}

float Clamp2(float v) {
    return v < -2 ? -2 : (v > 2 ? 2 : v);
}

void Act(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx) {
    Trail* trail = ctx ? ctx->trail : nullptr;
    // Without a trail nothing below runs, including shooting; past this check ctx is known to be
    // non-null.
    if (!trail) {
        return;
    }
    if (unit->mode == 0) {
        if (!trail->Peek(&unit->homeX, &unit->homeY)) {
            FldUnit_SetFrame(unit, 0, 0);
            return;
        }
        unit->mode = 1;
    } else if (unit->mode != 1) {
        return;
    }
    // The next point is taken only when both axes are within the band.
    if (unit->x >= unit->homeX - BAND && unit->x <= unit->homeX + BAND && unit->y >= unit->homeY - BAND &&
        unit->y <= unit->homeY + BAND) {
        trail->Next(&unit->homeX, &unit->homeY);
    }
    if (unit->x < unit->homeX - BAND) {
        unit->dir = 1;
    } else if (unit->x > unit->homeX + BAND) {
        unit->dir = 0;
    }
    unit->vx = Clamp2(Steer(unit->x, unit->homeX, unit->vx));
    unit->vy = Clamp2(Steer(unit->y, unit->homeY, unit->vy));
    unit->x += unit->vx;
    unit->y += unit->vy;
    // The bit was set by an earlier call, so shooting overrides the facing chosen from the trail.
    if (unit->stateBits & UNIT_STATE_SHOOTING) {
        unit->dir = ctx->playerDir;
    }
    if (input) {
        const float half = (float)(g_screenWidths[2] / 2);
        // A new press fires, while merely holding the key keeps the shooting bit, and with it the
        // player's facing, until release.
        if (FldUnit_PlayerInBox(unit, half, 120, half, half) && (input->trigger & KEY_SHOT)) {
            const WeaponRow& weapon = g_weaponTable[Mpc_WeaponOf(unit->value)];
            // The order matters: the shot limit and the null check come before the push, and the
            // bit is set only if the push succeeds.
            if (unit->liveShots < weapon.maxShots && ctx->requests &&
                ctx->requests->PushFull(UNIT_KIND_BLLT, BLLT_GUN, unit->dir == 0 ? unit->x - 4 : unit->x + 4,
                                        unit->y, 0, weapon.shotType, unit)) {
                unit->stateBits |= UNIT_STATE_SHOOTING;
            }
        } else if (!(input->held & KEY_SHOT)) {
            unit->stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
        }
    }
    FldUnit_Animate(unit, 2, 0, 0, 3, 10);
}

} // namespace

bool Partner_Act(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->flags = UNIT_ACTIVE;
        unit->mapMask = 1;
        unit->sheetX = 320;
        unit->sheetY = 0;
        unit->cellW = 24;
        unit->cellH = 16;
        unit->touchW = unit->touchH = unit->hitW = unit->hitH = 6;
        unit->liveShots = 0;
        unit->serial = 0;
        unit->surface = 2;
        unit->life = 1;
        unit->lifeMax = 8;
        return true;
    case UNIT_MSG_ACT:
        Act(unit, (const FldInput*)arg, ctx);
        return true;
    case UNIT_MSG_WARP:
        if (ctx) {
            unit->x = ctx->x;
            unit->y = ctx->y;
            if (ctx->trail) {
                ctx->trail->Reset();
            }
        }
        // Makes the next act call peek at the trail again instead of steering to the old point.
        unit->mode = 0;
        return true;
    case UNIT_MSG_RESET:
        unit->liveShots = 0;
        unit->lifePop = 0;
        unit->lifePopAge = 0;
        unit->moneyPop = 0;
        unit->moneyPopAge = 0;
        unit->invincible = 0;
        return true;
    case UNIT_MSG_EQUIP:
        unit->value = (uint8_t)Mpc_WeaponOf(arg);
        // The live count restarts with the new weapon, so shots of the old one don't use up its
        // limit.
        unit->liveShots = 0;
        return true;
    case UNIT_MSG_VANISH:
        unit->flags &= (uint8_t)~UNIT_ACTIVE;
        unit->stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
        return true;
    default:
        return false;
    }
}
