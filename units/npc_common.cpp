/*
 * Small steps for moving, aiming, effects, sounds and flags that unit routines combine, plus a
 * dispatcher that hands an enemy's messages to its own functions. Position, speed, counters and
 * hit bits all live in the unit; the sound bank, camera and flag store are globals tested for null
 * before use. Npc_Fall and Npc_Head only set the speed and need Npc_Move after them, while Npc_Bob
 * and Npc_Gravity add vy to y themselves, so following them with Npc_Move would count vy twice.
 */
#include "units/npc_common.h"

#include "engine/camera.h"
#include "engine/qv_flag.h"
#include "engine/rand.h"
#include "engine/timing.h"
#include "field/field_bg.h"
#include "field/req_unit.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cmath>

void Npc_Blink(FldUnit* unit, int32_t counter) {
    if (counter % 3 != 0) {
        unit->drawBits |= UNIT_DRAW_HIDDEN;
    } else {
        unit->drawBits &= (uint8_t)~UNIT_DRAW_HIDDEN;
    }
}

void Npc_StreamDrift(FldUnit* unit) {
    unit->vx = g_bgMode == BG_MODE_STREAM_L ? -1.0f : g_bgMode == BG_MODE_STREAM_R ? 1.0f : 0.0f;
}

void Npc_BounceOffWalls(FldUnit* unit) {
    // The sign test keeps a hit bit that is still set from turning the unit back: with HIT_LEFT,
    // vx -1 becomes 1, and a second call leaves it at 1.
    if (((unit->hitBits & HIT_LEFT) && unit->vx < 0) || ((unit->hitBits & HIT_RIGHT) && unit->vx > 0)) {
        unit->vx = -unit->vx;
    }
    if (((unit->hitBits & HIT_CEILING) && unit->vy < 0) || ((unit->hitBits & HIT_FLOOR) && unit->vy > 0)) {
        unit->vy = -unit->vy;
    }
}

void Npc_Move(FldUnit* unit) {
    unit->x += unit->vx;
    unit->y += unit->vy;
}

void Npc_Effect(FldUnitCtx* ctx, int32_t row, float x, float y, int32_t param) {
    if (ctx && ctx->requests) {
        ctx->requests->PushFull(UNIT_KIND_SRT, row, x, y, 0, param, nullptr);
    }
}

void Npc_RandomizeAnim(FldUnit* unit, int32_t frames, int32_t waits) {
    if (unit->parts && unit->partCount > 0) {
        FldUnit_RandomizeAnim(&unit->parts[0], frames, waits);
    }
}

void Npc_Bob(FldUnit* unit, float home, float accel, float max, bool sinkAtHome) {
    // Exactly at home without sinkAtHome neither branch runs, so vy is kept and the unit coasts
    // through.
    if (home > unit->y) {
        unit->vy += accel;
    } else if (home < unit->y || sinkAtHome) {
        unit->vy -= accel;
    }
    // std::clamp needs its low bound not above its high one, so `max` must not be negative.
    unit->vy = std::clamp(unit->vy, -max, max);
    unit->y += unit->vy;
}

void Npc_Fall(FldUnit* unit, float accel, float max) {
    unit->vy += accel;
    if (unit->vy > max) {
        unit->vy = max;
    }
}

bool Npc_Blocked(const FldUnit* unit) {
    return (unit->hitBits & (HIT_CEILING | HIT_LEFT | HIT_RIGHT | HIT_FLOOR)) != 0;
}

float Npc_AngleToPlayer(const FldUnit* unit) {
    return (float)Angle_FromVector(g_mpcX - unit->x, g_mpcY - unit->y);
}

float Npc_Spread() {
    // For a non-negative draw this runs from -16/64 = -0.25 to 15/64, in steps of 1/64.
    return (float)(Rand_Next() % 32 - 16) / 64.0f;
}

void Npc_Head(FldUnit* unit, float angle, float speed) {
    unit->vx = std::cos(angle) * speed;
    unit->vy = std::sin(angle) * speed;
}

void Npc_ShotFlight(FldUnit* unit, bool lifeEnds, int32_t flyWait, int32_t burstFrames, int32_t burstWait) {
    if (unit->mode == 0) {
        Npc_Move(unit);
        // A count2 of 2 gives two flying calls; the third still moves, then reaches -1 and bursts.
        --unit->count2;
        if ((lifeEnds && unit->life == 0) || unit->count2 < 0 || Npc_Blocked(unit)) {
            unit->mode = 10;
            if (unit->parts) {
                unit->parts[0].wait = 0;
            }
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, flyWait);
            return;
        }
    }
    // A separate test, not an else, so the call that ends the flight also plays the first burst
    // step.
    if (unit->mode == 10) {
        FldUnit_Animate(unit, ANIM_ONCE, 0, 2, burstFrames, burstWait);
    }
}

void Npc_LoopSound(int32_t slot) {
    if (g_seBank) {
        g_seBank->Loop(slot);
    }
}

void Npc_StopLoop(int32_t slot) {
    if (g_seBank) {
        g_seBank->StopLoop(slot);
    }
}

void Npc_Shake(int32_t frames) {
    if (g_camera) {
        g_camera->SetShake(frames);
    }
}

bool Npc_FlagSet(const FldUnit* unit) {
    return unit->flagNo != 0 && g_gameFlags && g_gameFlags->Test(unit->flagNo);
}

void Npc_SetFlag(const FldUnit* unit) {
    if (unit->flagNo != 0 && g_gameFlags) {
        g_gameFlags->Set(unit->flagNo);
    }
}

void Npc_Gravity(FldUnit* unit) {
    unit->vy += 0.06f;
    // Cleared after the acceleration is added, so a standing unit does not creep down by 0.06.
    if (unit->hitBits & HIT_FLOOR) {
        unit->vy = 0;
    }
    if (unit->vy > 1.0f) {
        unit->vy = 1.0f;
    }
    unit->y += unit->vy;
}

void Npc_FaceNearPlayer(FldUnit* unit) {
    if (FldUnit_PlayerInBox(unit, 80, 60, 80, 60)) {
        unit->dir = g_mpcX > unit->x ? 1 : 0;
    }
}

bool Npc_EnemyAct(const NpcEnemyKind& kind, FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        if (!kind.init) {
            return false;
        }
        kind.init(unit);
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        // Called without a null test, so each kind must supply `act`; only `init` may be left
        // null.
        kind.act(unit, ctx);
        return true;
    default:
        return false;
    }
}
