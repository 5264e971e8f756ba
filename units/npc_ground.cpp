// Enemies on the ground: the hopper, the walker, the leaper, the wall hopper, the stomper, the rock and
// the armoured unit. Contact damage is set at INIT; a hit runs the common reaction (the rock and the
// armoured unit have their own).
#include "field/gauge.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SE_BUMP = 22, SE_SPIT = 35, SE_LAND = 45, SE_JUMP = 46, SE_LEAP = 48, SE_CRAB_LAND = 49,
                  SE_CRAB_JUMP = 50;
constexpr int32_t NPC_SLOW_SHOT = 45;
constexpr int32_t SRT_PUFF = 0;
constexpr uint8_t ARMOR_BLINK = 30;

// A hurt unit is known by its damage number: the test holds while lifePopAge is non-zero.
// ArmoredHit sets that age to 0 on a hit, so an age that was just reset does not count yet.
bool IsHurt(const FldUnit* unit) {
    return unit->lifePopAge != 0;
}

bool OnFloor(const FldUnit* unit) {
    return (unit->hitBits & HIT_FLOOR) != 0;
}

// dir 1 is right and 0 is left. A player at exactly the same x gives 0.
void FacePlayer(FldUnit* unit) {
    unit->dir = g_mpcX > unit->x ? 1 : 0;
}

// Only the downward speed is capped. A negative vy is a rise and passes through min unchanged.
void Gravity(FldUnit* unit, float g, float max) {
    unit->vy = std::min(unit->vy + g, max);
}

// Rising into the ceiling stops the rise.
void StopAtCeiling(FldUnit* unit) {
    if (unit->vy < 0 && (unit->hitBits & HIT_CEILING)) {
        unit->vy = 0;
    }
}

// The vy test matters on the take-off frame, when the floor bit can still be set. A hopper that
// starts at -2.0 has -1.96 after the first gravity step, so it is not taken as landed although
// OnFloor holds.
bool Landed(const FldUnit* unit) {
    return unit->vy >= 0 && OnFloor(unit);
}

// --- Hopper -------------------------------------------------------------------------------------------

enum : uint8_t { HOP_WAIT = 0, HOP_CROUCH = 1, HOP_JUMP = 2, HOP_PAUSE = 10, HOP_HOME = 11 };

constexpr float HOP_GRAVITY = 0.04f, HOP_FALL_MAX = 3.0f, HOP_HOME_TOLERANCE = 16.0f;

// The jump at the player and the hop home share their flight: a ceiling stops it, gravity, the air cell.
void HopperFly(FldUnit* unit) {
    // The ceiling test comes before gravity, so a stopped rise already leaves this call with vy
    // 0.04 and counts as falling.
    StopAtCeiling(unit);
    Gravity(unit, HOP_GRAVITY, HOP_FALL_MAX);
    if (unit->vy < 0 || !OnFloor(unit)) {
        FldUnit_SetFrame(unit, 0, 2);
    }
}

// The state blocks stand in the order in which the states follow each other, which is what lets a
// finished state run on into the next one. Only the way back from HOP_HOME to HOP_PAUSE or
// HOP_WAIT takes effect a frame later. Moving a block would add a frame to a transition.
void HopperAct(FldUnit* unit, FldUnitCtx*) {
    // A state that ends goes on into the next one in the same frame.
    if (unit->mode == HOP_WAIT) {
        if (FldUnit_IsOffView(unit, 64, 32)) {
            Npc_Move(unit);
            return;
        }
        // Without this reset the fall speed would build up while the unit stands. With it, vy is
        // 0.04 after gravity on each waiting frame on the floor.
        if (OnFloor(unit)) {
            unit->vy = 0;
        }
        Gravity(unit, HOP_GRAVITY, HOP_FALL_MAX);
        // The count stops at 60 and means "rested long enough". It does not advance off view,
        // because that branch returns earlier.
        if (unit->count2 < 60) {
            ++unit->count2;
        }
        // Being hurt wakes the hopper at once, while a player in the box has to wait for the 60
        // frames. The negative last reach puts the lower edge of the box above the unit, so a
        // player level with it does not wake it.
        const bool wakes =
            IsHurt(unit) || (unit->count2 >= 60 && FldUnit_PlayerInBox(unit, 64, 128, 64, -20));
        if (!wakes) {
            FacePlayer(unit);
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 10);
        } else {
            unit->mode = HOP_CROUCH;
            unit->count2 = 0;
        }
    }
    if (unit->mode == HOP_CROUCH) {
        // The waking frame already counts as 1, so the crouch shows for counts 1 to 19 and the
        // jump starts at 20.
        ++unit->count2;
        if (unit->count2 < 20) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            FldUnit_PlaySound(SE_CRAB_JUMP);
            unit->mode = HOP_JUMP;
            unit->count2 = 0;
            unit->vy = -2.0f;
            // The higher contact damage holds only for the jump at the player. Landing puts it
            // back to 1, and the hop home keeps that 1.
            unit->damage = 3;
            FacePlayer(unit);
            // The direction is chosen once at take-off. Nothing steers the unit in flight, so a
            // player who runs underneath is overshot.
            unit->vx = g_mpcX > unit->x ? 0.5f : -0.5f;
        }
    }
    if (unit->mode == HOP_JUMP) {
        HopperFly(unit);
        if (Landed(unit)) {
            FldUnit_PlaySound(SE_CRAB_LAND);
            unit->vx = 0;
            unit->mode = HOP_PAUSE;
            unit->count2 = 0;
            unit->damage = 1;
        }
    }
    if (unit->mode == HOP_PAUSE) {
        ++unit->count2;
        if (unit->count2 < 10) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            FldUnit_PlaySound(SE_CRAB_JUMP);
            unit->mode = HOP_HOME;
            unit->count2 = 0;
            unit->vy = -1.3f;
            // Facing and travel are separate here: the unit looks at the player while vx leads to
            // homeX, so it may fly home backwards.
            FacePlayer(unit);
            unit->vx = unit->homeX > unit->x ? 0.5f : -0.5f;
        }
    }
    if (unit->mode == HOP_HOME) {
        HopperFly(unit);
        if (Landed(unit)) {
            FldUnit_PlaySound(SE_CRAB_LAND);
            unit->vx = 0;
            unit->count2 = 0;
            // Hops repeat until the unit is near enough to its start. With homeX 100, a landing at
            // 120 is 20 away and leads to another pause and hop, while a landing at 116 is exactly
            // 16 away and goes back to waiting.
            unit->mode = std::fabs(unit->x - unit->homeX) > HOP_HOME_TOLERANCE ? HOP_PAUSE : HOP_WAIT;
        }
    }
    Npc_Move(unit);
}

// --- Walker -------------------------------------------------------------------------------------------

enum : uint8_t { WALK = 0, WALK_AIM = 10, WALK_SPAT = 11 };

// Tells whether there is still a tile to walk on. Without a map the answer is true, so the walker
// does not turn around for lack of data.
bool WalkerHasGround(const FldUnit* unit, const FldUnitCtx* ctx) {
    if (!ctx || !ctx->map) {
        return true;
    }
    // Adding 8 before the division picks the nearest column and row. For x 40 and y 40 both are 3;
    // the walker on the floor then tests row 4, and the one on the ceiling (param 1) tests row 2,
    // since 32 / 16 is 2.
    const int32_t column = (int32_t)((unit->x + 8) / 16);
    const int32_t row = unit->param == 1 ? (int32_t)((unit->y - 8) / 16) : (int32_t)((unit->y + 8) / 16) + 1;
    return ctx->map->Hit(column, row, unit->mapMask) != 0;
}

void WalkerAct(FldUnit* unit, FldUnitCtx* ctx) {
    // The cells for param 1 start at column 2, and the same offset is used in each state.
    const int32_t column = unit->param == 1 ? 2 : 0;
    if (unit->mode == WALK) {
        if (!WalkerHasGround(unit, ctx)) {
            unit->dir = unit->dir ? 0 : 1;
        }
        // The wall bits are read after the ground test and override its turn, so a walker at a
        // wall ends up facing away from it whatever the flip above did. With both bits set, the
        // left wall wins.
        if (unit->hitBits & HIT_LEFT) {
            unit->dir = 1;
        } else if (unit->hitBits & HIT_RIGHT) {
            unit->dir = 0;
        }
        unit->vx = unit->dir ? 0.25f : -0.25f;
        // This is the one place where WalkerAct changes the position, and only in x. While it aims
        // or spits, the walker stands still.
        unit->x += unit->vx;
        // count1 is a latch that allows one spit for each spell of being hurt. It is released when
        // the walker walks unhurt. The player's presence in the box ignores the latch and can
        // start a spit each time.
        if (!IsHurt(unit)) {
            unit->count1 = 0;
        }
        if (FldUnit_PlayerInBox(unit, 16, 16, 16, 16) || (unit->count1 == 0 && IsHurt(unit))) {
            unit->count1 = 1;
            unit->count2 = 0;
            unit->mode = WALK_AIM;
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, column, 0, 2, 30);
        }
        return;
    }
    if (unit->mode == WALK_AIM) {
        ++unit->count2;
        if (unit->count2 < 20) {
            FldUnit_SetFrame(unit, column, 1);
            return;
        }
        FldUnit_PlaySound(SE_SPIT);
        // Without a request queue the shot is left out, but the sound and the change of state
        // still happen, so the walker cannot get stuck aiming.
        if (ctx && ctx->requests) {
            ctx->requests->Push(UNIT_KIND_NPC, NPC_SLOW_SHOT, unit->x, unit->y);
        }
        unit->mode = WALK_SPAT;
        unit->count2 = 0;
    }
    // Entered in the same frame as the shot, so count2 is 1 at once. The spitting cell shows up to
    // 29, and at 30 the walker goes back to walking.
    if (unit->mode == WALK_SPAT) {
        ++unit->count2;
        if (unit->count2 > 29) {
            unit->count2 = 0;
            unit->mode = WALK;
        } else {
            FldUnit_SetFrame(unit, column, 2);
        }
    }
}

// --- Leaper -------------------------------------------------------------------------------------------

enum : uint8_t { LEAP_SLEEP = 0, LEAP_WAKE = 10, LEAP_LEAPING = 20 };

// The else-if chain runs one state per frame, unlike the hopper. Gravity, floor friction and the
// move at the end apply in all states, so a sleeping leaper can still fall.
void LeaperAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == LEAP_SLEEP) {
        unit->damage = 0;
        if (IsHurt(unit) || FldUnit_PlayerInBox(unit, 32, 32, 32, 16)) {
            unit->mode = LEAP_WAKE;
            unit->count2 = 0;
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 60);
        }
    } else if (unit->mode == LEAP_WAKE) {
        ++unit->count2;
        if (unit->count2 < 10) {
            FldUnit_SetFrame(unit, 0, 2);
        } else {
            unit->mode = LEAP_LEAPING;
            unit->count1 = 0;
            unit->count2 = 0;
        }
    } else if (unit->mode == LEAP_LEAPING) {
        // At most three leaps are made per waking. count2 runs downwards here and starts at 0, so
        // the first leap comes at once and the next ones 60 frames apart. The floor is not asked
        // for: a rise of -1.0 takes about 50 frames to fade at 0.02 a frame, so a leap can begin
        // in the air.
        if (unit->count1 < 3) {
            --unit->count2;
            if (unit->count2 < 1) {
                ++unit->count1;
                unit->count2 = 60;
                unit->vy = -1.0f;
                unit->damage = 2;
                // For the leaper dir 1 leads left, the reverse of what FacePlayer sets. The wall
                // bounces below keep the same sense, so the next leap goes on in the direction of
                // the bounce.
                unit->vx = unit->dir == 1 ? -3.0f : 3.0f;
                FldUnit_PlaySound(SE_LEAP);
                Npc_Effect(ctx, SRT_PUFF, unit->x, unit->y);
            }
        }
        // The sign of vx is tested together with the wall bit so that a bit still set on the next
        // frame does not turn the unit back into the wall.
        if ((unit->hitBits & HIT_LEFT) && unit->vx < 0) {
            unit->dir = 0;
            unit->vx = -unit->vx;
            FldUnit_PlaySound(SE_BUMP);
        } else if ((unit->hitBits & HIT_RIGHT) && unit->vx > 0) {
            unit->dir = 1;
            unit->vx = -unit->vx;
            FldUnit_PlaySound(SE_BUMP);
        }
        unit->vx *= 0.99f;
        // Slowing down on the floor ends the leaping even if fewer than three leaps were made. In
        // the air the drag is 0.99 a frame; on the floor the 0.9 further down joins it, which
        // makes about 0.89.
        if (std::fabs(unit->vx) <= 0.04f && OnFloor(unit)) {
            unit->mode = LEAP_SLEEP;
            unit->vx = 0;
        } else if (OnFloor(unit)) {
            FldUnit_SetFrame(unit, 0, 3);
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 3, 2, 2);
        }
    }
    unit->vy += 0.02f;
    // The test for a non-negative vy protects the take-off: a new leap has -0.98 here and keeps
    // its speed although the floor bit may still be set.
    if (OnFloor(unit) && unit->vy >= 0) {
        unit->vx *= 0.9f;
        unit->vy = 0;
    }
    unit->vy = std::min(unit->vy, 1.0f);
    Npc_Move(unit);
}

// --- Wall hopper --------------------------------------------------------------------------------------

enum : uint8_t { WALLHOP_FALL = 0, WALLHOP_REST = 1, WALLHOP_READY = 2, WALLHOP_JUMP = 3 };

// The switch runs one state per frame, and the facing and the move after it apply to all of them.
// After the first fall the unit circles through rest, ready and jump.
void WallHopperAct(FldUnit* unit, FldUnitCtx*) {
    const int32_t column = unit->param == 1 ? 2 : 0;
    switch (unit->mode) {
    case WALLHOP_FALL:
        Gravity(unit, 0.02f, 2.0f);
        if (!OnFloor(unit)) {
            FldUnit_SetFrame(unit, column, 2);
        } else {
            unit->vy = 0;
            unit->mode = WALLHOP_REST;
        }
        break;
    case WALLHOP_REST:
        unit->vx = 0;
        ++unit->count2;
        if (unit->count2 < 20) {
            FldUnit_SetFrame(unit, column, 0);
        } else {
            unit->mode = WALLHOP_READY;
            unit->count2 = 0;
        }
        break;
    case WALLHOP_READY:
        // Off view the count stands still, so the unit stays ready and does not jump until it is
        // near the view again.
        if (FldUnit_IsOffView(unit, 64, 32)) {
            break;
        }
        ++unit->count2;
        if (unit->count2 < 20) {
            FldUnit_SetFrame(unit, column, 1);
        } else {
            FldUnit_PlaySound(SE_JUMP);
            unit->mode = WALLHOP_JUMP;
            unit->vy = -1.0f;
            unit->vx = unit->dir ? 0.5f : -0.5f;
        }
        break;
    case WALLHOP_JUMP:
        Gravity(unit, 0.02f, 2.0f);
        if (unit->vy < 0 && (unit->hitBits & HIT_CEILING)) {
            unit->vy = 0;
            FldUnit_PlaySound(SE_BUMP);
        }
        if (((unit->hitBits & HIT_LEFT) && unit->vx < 0) || ((unit->hitBits & HIT_RIGHT) && unit->vx > 0)) {
            // The new facing comes from vx and is not a flip of dir, because a hurt unit may have
            // been turned to the player in flight. With vx -0.5 at a left wall, dir becomes 1 and
            // vx 0.5.
            unit->dir = unit->vx < 0 ? 1 : 0;
            unit->vx = -unit->vx;
            FldUnit_PlaySound(SE_BUMP);
        }
        if (Landed(unit)) {
            FldUnit_PlaySound(SE_LAND);
            unit->mode = WALLHOP_REST;
            unit->count2 = 0;
        } else {
            FldUnit_SetFrame(unit, column, 2);
        }
        break;
    default:
        break;
    }
    // Turning while hurt does not touch vx, so a jump under way keeps its course and the next one
    // starts towards the player.
    if (IsHurt(unit)) {
        FacePlayer(unit);
    }
    Npc_Move(unit);
}

// --- Stomper ------------------------------------------------------------------------------------------

enum : uint8_t { STOMP_WATCH = 0, STOMP_SHOOT = 1, STOMP_ARRIVED = 2 };

constexpr float STOMP_SPEED = 6.0f;

void StomperAct(FldUnit* unit, FldUnitCtx*) {
    const bool ceiling = unit->param == 1;
    const int32_t column = ceiling ? 2 : 0; // the param of the frame's start
    // The box reaches 40 pixels to the open side and 8 to the side the unit clings to.
    const float up = ceiling ? 8.0f : 40.0f;
    const float down = ceiling ? 40.0f : 8.0f;
    const bool watching = FldUnit_PlayerInBox(unit, 64, up, 64, down);
    if (watching) {
        FacePlayer(unit);
    }
    switch (unit->mode) {
    case STOMP_WATCH:
        // The 20 frames of watching are needed before each shot, even when the unit is hurt. The
        // wide box only changes the cell and the facing; the narrow one of 16 pixels sets it off.
        if (unit->count2 < 20) {
            ++unit->count2;
        }
        if (unit->count2 < 20 || (!FldUnit_PlayerInBox(unit, 16, up, 16, down) && !IsHurt(unit))) {
            FldUnit_SetFrame(unit, column, watching ? 0 : 1);
        } else {
            unit->mode = STOMP_SHOOT;
            unit->count2 = 0;
            FldUnit_PlaySound(SE_JUMP);
        }
        break;
    case STOMP_SHOOT:
        if (ceiling) {
            if (OnFloor(unit)) {
                unit->mode = STOMP_ARRIVED;
                // param is the side the unit clings to, and it flips on arrival. The column was
                // read before that, so the cell is set here with the column of the new side.
                unit->param = 0;
                FldUnit_SetFrame(unit, 0, 2);
                FldUnit_PlaySound(SE_LAND);
            } else {
                unit->y += STOMP_SPEED;
                FldUnit_SetFrame(unit, 2, 2);
            }
        } else if (unit->hitBits & HIT_CEILING) {
            unit->mode = STOMP_ARRIVED;
            unit->param = 1;
            FldUnit_SetFrame(unit, 2, 2);
            FldUnit_PlaySound(SE_LAND);
        } else {
            unit->y -= STOMP_SPEED;
            FldUnit_SetFrame(unit, 0, 2);
        }
        break;
    case STOMP_ARRIVED:
        ++unit->count2;
        // Being hurt prolongs the stay: after 20 frames the unit still waits until IsHurt no
        // longer holds.
        if (unit->count2 < 20 || IsHurt(unit)) {
            FldUnit_SetFrame(unit, column, 1);
        } else {
            unit->mode = STOMP_WATCH;
            unit->count2 = 0;
        }
        break;
    default:
        break;
    }
}

// --- Rock and armoured unit ---------------------------------------------------------------------------

void RockHit(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx) {
    // Attackers are told apart by their act function. Any other than the stone only sets the rock
    // moving and does not reach the common reaction.
    if (other->act == BlltAct_Stone) {
        FldUnit_OnHit(unit, other, ctx, true);
        return;
    }
    unit->vx = other->x > unit->x ? 0.4f : -0.4f;
    unit->contactBits |= UNIT_CONTACT_WEARS;
}

void RockAct(FldUnit* unit) {
    if (OnFloor(unit)) {
        unit->vy = 0;
        // The dead zone is wider than the friction step of 0.01, so the speed ends at exactly 0
        // and does not swing around it. From 0.4 this takes about 38 frames on the floor; in the
        // air there is no friction.
        if (std::fabs(unit->vx) <= 0.02f) {
            unit->vx = 0;
        } else {
            unit->vx += unit->vx > 0 ? -0.01f : 0.01f;
        }
    }
    if (((unit->hitBits & HIT_LEFT) && unit->vx < 0) || ((unit->hitBits & HIT_RIGHT) && unit->vx > 0)) {
        unit->vx = 0;
    }
    Gravity(unit, 0.06f, 1.0f);
    Npc_Move(unit);
    FldUnit_SetFrame(unit, 0, 0);
}

// The first `param` damaging hits only blink and show their number; then the common reaction applies.
// The attacker wears out here as well, unless the common reaction already ended it.
void ArmoredHit(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx) {
    const int32_t damage = other->damage;
    // A hit without damage does not use up armour. With param 3, the first two damaging hits leave
    // count1 at 2 and 1 and only blink; the third brings it to 0 and goes to the common reaction.
    if (damage != 0) {
        --unit->count1;
    }
    if (unit->count1 < 1) {
        FldUnit_OnHit(unit, other, ctx, true);
    } else if (damage != 0) {
        // The lowest bit of the old count is kept, so its odd or even phase carries on: 7 becomes
        // 31 and 8 becomes 30.
        unit->invincible = (uint8_t)(ARMOR_BLINK + (unit->invincible & 1));
        // Hits add up in one negative number, clamped before it is narrowed to 16 bits. life
        // itself is not changed on this path.
        unit->lifePop = (int16_t)std::clamp((int32_t)unit->lifePop - damage, -32768, 32767);
        unit->lifePopAge = 0;
        if ((unit->stateBits & UNIT_STATE_NUMBERS) && ctx && ctx->numbers) {
            ctx->numbers->Add(unit, 0);
        }
        FldUnit_PlaySound(FldUnit_DamageSounds(unit->soundRow).hurt);
    }
    if (other->flags & UNIT_ACTIVE) {
        FldUnit_WearOut(other, ctx, false);
    }
}

void HopperInit(FldUnit* unit) {
    unit->homeX = unit->x;
    unit->damage = 1;
    Npc_RandomizeAnim(unit, 2, 10);
}

void WalkerInit(FldUnit* unit) {
    Npc_RandomizeAnim(unit, 2, 60);
    unit->damage = 1;
}

void LeaperInit(FldUnit* unit) {
    // No contact damage is set here, because the sleeping state writes 0 on its first frame.
    Npc_RandomizeAnim(unit, 2, 60);
}

void WallHopperInit(FldUnit* unit) {
    unit->homeX = unit->x;
    unit->damage = 1;
    if (unit->param == 1) {
        // The doubling is done in int before the cap, so 20000 gives 40000 and then 32767 and does
        // not wrap.
        unit->life = (int16_t)std::min(unit->life * 2, 32767); // the maximum stays the row's
    }
    Npc_RandomizeAnim(unit, 2, 10);
}

void StomperInit(FldUnit* unit) {
    unit->damage = 2;
}

} // namespace

bool NpcAct_Hopper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    // KIND only pairs the two functions and is shared by all units of the kind. Whatever changes
    // has to live in the FldUnit.
    static constexpr NpcEnemyKind KIND{HopperInit, HopperAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Walker(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{WalkerInit, WalkerAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Leaper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{LeaperInit, LeaperAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_WallHopper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{WallHopperInit, WallHopperAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Stomper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    static constexpr NpcEnemyKind KIND{StomperInit, StomperAct};
    return Npc_EnemyAct(KIND, unit, message, arg, ctx);
}

bool NpcAct_Rock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->damage = 3;
        return true;
    case UNIT_MSG_HIT:
        RockHit(unit, (FldUnit*)arg, ctx);
        return true;
    case UNIT_MSG_ACT:
        RockAct(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Armored(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // The armour count is loaded once from param; ArmoredHit counts it down and nothing here
        // refills it.
        unit->count1 = unit->param;
        return true;
    case UNIT_MSG_HIT:
        ArmoredHit(unit, (FldUnit*)arg, ctx);
        return true;
    case UNIT_MSG_ACT:
        return true;
    default:
        return false;
    }
}
