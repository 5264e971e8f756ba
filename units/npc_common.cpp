#include "units/npc_common.h"

#include "engine/qv_flag.h"
#include "field/field_bg.h"
#include "field/req_unit.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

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
    if (unit->hitBits & HIT_FLOOR) {
        unit->vy = 0;
    }
    if (unit->vy > 1.0f) {
        unit->vy = 1.0f;
    }
    unit->y += unit->vy;
}

void Npc_BobToward(FldUnit* unit, float h) {
    unit->vy += h > unit->y ? 0.01f : -0.01f;
    unit->vy = unit->vy < -1.0f ? -1.0f : (unit->vy > 1.0f ? 1.0f : unit->vy);
    unit->y += unit->vy;
}

void Npc_FaceNearPlayer(FldUnit* unit) {
    if (FldUnit_PlayerInBox(unit, 80, 60, 80, 60)) {
        unit->dir = g_mpcX > unit->x ? 1 : 0;
    }
}
