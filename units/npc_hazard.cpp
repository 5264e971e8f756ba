// Enemy shots and hazards: the push block (and its raised variant), the falling block, and the slow,
// bolt, spread and homing shots that enemies fire. Enemy shots are NPCs that hurt by contact.
#include "engine/timing.h"
#include "engine/touch_pad.h"
#include "field/req_unit.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr int32_t SE_HIT_WALL = 21, SE_QUAKE = 31, SE_Z = 53;
constexpr int32_t SRT_BURST = 2, SRT_DEBRIS = 9;
constexpr int32_t BLLT_BLAST = 5;
// Measured from centre to centre, with both ends excluded.
constexpr float PUSH_REACH = 14.0f;
// The count of falling frames from which a landing is a crash.
constexpr int16_t CRASH_FALL = 8;
// In radians per frame, so a full circle takes about 126 frames.
constexpr float HOMING_TURN = 0.05f;

enum : uint8_t {
    BLOCK_RESTING = 0,
    BLOCK_FALLING = 1,
    BLOCK_CRASH = 2,
};

// A missing context and a missing queue both come out as null, so callers need one test.
ReqUnit* Requests(FldUnitCtx* ctx) {
    return ctx ? ctx->requests : nullptr;
}

void PushBlockInit(FldUnit* unit) {
    unit->contactBits |= UNIT_CONTACT_SOLID | UNIT_CONTACT_HITS | UNIT_CONTACT_WEARS;
    // For the push block homeX is the x of the previous frame, by which PushBlockAct notices a
    // push.
    unit->homeX = unit->x;
}

// The player level with the block and beside it, holding toward it, moves it a pixel.
void PushBy(FldUnit* unit, const FldInput* input, const FldUnitCtx* ctx) {
    if (!ctx) {
        return;
    }
    // With hitH 8 the level is 7, and the player counts as level when less than 7 pixels above or
    // below. One standing on top is left out.
    const float level = (float)unit->hitH - 1.0f;
    if (!(ctx->playerY > unit->y - level && ctx->playerY < unit->y + level)) {
        return;
    }
    const uint32_t held = input ? input->held : 0;
    const float px = ctx->playerX;
    // The player on the right pushes left and the other way round. At exactly the same x neither
    // branch applies.
    if (px > unit->x && px < unit->x + PUSH_REACH && (held & KEY_LEFT)) {
        unit->x -= 1.0f;
    } else if (px > unit->x - PUSH_REACH && px < unit->x && (held & KEY_RIGHT)) {
        unit->x += 1.0f;
    }
}

// Ends a long fall: the blast goes to the lower edge, then the flag is set. A block with dir 1
// survives and rests again; any other breaks into pieces and becomes inactive.
void PushBlockCrash(FldUnit* unit, FldUnitCtx* ctx) {
    ReqUnit* r = Requests(ctx);
    if (r) {
        r->Push(UNIT_KIND_BLLT, BLLT_BLAST, unit->x, unit->y + (float)unit->hitH);
    }
    if (unit->flagNo != 0) {
        unit->count2 = 0;
        Npc_SetFlag(unit);
        // Clearing the number makes the flag a single event, since a surviving block can crash
        // again.
        unit->flagNo = 0;
    }
    FldUnit_PlaySound(SE_QUAKE);
    if (unit->dir == 1) {
        unit->mode = BLOCK_RESTING;
        return;
    }
    const int32_t pieces = FldUnit_DamageSounds(unit->soundRow).explosions;
    for (int32_t i = 0; i < pieces && r; ++i) {
        r->Push(UNIT_KIND_SRT, SRT_DEBRIS, unit->x, unit->y);
    }
    unit->flags &= (uint8_t)~UNIT_ACTIVE;
}

void PushBlockAct(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx) {
    // While UNIT_EVENT is set, a resting block can be neither pushed nor switched to falling. The
    // MODE message with 1 lifts this.
    if (unit->mode == BLOCK_RESTING && !(unit->flags & UNIT_EVENT)) {
        // The comparison comes before homeX is renewed and before PushBy, so the sound for a
        // pushed pixel follows one frame later.
        if (unit->x != unit->homeX) {
            FldUnit_PlaySound(SE_Z);
        }
        unit->homeX = unit->x;
        if (unit->hitBits & HIT_FLOOR) {
            PushBy(unit, input, ctx);
            unit->count2 = 0;
        } else {
            unit->mode = BLOCK_FALLING;
        }
    }
    if (unit->mode == BLOCK_FALLING) {
        // The count was reset on the floor, and the first frame without floor already makes it 1.
        // Meeting the floor at 7 only rests the block; at 8 it crashes.
        ++unit->count2;
        if (unit->hitBits & HIT_FLOOR) {
            unit->mode = unit->count2 < CRASH_FALL ? BLOCK_RESTING : BLOCK_CRASH;
        }
    }
    if (unit->mode == BLOCK_CRASH) {
        PushBlockCrash(unit, ctx);
    }
    Npc_Fall(unit, 0.03f, 1.0f);
    unit->y += unit->vy;
    FldUnit_SetFrame(unit, 0, 0);
    FldUnit_UpdateTouchLatch(unit);
}

void FallingBlockAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == 0) {
        // Set off by a player within 16 pixels to either side and at least 8 below. The fall
        // starts in the same frame and is not called off if the player leaves.
        if (std::fabs(g_mpcX - unit->x) <= 16.0f && g_mpcY >= unit->y + 8.0f) {
            unit->mode = 10;
        } else {
            FldUnit_SetFrame(unit, 0, 0);
        }
    }
    if (unit->mode == 10) {
        Npc_Fall(unit, 0.06f, 1.0f);
        if (unit->hitBits & HIT_FLOOR) {
            Npc_Effect(ctx, SRT_DEBRIS, unit->x, unit->y);
            FldUnit_PlaySound(SE_QUAKE);
            unit->flags = 0;
            return;
        }
        unit->y += unit->vy;
        FldUnit_SetFrame(unit, 0, 0);
    }
}

void HomingSteer(FldUnit* unit) {
    const float toPlayer = Npc_AngleToPlayer(unit);
    // The turn has a fixed size and does not snap to the target, so a shot already on course
    // swings slightly around it.
    unit->aux += Angle_Diff(unit->aux, toPlayer) > 0 ? HOMING_TURN : -HOMING_TURN;
    // One correction is enough to keep aux from 0 up to TWO_PI, because a step is far smaller than
    // a full circle.
    if (unit->aux < 0) {
        unit->aux += TWO_PI;
    } else if (unit->aux >= TWO_PI) {
        unit->aux -= TWO_PI;
    }
    Npc_Head(unit, unit->aux, 0.5f);
}

} // namespace

bool NpcAct_PushBlock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        PushBlockInit(unit);
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        PushBlockAct(unit, (const FldInput*)arg, ctx);
        return true;
    case UNIT_MSG_MODE:
        // Other values of arg are accepted without effect.
        if (arg == 1) {
            unit->flags &= (uint8_t)~UNIT_EVENT;
        }
        return true;
    default:
        return false;
    }
}

// Placed 8 pixels higher; from its INIT on the unit is a push block.
bool NpcAct_PushBlockRaised(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_INIT) {
        return false;
    }
    // The setup has to be done here, because the INIT message has been used up by the time act
    // points to the push block.
    PushBlockInit(unit);
    unit->y -= 8.0f;
    unit->act = NpcAct_PushBlock;
    return true;
}

bool NpcAct_FallingBlock(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // The trigger height in FallingBlockAct is measured from this raised position.
        unit->y -= 6.0f;
        unit->damage = 3;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        FallingBlockAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool NpcAct_SlowShot(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        // Aimed once at the start; the course is not corrected afterwards.
        Npc_Head(unit, Npc_AngleToPlayer(unit), 0.5f);
        unit->damage = 1;
        unit->count2 = 240;
        return true;
    case UNIT_MSG_ACT:
        Npc_ShotFlight(unit, false, 5, 3, 5);
        return true;
    default:
        return false;
    }
}

bool NpcAct_AimedBolt(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_Head(unit, Npc_AngleToPlayer(unit), 1.0f);
        unit->damage = 3;
        unit->count2 = 240;
        unit->contactBits |= UNIT_CONTACT_WEARS;
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        // The bolt flies only in mode 0; in any other mode it stays where it is.
        if (unit->mode != 0) {
            return true;
        }
        Npc_Move(unit);
        --unit->count2;
        if (Npc_Blocked(unit)) {
            FldUnit_PlaySound(SE_HIT_WALL);
            Npc_Effect(ctx, SRT_BURST, unit->x, unit->y);
            unit->flags = 0;
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 3);
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_SpreadShot(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        // The deviation is added once to the aim, so it holds for the whole flight.
        Npc_Head(unit, Npc_AngleToPlayer(unit) + Npc_Spread(), 1.0f);
        unit->damage = 2;
        unit->count2 = 240;
        unit->stateBits &= (uint8_t)~UNIT_STATE_NUMBERS;
        return true;
    case UNIT_MSG_ACT:
        Npc_ShotFlight(unit, true, 2, 2, 10);
        return true;
    default:
        return false;
    }
}

bool NpcAct_HomingShot(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // param is an angle in 256ths of a circle: 64 gives a quarter turn, about 1.57.
        unit->aux = (float)unit->param * TWO_PI / 256.0f;
        Npc_Head(unit, unit->aux, 1.0f);
        unit->damage = 2;
        unit->count2 = 360;
        unit->stateBits &= (uint8_t)~UNIT_STATE_NUMBERS;
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        // Steering comes before the flight step, so the new heading counts in the same frame. It
        // also lowers the speed from the 1.0 of the launch to 0.5.
        if (unit->mode == 0) {
            HomingSteer(unit);
        }
        Npc_ShotFlight(unit, true, 2, 2, 2);
        return true;
    default:
        return false;
    }
}
