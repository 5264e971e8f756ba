#include "units/unit_msg.h"

#include "app/main_window.h"
#include "engine/camera.h"

namespace {

// Owner links longer than every pool together can only be a loop of reused slots.
constexpr int OWNER_LINKS_MAX = 1024;

} // namespace

bool FldUnit_Send(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    if (unit->act && unit->act(unit, message, arg, ctx)) {
        return true;
    }
    return FldUnit_DefaultAct(unit, message, arg, ctx);
}

bool FldUnit_DefaultAct(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
    case UNIT_MSG_HIT:
    case UNIT_MSG_ACT:
    case UNIT_MSG_MODE:
        return true;
    case UNIT_MSG_PLACE:
        if (ctx) {
            unit->x = ctx->x;
            unit->y = ctx->y;
        }
        return true;
    case UNIT_MSG_DRAWPOS:
        if (unit->parts) {
            unit->parts[0].x = unit->x;
            unit->parts[0].y = unit->y;
        }
        return true;
    default:
        return false;
    }
}

FldUnit* FldUnit_RootOwner(FldUnit* unit) {
    for (int i = 0; i < OWNER_LINKS_MAX && unit && unit->owner; ++i) {
        unit = unit->owner;
    }
    return unit;
}

void FldUnit_Kill(FldUnit* unit) {
    unit->flags = 0;
    FldUnit* root = FldUnit_RootOwner(unit);
    if (root->liveShots > 0) {
        --root->liveShots;
    }
}

bool FldUnit_OtherInBox(const FldUnit* unit, const FldUnit* other, float left, float up, float right,
                        float down) {
    return other->x >= unit->x - left && other->x <= unit->x + right && other->y >= unit->y - up &&
           other->y <= unit->y + down;
}

bool FldUnit_IsOffView(const FldUnit* unit, float marginX, float marginY) {
    float vx = 0, vy = 0;
    if (g_camera) {
        g_camera->GetViewOrigin(&vx, &vy);
    }
    const float viewWidth = (float)g_screenWidths[2];
    const float hw = (float)(unit->cellW / 2);
    const float hh = (float)(unit->cellH / 2);
    return vx > unit->x + hw + marginX || unit->x - hw - marginX > vx + viewWidth ||
           vy > unit->y + hh + marginY || unit->y - hh - marginY > vy + 240.0f;
}
