// Swimming enemies: the dasher, floater, jetter, ambusher, homing turret, bobber, vertical dasher and the
// two chasers. They swim without gravity and most drift around a home point while idle.
#include "engine/rand.h"
#include "field/req_unit.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr int32_t SE_HIT_KISS = 22, SE_SHOT = 35, SE_SHRIMP = 48, SE_APPEAR = 51, SE_DISAPPEAR = 52,
                  SE_Z = 53;
constexpr int32_t NPC_SPREAD_SHOT = 47, NPC_HOMING_SHOT = 48;
constexpr int32_t SRT_PUFF = 0;

// A nonzero lifePopAge serves as the hurt flag, so a reaction built on it can hold over several
// calls, until that age returns to zero.
bool Hurt(const FldUnit* unit) {
    return unit->lifePopAge != 0;
}

// In dir, 1 is right and 0 is left; an equal x counts as left.
void FacePlayer(FldUnit* unit) {
    unit->dir = g_mpcX > unit->x ? 1 : 0;
}

// Contact alone isn't enough: a unit at rest, or one moving away from a wall whose hit bit is
// still set, doesn't count as blocked.
bool BlockedAhead(const FldUnit* unit) {
    return (unit->vx > 0 && (unit->hitBits & HIT_RIGHT)) || (unit->vx < 0 && (unit->hitBits & HIT_LEFT));
}

// The requests of the services, or null.
ReqUnit* Requests(FldUnitCtx* ctx) {
    return ctx ? ctx->requests : nullptr;
}

// A speed component that moves into a blocked side is multiplied by `factor`; true when any was.
bool TurnAtWalls(FldUnit* unit, float factor) {
    bool turned = false;
    // The sign test keeps a unit that is already leaving the wall from being flipped back into it
    // while the hit bit is still set. With factor -0.5, a vx of 0.8 against the right side becomes
    // -0.4.
    if (((unit->hitBits & HIT_LEFT) && unit->vx < 0) || ((unit->hitBits & HIT_RIGHT) && unit->vx > 0)) {
        unit->vx *= factor;
        turned = true;
    }
    if (((unit->hitBits & HIT_CEILING) && unit->vy < 0) || ((unit->hitBits & HIT_FLOOR) && unit->vy > 0)) {
        unit->vy *= factor;
        turned = true;
    }
    return turned;
}

// A speed moved by `step` toward `target` from `at`; unchanged on the exact coordinate.
float Toward(float speed, float at, float target, float step) {
    // There is no damping, so a unit steered this way overshoots its target and swings back.
    return at < target ? speed + step : at > target ? speed - step : speed;
}

// Waits in mode 0, charges sideways in mode 10 and slides back from the wall in mode 20. The first
// two modes are tested by separate ifs, so the charge starts in the same call that ends the wait.
void DasherAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == 0) {
        if (!FldUnit_IsOffView(unit, 32, 32)) {
            Npc_Bob(unit, unit->homeY, 0.01f, 1.0f);
        }
        // The box extents run left, up, right, down, so it looks only the way it faces: 192 to the
        // left or 224 to the right. count2 latches the sighting, because the charge may still have
        // to wait for the right height.
        if ((unit->dir == 0 && FldUnit_PlayerInBox(unit, 192, 16, 0, 16)) ||
            (unit->dir == 1 && FldUnit_PlayerInBox(unit, 0, 16, 224, 16))) {
            unit->count2 = 1;
        }
        // Even when hurt or alerted, it keeps bobbing until it is within 1 of homeY. The snap to
        // homeY below is therefore small, and each charge runs at the same height.
        if ((!Hurt(unit) && unit->count2 == 0) || std::fabs(unit->y - unit->homeY) > 1.0f) {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 20);
            return;
        }
        unit->y = unit->homeY;
        unit->mode = 10;
        unit->count2 = 0;
        unit->damage = 3;
        unit->vx = unit->vy = 0;
        FacePlayer(unit);
    }
    if (unit->mode == 10) {
        ++unit->count2;
        // From rest the speed grows by 0.1 a call, so it takes about 20 calls to reach the limit
        // of 2.
        unit->vx = std::clamp(unit->vx + (unit->dir ? 0.1f : -0.1f), -2.0f, 2.0f);
        if (BlockedAhead(unit)) {
            FldUnit_PlaySound(SE_Z);
            // Rebounds at half speed: 2 becomes -1. Mode 20 then takes 8% off per call, which
            // brings a speed of 1 below 0.01 on the 56th call.
            unit->vx *= -0.5f;
            unit->mode = 20;
            unit->damage = 1;
        } else {
            if (unit->count2 % 4 == 0) {
                FldUnit_SpawnSpark(unit, ctx);
            }
            unit->x += unit->vx;
            FldUnit_Animate(unit, ANIM_LOOP, 0, 2, 2, 2);
        }
    } else if (unit->mode == 20) {
        unit->vx *= 0.92f;
        unit->x += unit->vx;
        if (std::fabs(unit->vx) >= 0.01f) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            unit->vx = 0;
            unit->mode = 0;
            unit->count2 = 0;
            // The charge zeroed vy, so the bob is restarted with the same push that DasherInit
            // gives. Flipping dir turns the unit away from the wall it struck.
            unit->vy = -0.25f;
            unit->dir = unit->dir ? 0 : 1;
        }
    }
}

// In mode 0 dir is a vertical direction, 1 for down and 0 for up, and touching the ceiling or
// floor reverses the drift. Being hurt starts the fall of mode 10. Mode 11 matches neither branch,
// so a landed unit stays where it is.
void FloaterAct(FldUnit* unit) {
    if (unit->mode == 0) {
        if (unit->hitBits & HIT_CEILING) {
            unit->dir = 1;
        }
        if (unit->hitBits & HIT_FLOOR) {
            unit->dir = 0;
        }
        unit->vy = unit->dir == 1 ? 0.13f : -0.13f;
        unit->y += unit->vy;
        if (!Hurt(unit)) {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 60);
        } else {
            unit->mode = 10;
            unit->dir = 0;
            // Only the hits bit is dropped for the fall; the other contact bits keep their values.
            unit->contactBits &= (uint8_t)~UNIT_CONTACT_HITS;
        }
    } else if (unit->mode == 10) {
        unit->vy = std::min(unit->vy + 0.06f, 1.0f);
        unit->vx *= 0.96f;
        Npc_Move(unit);
        if (unit->hitBits & HIT_FLOOR) {
            unit->mode = 11;
            unit->damage = 0;
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 2, 3, 3);
        }
    }
}

// Modes 0 to 2 are the idle cycle, 10 launches the unit towards or away from the player's bearing,
// and 11 and 12 time the swim. Every mode goes on to the shared wall and movement steps at the
// end.
void JetterAct(FldUnit* unit, FldUnitCtx* ctx) {
    switch (unit->mode) {
    case 0:
        // For a non-negative draw the wait is 60 to 119 counts, which keeps several of these units
        // from acting in step.
        unit->count2 = (int16_t)(Rand_Next() % 60 + 60);
        unit->mode = 1;
        unit->damage = 1;
        break;
    case 1:
        --unit->count2;
        if (unit->count2 >= 1) {
            // The player is looked for only during this countdown; the short animation of mode 2
            // must finish and a new wait be drawn before the next look.
            if (!FldUnit_IsOffView(unit, 32, 16) && FldUnit_PlayerInBox(unit, 120, 100, 120, 100)) {
                unit->mode = 10;
            }
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            unit->count2 = 0;
            unit->mode = 2;
        }
        break;
    case 2:
        ++unit->count2;
        if (unit->count2 > 19) {
            unit->mode = 0;
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 4);
        }
        break;
    case 10:
        FldUnit_PlaySound(SE_SHRIMP);
        Npc_Effect(ctx, SRT_PUFF, unit->x, unit->y);
        Npc_Head(unit, Npc_AngleToPlayer(unit), -2.0f);
        unit->count2 = 0;
        unit->mode = 11;
        break;
    case 11:
        ++unit->count2;
        FldUnit_Animate(unit, ANIM_LOOP, 0, 2, 3, 2);
        // The swim lasts 120 calls here and 20 more in mode 12, with no drag in either, so walls
        // are what change its course.
        if (unit->count2 >= 120) {
            unit->count2 = 0;
            unit->mode = 12;
        }
        break;
    case 12:
        ++unit->count2;
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 4);
        if (unit->count2 >= 20) {
            unit->count2 = 0;
            unit->mode = 0;
        }
        break;
    default:
        break;
    }
    // Drag applies to the idle modes only. A component of 2 falls to 0.1 or less after 36 calls
    // and is then set to zero, so the unit comes to a full stop.
    if (unit->mode < 10) {
        unit->vx *= 0.92f;
        unit->vy *= 0.92f;
        if (std::fabs(unit->vx) <= 0.1f) {
            unit->vx = 0;
        }
        if (std::fabs(unit->vy) <= 0.1f) {
            unit->vy = 0;
        }
    }
    // The turn comes before the move, so this call already travels away from the wall. Factor -1
    // keeps the full speed.
    if (TurnAtWalls(unit, -1.0f)) {
        FldUnit_PlaySound(SE_HIT_KISS);
    }
    Npc_Move(unit);
}

// Hides in its surface, then emerges near the player and shoots. param 0 means floor, anything
// else ceiling, and inward mirrors every vertical step. The offsets must cancel: 28 in, 16 back,
// 16 in again, then 7 steps of 4 out, which returns it to its starting height.
void AmbusherAct(FldUnit* unit, FldUnitCtx* ctx) {
    const bool floor = unit->param == 0;
    const int32_t col = floor ? 0 : 2;
    const float up = floor ? 64.0f : 12.0f, down = floor ? 12.0f : 64.0f;
    const float inward = floor ? 1.0f : -1.0f; // toward its surface
    switch (unit->mode) {
    case 0:
        // The count stops at 120, so a long wait can't overflow it. Neither a hit nor a nearby
        // player has an effect before then.
        if (unit->count2 < 120) {
            ++unit->count2;
        }
        FldUnit_SetFrame(unit, col, 0);
        if (unit->count2 >= 120 && (unit->lifePop != 0 || FldUnit_PlayerInBox(unit, 112, up, 112, down))) {
            FldUnit_PlaySound(SE_DISAPPEAR);
            unit->mode = 1;
            unit->count2 = 0;
        }
        break;
    case 1:
        ++unit->count2;
        unit->y += 2.0f * inward;
        FldUnit_SetFrame(unit, col, 0);
        if (unit->count2 >= 14) {
            unit->mode = 2;
            unit->count2 = 0;
            unit->contactBits &= (uint8_t)~UNIT_CONTACT_HITS;
            // While hidden it is drawn with other cells, 16 back out from the sunken position;
            // mode 2 undoes this shift before it emerges.
            unit->y -= 16.0f * inward;
        }
        break;
    case 2:
        ++unit->count2;
        // It emerges when the player comes within 32 to either side, or after 120 calls at the
        // latest.
        if (unit->count2 < 120 && !FldUnit_PlayerInBox(unit, 32, up, 32, down)) {
            unit->dir = 0;
            FldUnit_SetFrame(unit, 4, unit->count2 / 4 % 3);
        } else {
            unit->y += 16.0f * inward;
            unit->mode = 3;
            unit->count2 = 0;
            FldUnit_PlaySound(SE_APPEAR);
            unit->contactBits |= UNIT_CONTACT_HITS;
            FacePlayer(unit);
        }
        break;
    case 3:
        ++unit->count2;
        if (unit->count2 <= 7) {
            unit->y -= 4.0f * inward;
        }
        FldUnit_SetFrame(unit, col, 1);
        if (unit->count2 >= 14) {
            unit->mode = 4;
            unit->count2 = 0;
        }
        break;
    default:
        break;
    }
    // Kept outside the switch so that the call which ends mode 3 also runs the first step here.
    // Shots are requested at counts 1, 11 and 21, three per volley.
    if (unit->mode == 4) {
        ++unit->count2;
        if (unit->count2 % 10 == 1) {
            FldUnit_PlaySound(SE_SHOT);
            if (ReqUnit* r = Requests(ctx)) {
                r->Push(UNIT_KIND_NPC, NPC_SPREAD_SHOT, unit->x + (unit->dir ? 8.0f : -8.0f), unit->y);
            }
        }
        FldUnit_SetFrame(unit, col, 2);
        if (unit->count2 >= 30) {
            unit->mode = 0;
            unit->count2 = 0;
            FldUnit_SetFrame(unit, col, 0);
        }
    }
}

// Accelerates by 0.02 towards homeY and then moves. At exactly homeY both tests hold and cancel
// out, so the speed carries the unit through.
void TurretSpring(FldUnit* unit) {
    if (unit->homeY >= unit->y) {
        unit->vy += 0.02f;
    }
    if (unit->y >= unit->homeY) {
        unit->vy -= 0.02f;
    }
    unit->y += unit->vy;
}

void TurretAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode != 0) {
        return;
    }
    // The reload count starts at 60 and runs down even after the hurt state ends, so being hurt
    // without a break gives one shot per 60 calls.
    if (Hurt(unit) && unit->count2 == 0) {
        unit->count2 = 60;
        float a = Npc_AngleToPlayer(unit) + std::numbers::pi_v<float>;
        if (a > TWO_PI) {
            a -= TWO_PI;
        }
        if (ReqUnit* r = Requests(ctx)) {
            // The shot appears 12 away on the side opposite the player's bearing. Its angle is
            // passed in 256ths of a turn: half a turn gives 128, and the mask folds a full 256 to
            // 0.
            r->PushFull(UNIT_KIND_NPC, NPC_HOMING_SHOT, unit->x + std::cos(a) * 12.0f,
                        unit->y + std::sin(a) * 12.0f, 0, (int32_t)(256.0f * a / TWO_PI) & 0xFF, nullptr);
        }
    }
    if (unit->count2 != 0) {
        --unit->count2;
    }
    // While invincible the unit hangs still with its own frame; vy is kept, so the bob resumes
    // where it stopped.
    if (unit->invincible == 0) {
        const bool below = unit->y > unit->homeY;
        TurretSpring(unit);
        FldUnit_SetFrame(unit, 0, below ? 1 : 0);
    } else {
        FldUnit_SetFrame(unit, 0, 2);
    }
}

// Dashes to the player's height, pauses, goes on to the far surface and then reverses by flipping
// param. homeY has two uses: the centre of the bob in mode 0 and the dash's target height in mode
// 2.
void VerticalDasherAct(FldUnit* unit, FldUnitCtx*) {
    const bool rising = unit->param == 0;
    const int32_t col = rising ? 0 : 2;
    const float step = rising ? -2.0f : 2.0f;
    const bool blocked = (unit->hitBits & (HIT_CEILING | HIT_FLOOR)) != 0;
    switch (unit->mode) {
    case 0:
        unit->dir = unit->x > g_mpcX ? 0 : 1;
        Npc_Bob(unit, unit->homeY, 0.02f, 0.3f);
        if (unit->count2 < 120) {
            ++unit->count2;
        }
        if (unit->count2 < 120 || !FldUnit_PlayerInBox(unit, 48, 128, 48, 128)) {
            FldUnit_Animate(unit, ANIM_LOOP, col, 0, 2, 4);
        } else {
            unit->mode = 1;
            unit->count2 = 0;
        }
        break;
    case 1:
        ++unit->count2;
        FldUnit_SetFrame(unit, col, 1);
        if (unit->count2 >= 10) {
            unit->mode = 2;
            unit->count2 = 0;
            // The height is sampled once, as the dash begins, so the player can dodge by moving
            // afterwards.
            unit->homeY = g_mpcY;
        }
        break;
    case 2: {
        if (unit->count2 < 15) {
            ++unit->count2;
        }
        // The first 14 calls move 28 whatever the target height, unless blocked; only from the
        // 15th can passing homeY end the dash.
        const bool past = rising ? unit->y < unit->homeY : unit->y > unit->homeY;
        if (!blocked && !(unit->count2 >= 15 && past)) {
            unit->y += step;
            FldUnit_SetFrame(unit, col, 2);
        } else {
            unit->mode = 3;
            unit->count2 = 0;
        }
        break;
    }
    case 3:
        ++unit->count2;
        FldUnit_Animate(unit, ANIM_LOOP, col, 0, 2, 2);
        if (unit->count2 >= 40) {
            unit->mode = 4;
            unit->count2 = 0;
        }
        break;
    case 4:
        if (!blocked) {
            unit->y += step;
            FldUnit_SetFrame(unit, col, 2);
        } else {
            unit->mode = 5;
            unit->count2 = 0;
        }
        break;
    case 5:
        ++unit->count2;
        FldUnit_SetFrame(unit, col, 1);
        if (unit->count2 >= 10) {
            unit->vy = 0;
            // The new centre lies 16 off the surface just reached: below a ceiling, above a floor.
            unit->homeY = unit->y + (rising ? 16.0f : -16.0f);
            unit->mode = 0;
            unit->count2 = 0;
            unit->param = rising ? 1 : 0;
        }
        break;
    default:
        break;
    }
}

// Swings around home in mode 0 and around the player in mode 1, which has no way back to mode 0
// here.
void ChaserAct(FldUnit* unit, FldUnitCtx*) {
    TurnAtWalls(unit, -0.5f);
    if (unit->mode == 0) {
        unit->vx = Toward(unit->vx, unit->x, unit->homeX, 0.01f);
        unit->vy = Toward(unit->vy, unit->y, unit->homeY, 0.01f);
        if (unit->count2 > 0) {
            --unit->count2;
        }
        if (unit->count2 <= 0 && FldUnit_PlayerInBox(unit, 180, 100, 180, 100)) {
            unit->mode = 1;
            unit->count2 = 0;
        }
    } else if (unit->mode == 1) {
        unit->vx = Toward(unit->vx, unit->x, g_mpcX, 0.01f);
        unit->vy = Toward(unit->vy, unit->y, g_mpcY, 0.01f);
    }
    // The vertical limit is half the horizontal one, so it closes in faster from the side.
    unit->vx = std::clamp(unit->vx, -1.0f, 1.0f);
    unit->x += unit->vx;
    unit->vy = std::clamp(unit->vy, -0.5f, 0.5f);
    unit->y += unit->vy;
    if (unit->vx < -0.2f) {
        unit->dir = 0;
    } else if (unit->vy > 0.2f) {
        unit->dir = 1;
    }
    FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 3);
}

void SetHome(FldUnit* unit) {
    unit->homeX = unit->x;
    unit->homeY = unit->y;
}

void AmbusherInit(FldUnit* unit) {
    unit->mapMask &= (uint8_t)~0x02;
    unit->y += unit->param == 0 ? -4.0f : 4.0f;
}

void TurretInit(FldUnit* unit) {
    // homeY and vy must be set before the loop below, as TurretSpring reads both. The loop runs
    // the bob ahead by four steps per unit of param, so turrets with different values can move out
    // of phase; param 3 gives 12 steps.
    Npc_RandomizeAnim(unit, 2, 30);
    unit->damage = 2;
    unit->homeY = unit->y;
    unit->vy = -0.5f;
    for (int32_t i = 0; i < unit->param * 4; ++i) {
        TurretSpring(unit);
    }
}

void DasherInit(FldUnit* unit) {
    unit->homeY = unit->y;
    unit->vy = -0.25f;
    unit->damage = 1;
}

void VerticalDasherInit(FldUnit* unit) {
    SetHome(unit);
    unit->vy = -0.2f;
    unit->damage = 2;
}

void ChaserInit(FldUnit* unit) {
    Npc_RandomizeAnim(unit, 2, 10);
    SetHome(unit);
    // Toward leaves the speed alone at the exact home position, so without this push a chaser
    // would sit still until it saw the player.
    unit->vy = -0.4f;
    unit->damage = 2;
}

void BobberInit(FldUnit* unit) {
    Npc_RandomizeAnim(unit, 2, 10);
    SetHome(unit);
    // A larger param gives a stronger first push: 0 starts at -0.2 and 3 at -0.8.
    unit->vy = -0.2f - (float)unit->param * 0.2f;
}

void BobberAct(FldUnit* unit, FldUnitCtx*) {
    // Contact hurts only while the player is lower than the unit; level with it or above, damage
    // is 0.
    unit->damage = g_mpcY > unit->y ? 2 : 0;
    Npc_Bob(unit, unit->homeY, 0.01f, 1.0f);
    unit->x += unit->vx;
    FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 24);
}

} // namespace

// Handles its messages itself instead of going through Npc_EnemyAct, because a hit must also set a
// sideways speed.
bool NpcAct_Floater(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 2, 60);
        unit->damage = 1;
        return true;
    case UNIT_MSG_HIT: {
        FldUnit* other = (FldUnit*)arg;
        FldUnit_OnHit(unit, other, ctx, false);
        // lifePop is read after FldUnit_OnHit, and other may be null. The push follows the other
        // unit's direction, with a vx of 0 counting as right; FloaterAct uses it once the fall
        // begins.
        if (unit->lifePop != 0 && other) {
            unit->vx = other->vx < 0 ? -1.0f : 1.0f;
        }
        return true;
    }
    case UNIT_MSG_ACT:
        FloaterAct(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Jetter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{nullptr, JetterAct}; // no INIT of its own
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Ambusher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    // The init function comes first and the per-call function second; Npc_EnemyAct receives both
    // with the message.
    static constexpr NpcEnemyKind KIND{AmbusherInit, AmbusherAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_HomingTurret(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{TurretInit, TurretAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Dasher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{DasherInit, DasherAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Bobber(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{BobberInit, BobberAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_VerticalDasher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{VerticalDasherInit, VerticalDasherAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Chaser64(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{ChaserInit, ChaserAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

// A second kind with the same behaviour, told apart from row 64 by its own address.
bool NpcAct_Chaser67(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    return NpcAct_Chaser64(unit, message, arg, ctx);
}
