// Allies: the pod that follows the player along the trail and fires its weapon at the player's Shot, and
// the friendly character with five looks, one of which fires a gun by itself. Their shots are owned by
// them and count against them.
#include "app/main_window.h"
#include "engine/rand.h"
#include "engine/touch_pad.h"
#include "field/field_bg.h"
#include "field/req_unit.h"
#include "field/trail.h"
#include "game/items.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

namespace {

constexpr int32_t BLLT_GUN = 2;
constexpr int32_t SE_ERROR = 29;
constexpr int32_t SRT_BUBBLE_TRAIL = 3;

// --- Pod ------------------------------------------------------------------------------------------------

constexpr float POD_BAND = 8;
constexpr float POD_SPEED_MAX = 2;

float Clamp(float v, float limit) {
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// Towards the target: 0.4 while still moving away from it, 0.04 otherwise; unchanged within the band.
float Steer(float at, float target, float v) {
    // Example with v = 1 and the target beyond the band to the left: 0.6, 0.2, -0.2, then -0.24,
    // -0.28 and so on. Speed in the wrong direction is gone within a few acts, while speed towards
    // the target builds up gently. No limit is applied here; PodAct clamps the result.
    if (at < target - POD_BAND) {
        return v < 0 ? v + 0.4f : v + 0.04f;
    }
    if (at > target + POD_BAND) {
        return v > 0 ? v - 0.4f : v - 0.04f;
    }
    return v;
}

// The weapon of an item: its row of the item-to-weapon table; 0 when it has none.
uint8_t WeaponOfItem(intptr_t item) {
    // The first row with the item wins. Mpc_WeaponOf turns a number outside the weapon table into
    // 0, so the result fits the byte and can index g_weaponTable.
    for (const ItemWeaponRow& row : g_itemWeaponTable) {
        if (row.item == item) {
            return (uint8_t)Mpc_WeaponOf(row.weapon);
        }
    }
    return 0;
}

// Arms the pod with the weapon of an item. An item of another type plays the error sound and
// leaves the current weapon in place. The count of live shots restarts at 0 in both cases.
void PodMode(FldUnit* unit, intptr_t item) {
    const int32_t type = g_itemMaster ? g_itemMaster->Type((int32_t)item) : 0;
    if (type == ITEM_TYPE_WEAPON) {
        unit->value = WeaponOfItem(item);
    } else {
        FldUnit_PlaySound(SE_ERROR);
    }
    unit->liveShots = 0;
}

// Fires on the press, not while the key is held, and only with the player inside the box around
// the pod. The shooting bit is set after the request was accepted, so a full shot count or a
// refused request leaves it as it was. It is cleared once the key is up; holding the key keeps it,
// even when the player leaves the box.
void PodFire(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx) {
    const float half = (float)(g_screenWidths[2] / 2);
    if (FldUnit_PlayerInBox(unit, half, 120, half, half) && (input->trigger & KEY_SHOT)) {
        const WeaponRow& weapon = g_weaponTable[Mpc_WeaponOf(unit->value)];
        if (unit->liveShots < weapon.maxShots && ctx->requests &&
            ctx->requests->PushFull(UNIT_KIND_BLLT, BLLT_GUN, unit->dir != 0 ? unit->x + 4 : unit->x - 4,
                                    unit->y, 0, weapon.shotType, unit)) {
            unit->stateBits |= UNIT_STATE_SHOOTING;
        }
    } else if (!(input->held & KEY_SHOT)) {
        unit->stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
    }
}

void PodAct(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx) {
    Trail* trail = ctx ? ctx->trail : nullptr;
    const int32_t row = unit->param * 3;
    if (unit->mode == 0) {
        // Peek fills in the first target. Until it succeeds the pod shows a still frame and
        // returns, so it neither moves nor fires; once it succeeds, mode 1 starts in this same
        // act.
        if (!trail || !trail->Peek(&unit->homeX, &unit->homeY)) {
            FldUnit_SetFrame(unit, 0, row);
            return;
        }
        unit->mode = 1;
    }
    if (unit->mode == 1) {
        // Strictly inside the band on both axes: the next point.
        if (unit->x > unit->homeX - POD_BAND && unit->x < unit->homeX + POD_BAND &&
            unit->y > unit->homeY - POD_BAND && unit->y < unit->homeY + POD_BAND) {
            if (trail) {
                trail->Next(&unit->homeX, &unit->homeY);
            }
        }
        if (unit->x < unit->homeX - POD_BAND) {
            unit->dir = 1;
        } else if (unit->x > unit->homeX + POD_BAND) {
            unit->dir = 0;
        }
        // The steering uses the target just fetched above, so the pod turns towards the next point
        // without an idle act in between.
        unit->vx = Clamp(Steer(unit->x, unit->homeX, unit->vx), POD_SPEED_MAX);
        unit->vy = Clamp(Steer(unit->y, unit->homeY, unit->vy), POD_SPEED_MAX);
        Npc_Move(unit);
        // Has to come after the facing set from the target, which it overrides: while shooting,
        // the pod looks where the player looks.
        if (unit->stateBits & UNIT_STATE_SHOOTING) {
            unit->dir = ctx->playerDir;
        }
    }
    if (input) {
        PodFire(unit, input, ctx);
    }
    FldUnit_Animate(unit, ANIM_LOOP, 0, row, 3, 10);
}

// --- Ally -----------------------------------------------------------------------------------------------

enum : uint8_t {
    LOOK_PLAIN = 0,
    LOOK_BUOYANT = 1,
    LOOK_SINKING = 2,
    LOOK_DRIFTING = 3,
    LOOK_ARMED = 4,
};

// The armed look's cycle: shots at 1, 31 and 61, the first two let go at 20 and 50, the third held
// through a pause of 160 frames; then 180 frames of rest.
constexpr int16_t ARMED_SHOTS[3] = {1, 31, 61};
// The last release is at 61 + 160 = 221, and the cycle ends at 401.
constexpr int16_t ARMED_RELEASES[3] = {20, 50, 61 + 160};
constexpr int16_t ARMED_CYCLE = 61 + 160 + 180;
constexpr int32_t ARMED_SHOT_TYPE = 1;

// The look lives in the frame of the second part.
uint8_t Look(const FldUnit* unit) {
    // parts[1] is read here, so a unit that has parts needs at least two. A unit without parts
    // keeps the look of its spawn parameter for good, because SetLook has nowhere to store
    // another.
    return unit->parts ? unit->parts[1].frame : unit->param;
}

void SetLook(FldUnit* unit, uint8_t look) {
    if (unit->parts) {
        unit->parts[1].frame = look;
    }
}

// count2 runs from 1 to 401 and wraps to 1. Starting it at 0 therefore fires the first shot in the
// very next act. The shooting bit is set only when the shot request was accepted.
void ArmedCycle(FldUnit* unit, FldUnitCtx* ctx) {
    if (++unit->count2 > ARMED_CYCLE) {
        unit->count2 = 1;
    }
    for (int16_t at : ARMED_SHOTS) {
        if (unit->count2 == at && ctx && ctx->requests &&
            ctx->requests->PushFull(UNIT_KIND_BLLT, BLLT_GUN, unit->x, unit->y, 0, ARMED_SHOT_TYPE, unit)) {
            unit->stateBits |= UNIT_STATE_SHOOTING;
        }
    }
    for (int16_t at : ARMED_RELEASES) {
        if (unit->count2 == at) {
            unit->stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
        }
    }
}

void AllyAct(FldUnit* unit, FldUnitCtx* ctx) {
    const uint8_t look = Look(unit);
    switch (look) {
    case LOOK_SINKING:
        // The sinking look starts at vy -0.2, so it rises for about 20 acts before it goes down,
        // and reaches the cap of 1 after about 120. It moves y alone and does not use Npc_Move.
        unit->vy += 0.01f;
        if (unit->vy > 1.0f) {
            unit->vy = 1.0f;
        }
        unit->y += unit->vy;
        if (++unit->count2 > 120) {
            Npc_Effect(ctx, SRT_BUBBLE_TRAIL, unit->x, unit->y - 8);
            unit->count2 = 0;
        }
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 1, 10);
        break;
    case LOOK_DRIFTING:
        // A weak pull across (0.001) and a stronger one up and down (0.03) towards home make long
        // sideways swings with quicker vertical ones.
        unit->vx = Clamp(unit->vx + (unit->homeX > unit->x ? 0.001f : -0.001f), 1);
        unit->vy = Clamp(unit->vy + (unit->homeY > unit->y ? 0.03f : -0.03f), 1);
        Npc_Move(unit);
        if (g_bgMode == BG_MODE_STREAM_R) {
            unit->dir = 0;
        }
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 1);
        // The new count of 0 to 29 puts the next spark 1 to 30 acts ahead.
        if (--unit->count2 < 0) {
            FldUnit_SpawnSpark(unit, ctx);
            unit->count2 = (int16_t)(Rand_Next() % 30);
        }
        break;
    case LOOK_ARMED:
        Npc_Bob(unit, unit->homeY, 0.01f, 1.0f, true);
        Npc_FaceNearPlayer(unit);
        ArmedCycle(unit, ctx);
        break;
    default:
        Npc_Bob(unit, unit->homeY, 0.01f, 1.0f, true);
        // Mode 1 walks right at half a pixel per act until the right side is blocked, then falls
        // back to standing. The sinking, drifting and armed looks do not react to it.
        if (unit->mode == 1) {
            unit->x += 0.5f;
            unit->dir = 1;
            if (unit->hitBits & HIT_RIGHT) {
                unit->mode = 0;
            }
        } else {
            Npc_FaceNearPlayer(unit);
        }
        break;
    }
    if (look != LOOK_SINKING && look != LOOK_DRIFTING) {
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 10);
    }
    if (unit->parts) {
        unit->partCount = 2;
        FldUnitPart& part = unit->parts[1];
        // The looks are 8 pixels apart on the sheet, so look 4 takes the rows from 64 to 72.
        const float top = 32.0f + (float)look * 8;
        part.src = FRect{288, top, 304, top + 8};
        part.x = unit->dir != 0 ? unit->x + 2 : unit->x - 2;
        part.y = unit->y + 1;
    }
    // A plain ally on its walk leaves the touch latch alone; in all other cases it is updated
    // after the movement.
    if (!(look == LOOK_PLAIN && unit->mode == 1)) {
        FldUnit_UpdateTouchLatch(unit);
    }
}

} // namespace

bool NpcAct_Pod(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->x = g_mpcX;
        unit->y = g_mpcY;
        unit->mapMask = 1;
        // Until an item arms it, the kind's value is its weapon; none past the weapon table.
        unit->value = (uint8_t)Mpc_WeaponOf(unit->value);
        return true;
    case UNIT_MSG_ACT:
        PodAct(unit, (const FldInput*)arg, ctx);
        return true;
    case UNIT_MSG_MODE:
        PodMode(unit, arg);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Ally(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 3, 10);
        unit->homeX = unit->x;
        unit->homeY = unit->y;
        unit->vy = -0.2f;
        if (unit->parts) {
            // Clearing the part also clears the look kept in its frame, so this has to come before
            // SetLook.
            unit->parts[1] = FldUnitPart{};
        }
        SetLook(unit, unit->param);
        if (unit->param == LOOK_BUOYANT) {
            unit->vy = 0.18f;
        } else if (unit->param == LOOK_DRIFTING) {
            unit->vx = unit->dir == 1 ? -0.8f : 0.8f;
        }
        return true;
    case UNIT_MSG_ACT:
        AllyAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = 1;
        } else if (arg == 2) {
            // The restarted cycle may have been cut off between a shot and its release, so the
            // shooting bit is cleared along with the count.
            SetLook(unit, LOOK_ARMED);
            unit->mode = 0;
            unit->count2 = 0;
            unit->stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
        }
        return true;
    default:
        return false;
    }
}
