// Scenery and event NPCs: characters that idle, blink and face the player, props tied to a game flag,
// props that an event blows up, lifts or lights, gates, plants and decorations, and the actor that event
// scripts animate frame by frame. What a touch starts is the player's and the event reader's business.
#include "engine/rand.h"
#include "field/field_bg.h"
#include "field/fld_unit_driver.h"
#include "field/map.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <cstdlib>

namespace {

constexpr int32_t SE_DESTROY = 13;
constexpr int32_t SRT_COLLECT = 8;
constexpr int32_t SRT_DEBRIS = 9;
constexpr int32_t SRT_BUBBLE = 11;
constexpr int32_t SRT_TOUCH = 12;
constexpr int32_t SRT_BUBBLE_BURST = 16;

// The divisor must not be zero. Callers store the result in 16-bit counters, which their small
// limits fit.
int32_t RandBelow(int32_t n) {
    return Rand_Next() % n;
}

// A float as a whole number within the 16-bit range that tile coordinates and waits use.
int32_t Whole16(float v) {
    // The range is tested before the cast, because converting a float that does not fit is
    // undefined. The fraction is cut toward zero; 40000 becomes 32767, and a NaN fails both
    // comparisons and becomes -32768.
    return v >= -32768.0f && v <= 32767.0f ? (int32_t)v : (v > 0 ? 32767 : -32768);
}

bool Latched(const FldUnit* unit) {
    return (unit->stateBits & UNIT_STATE_TOUCH_LATCH) != 0;
}

void SetLatch(FldUnit* unit) {
    unit->stateBits |= UNIT_STATE_TOUCH_LATCH;
}

// All the effects start at the same point, and a count of zero makes none.
void Effects(FldUnitCtx* ctx, int32_t row, int32_t count, float x, float y) {
    for (int32_t i = 0; i < count; ++i) {
        Npc_Effect(ctx, row, x, y);
    }
}

// Idle and fidget alternate by timer, blow lasts a single act, and broken holds while the flag is
// set.
enum : uint8_t {
    BREAKABLE_IDLE = 0,
    BREAKABLE_FIDGET = 1,
    BREAKABLE_BLOW = 10,
    BREAKABLE_BROKEN = 100,
};

// The modes are tested one after another, not as alternatives, so a change made higher up is
// carried out further down in the same act. Gravity and the touch latch run in every mode.
void BreakableAct(FldUnit* unit, FldUnitCtx* ctx) {
    // The flag outranks the mode: if it is already set, even a pending blow turns into broken
    // without debris or sound.
    if (Npc_FlagSet(unit)) {
        unit->mode = BREAKABLE_BROKEN;
    }
    if (unit->mode == BREAKABLE_IDLE) {
        // Counts a random pause down to zero. The act that finds zero starts the fidget, which is
        // tested next and so begins at once.
        if (unit->count2 > 0) {
            --unit->count2;
            FldUnit_SetFrame(unit, unit->param, 0);
        } else {
            unit->mode = BREAKABLE_FIDGET;
        }
    }
    if (unit->mode == BREAKABLE_FIDGET) {
        FldUnit_Animate(unit, ANIM_LOOP, unit->param, 0, 2, 5);
        // Starting from zero, the fidget lasts 32 acts; then a new random pause is drawn.
        if (++unit->count2 > 31) {
            unit->count2 = (int16_t)RandBelow(120);
            unit->mode = BREAKABLE_IDLE;
        }
    }
    if (unit->mode == BREAKABLE_BLOW) {
        Effects(ctx, SRT_DEBRIS, 5, unit->x, unit->y);
        FldUnit_PlaySound(SE_DESTROY);
        // The flag has to be set before the broken branch below tests it. Otherwise a unit with a
        // flag number would return to idle in this very act.
        Npc_SetFlag(unit);
        unit->mode = BREAKABLE_BROKEN;
    }
    if (unit->mode == BREAKABLE_BROKEN) {
        // Without a flag number nothing can clear it: it stays broken until the field reloads.
        if (unit->flagNo != 0 && !Npc_FlagSet(unit)) {
            // Somebody cleared the flag, so the prop becomes whole again. The broken frame is
            // still set this act, and the idle one follows on the next.
            unit->count2 = (int16_t)RandBelow(120);
            unit->mode = BREAKABLE_IDLE;
        }
        FldUnit_SetFrame(unit, unit->param, 2);
    }
    Npc_Gravity(unit);
    FldUnit_UpdateTouchLatch(unit);
}

enum : uint8_t {
    // These values arrive unchanged through the MODE message, so they must match the numbers that
    // its senders use.
    ACTOR_STILL = 0,
    ACTOR_ONCE = 1,
    ACTOR_LOOP = 2,
    ACTOR_BLINK = 3,
    ACTOR_WALK = 4,
};
constexpr int16_t ACTOR_BLINK_FRAMES = 8;

// The actor's animation column, row, frame count and wait live in liveShots, moneyPopAge, value, aux.
void ActorAct(FldUnit* unit, FldUnitCtx* ctx) {
    // Read before the switch, so the resets further down affect the drawing only from the next
    // act.
    const int32_t col = unit->liveShots, row = unit->moneyPopAge;
    const int32_t frames = unit->value, wait = Whole16(unit->aux);
    switch (unit->mode) {
    case ACTOR_STILL:
        FldUnit_SetFrame(unit, col, row);
        break;
    case ACTOR_ONCE:
        // Same strip as the looping mode, but played with ANIM_HOLD instead of ANIM_LOOP.
        FldUnit_Animate(unit, ANIM_HOLD, col, row, frames, wait);
        break;
    case ACTOR_WALK:
        // The facing gives the direction: nonzero dir walks right at 1.3, zero walks left. The
        // other modes in this switch do not write vx.
        unit->vx = unit->dir != 0 ? 1.3f : -1.3f;
        FldUnit_Animate(unit, ANIM_LOOP, col, row, frames, wait);
        break;
    case ACTOR_LOOP:
        FldUnit_Animate(unit, ANIM_LOOP, col, row, frames, wait);
        break;
    case ACTOR_BLINK:
        // count1 is the phase. In 0 the normal row shows while count2 runs down; in 1 the row
        // below it shows while count2 runs up.
        if (unit->count1 == 0) {
            if (unit->count2 < 1) {
                unit->count1 = 1;
                unit->count2 = 0;
            } else {
                --unit->count2;
                FldUnit_SetFrame(unit, col, row);
            }
        } else {
            FldUnit_SetFrame(unit, col, row + 1);
            // The blink row stays for 8 acts, after which a new random pause is drawn and the
            // phase returns to 0.
            if (++unit->count2 >= ACTOR_BLINK_FRAMES) {
                unit->count2 = (int16_t)RandBelow(240);
                unit->count1 = 0;
            }
        }
        break;
    default:
        break;
    }
    // A cell size of zero, as INIT leaves it, means no picture has been chosen yet. The actor then
    // shows a fixed 8 by 8 rectangle of surface 2, and its mode is forced to still on every act,
    // so a mode sent before the size is set does not last.
    if (unit->cellW != 0 && unit->cellH != 0) {
        unit->surface = 0;
    } else {
        unit->surface = 2;
        if (unit->parts) {
            unit->parts[0].src = FRect{304, 248, 312, 256};
        }
        unit->mode = ACTOR_STILL;
        unit->liveShots = 0;
        unit->moneyPopAge = 0;
        unit->hitW = unit->hitH = 3;
    }
    // Finds the tile one row below the one holding the probe point. With x and y at 100 and a hit
    // size of 8 by 8, both coordinates give 99 / 16, cut to 6, so the tile tested is column 6, row
    // 7.
    const int32_t tx = Whole16((unit->x - 8 + (float)unit->hitW - 1) / 16);
    const int32_t ty = Whole16((unit->y - 8 + (float)unit->hitH - 1) / 16) + 1;
    // While that tile is solid, the actor is raised by 1 per act and gets no gravity. Without a
    // context or map it takes the falling branch.
    if (ctx && ctx->map && FldUnitDriver_IsSolidAttr(ctx->map->Hit(tx, ty, unit->mapMask))) {
        unit->y -= 1;
    } else {
        unit->vy += 0.06f;
        // Tested after gravity is added, so a standing actor enters the move with vy at zero
        // instead of a growing speed.
        if (unit->hitBits & HIT_FLOOR) {
            unit->vy = 0;
        }
        if (unit->vy > 1.0f) {
            unit->vy = 1.0f;
        }
    }
    Npc_Move(unit);
    FldUnit_UpdateTouchLatch(unit);
}

// Touched waits for the first touch to end, ready waits for a new one, struck plays the effect
// once, and waiting is the pause before the marker is ready again.
enum : uint8_t {
    MARKER_TOUCHED = 0,
    MARKER_READY = 1,
    MARKER_STRUCK = 10,
    MARKER_WAITING = 11,
};

void TouchMarkerAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == MARKER_TOUCHED) {
        // INIT sets the latch, so a marker created where the player stands does not fire. It
        // becomes ready only after the latch has been found clear.
        if (Latched(unit)) {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 1);
            FldUnit_UpdateTouchLatch(unit);
        } else {
            unit->mode = MARKER_READY;
        }
    } else if (unit->mode == MARKER_READY) {
        // This tests the latch left by an earlier act, before updating it. A touch registered now
        // is therefore answered on the next act.
        if (Latched(unit)) {
            unit->mode = MARKER_STRUCK;
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 1);
            FldUnit_UpdateTouchLatch(unit);
        }
    }
    if (unit->mode == MARKER_STRUCK) {
        Npc_Effect(ctx, SRT_TOUCH, unit->x, unit->y - 8);
        unit->mode = MARKER_WAITING;
        unit->count2 = 0;
    }
    if (unit->mode == MARKER_WAITING) {
        // Time counts only while the player is more than 32 away on at least one axis. Coming
        // close pauses the count but does not reset it.
        if (std::abs(g_mpcX - unit->x) > 32 || std::abs(g_mpcY - unit->y) > 32) {
            ++unit->count2;
        }
        // After 121 such acts the latch is cleared by hand, since the waiting mode does not call
        // the latch update. If it stayed set, the ready mode would strike again at once.
        if (unit->count2 > 120) {
            unit->stateBits &= (uint8_t)~UNIT_STATE_TOUCH_LATCH;
            unit->mode = MARKER_READY;
        }
        FldUnit_SetFrame(unit, 0, 2);
    }
}

void BubbleRockAct(FldUnit* unit, FldUnitCtx* ctx) {
    // The burst is handled first and puts the mode back to 0, so the rock carries on with its
    // normal act without a gap.
    if (unit->mode == 10) {
        Npc_Effect(ctx, SRT_BUBBLE_BURST, unit->x - 12, unit->y - 12);
        unit->mode = 0;
        unit->count2 = 0;
    }
    // Any other mode freezes the rock: no gravity, bubbles, animation or latch update.
    if (unit->mode != 0) {
        return;
    }
    Npc_Gravity(unit);
    // A rock that lacks its event flag gets it on act 31. The count advances only while the flag
    // is missing; if something removes the flag later, the count is already past 30 and the flag
    // returns on the next act.
    if (!(unit->flags & UNIT_EVENT) && ++unit->count1 > 30) {
        unit->flags |= UNIT_EVENT;
    }
    // The counter restarts at a random value, so the gaps vary: a restart at 40 gives the next
    // bubble after 51 acts.
    if (++unit->count2 > 90) {
        Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
        unit->count2 = (int16_t)RandBelow(60);
    }
    FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 1);
    FldUnit_UpdateTouchLatch(unit);
}

void SleeperAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == 0) {
        if (++unit->count2 > 120) {
            Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
            unit->count2 = 0;
        }
        if (!Npc_FlagSet(unit)) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            // The set flag takes away both contact bits as the mode changes; the test below then
            // shows the second picture in the same act.
            unit->contactBits &= (uint8_t) ~(UNIT_CONTACT_SOLID | UNIT_CONTACT_WEARS);
            unit->mode = 1;
        }
    }
    if (unit->mode == 1) {
        // The flag is checked again while it is on, so clearing it leads back to mode 0 and the
        // first picture.
        if (!Npc_FlagSet(unit)) {
            unit->mode = 0;
        }
        FldUnit_SetFrame(unit, 0, 1);
    }
    FldUnit_UpdateTouchLatch(unit);
}

void RisingPropAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == 0) {
        // Uses the stored homeY as the height to bob around, which is why that value must be set
        // before the first act.
        Npc_Bob(unit, unit->homeY, 0.01f, 1.0f, true);
        Npc_FaceNearPlayer(unit);
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 10);
        FldUnit_UpdateTouchLatch(unit);
        return;
    }
    // Runs once per MODE 1. The rise below begins in the same act, so the first step is not
    // delayed.
    if (unit->mode == 10) {
        Effects(ctx, SRT_DEBRIS, 5, unit->x, unit->y);
        FldUnit_PlaySound(SE_DESTROY);
        unit->count2 = 0;
        unit->mode = 11;
    }
    if (unit->mode == 11) {
        unit->y -= 1;
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 4);
        if (++unit->count2 >= 32) {
            // After 32 steps of 1 the new height becomes the home height. Otherwise bobbing would
            // still refer to the place the prop rose from.
            unit->homeY = unit->y;
            unit->mode = 0;
        }
    }
}

void IdlerAct(FldUnit* unit) {
    Npc_FaceNearPlayer(unit);
    // Each param owns two rows of the sheet, so param 2 starts at row 4.
    const int32_t row = unit->param * 2;
    if (unit->mode == 0) {
        // The random pause shows the first frame; when it reaches zero, 20 acts of animation start
        // at once and a new pause follows.
        if (unit->count2 > 0) {
            --unit->count2;
            FldUnit_SetFrame(unit, 0, row);
        } else {
            unit->mode = 1;
            unit->count2 = 0;
        }
    }
    if (unit->mode == 1) {
        FldUnit_Animate(unit, ANIM_LOOP, 0, row, 2, 5);
        if (++unit->count2 >= 20) {
            unit->count2 = (int16_t)RandBelow(120);
            unit->mode = 0;
        }
    }
    FldUnit_UpdateTouchLatch(unit);
}

// Latched and broken look the same. They differ in that latched still updates the touch latch.
enum : uint8_t {
    DESTRUCT_WHOLE = 0,
    DESTRUCT_LATCHED = 1,
    DESTRUCT_BROKEN = 2,
};

void DestructibleAct(FldUnit* unit, FldUnitCtx* ctx) {
    // Each param has three rows, two animated and one broken: param 1 animates rows 3 and 4 and
    // breaks to row 5.
    const int32_t broken = unit->param * 3 + 2;
    if (unit->mode == DESTRUCT_WHOLE) {
        FldUnit_Animate(unit, ANIM_LOOP, 0, unit->param * 3, 2, 48);
        FldUnit_UpdateTouchLatch(unit);
        // Life is only read here; the HIT message goes to FldUnit_OnHit. Leaving the whole mode
        // makes the debris appear once.
        if (unit->life == 0) {
            unit->mode = DESTRUCT_BROKEN;
            // The broken prop gives up its touch and death events and no longer blocks. MODE 0 can
            // put all three back.
            unit->flags &= (uint8_t) ~(UNIT_EVENT | UNIT_DEATH_EVENT);
            unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
            Effects(ctx, SRT_DEBRIS, 3, unit->x, unit->y);
            FldUnit_UpdateTouchLatch(unit);
            // Replaces the animated frame set earlier in this act, so the broken picture shows
            // without delay.
            FldUnit_SetFrame(unit, 0, broken);
        }
    } else if (unit->mode == DESTRUCT_LATCHED) {
        FldUnit_UpdateTouchLatch(unit);
        FldUnit_SetFrame(unit, 0, broken);
    } else if (unit->mode == DESTRUCT_BROKEN) {
        FldUnit_SetFrame(unit, 0, broken);
    }
}

void DestructibleMode(FldUnit* unit, intptr_t arg) {
    switch (arg) {
    case 0:
        // Life is refilled only from zero, so restoring a prop that is merely damaged does not
        // heal it.
        if (unit->life == 0) {
            unit->life = unit->lifeMax;
        }
        unit->mode = DESTRUCT_WHOLE;
        // INIT raised flagNo by one for a prop with a death event, so the test works even when its
        // flag number was 0. The touch event is remembered through aux in the same way.
        if (unit->flagNo != 0) {
            unit->flags |= UNIT_DEATH_EVENT;
        }
        if (unit->aux != 0) {
            unit->flags |= UNIT_EVENT;
        }
        // A death with its event took the contact: a restored prop takes hits again.
        unit->contactBits |= UNIT_CONTACT_SOLID | UNIT_CONTACT_HITS;
        break;
    case 1:
        // Breaks the prop silently: the mode skips past the whole branch of the act, so no debris
        // appears.
        unit->flags &= (uint8_t) ~(UNIT_EVENT | UNIT_DEATH_EVENT);
        unit->life = 0;
        unit->mode = DESTRUCT_BROKEN;
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        break;
    case 2:
        // Also broken without debris, but unlike arg 1 the event flags stay and the touch latch
        // keeps updating.
        unit->life = 0;
        unit->mode = DESTRUCT_LATCHED;
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        break;
    case 3:
        // Only stops the prop from blocking; its life, mode and picture are unchanged.
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        break;
    default:
        break;
    }
}

void FlagGateAct(FldUnit* unit) {
    if (Npc_FlagSet(unit)) {
        unit->mode = 10;
    }
    if (unit->mode == 0) {
        // Set again on every closed act, so a gate whose flag was cleared becomes solid once more.
        unit->contactBits |= UNIT_CONTACT_SOLID | UNIT_CONTACT_WEARS;
        FldUnit_SetFrame(unit, 0, 0);
        FldUnit_UpdateTouchLatch(unit);
    } else if (unit->mode == 10) {
        // Reaches the closed mode when the flag has been cleared since. The lines below still keep
        // the gate open for this act, and the next one closes it.
        if (!Npc_FlagSet(unit)) {
            unit->mode = 0;
        }
        unit->flags &= (uint8_t)~UNIT_EVENT;
        unit->contactBits &= (uint8_t) ~(UNIT_CONTACT_SOLID | UNIT_CONTACT_WEARS);
        FldUnit_SetFrame(unit, 0, 1);
    }
}

void LampAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == 0) {
        FldUnit_Animate(unit, ANIM_LOOP, unit->param, 0, 2, 2);
    } else if (unit->mode == 10) {
        // Mode 10 lasts one act: it plays the effect and goes on to 20, which only holds the final
        // picture.
        Npc_Effect(ctx, SRT_COLLECT, unit->x, unit->y);
        unit->mode = 20;
        unit->stateBits |= UNIT_STATE_NOT_COUNTED;
        FldUnit_SetFrame(unit, unit->param, 2);
    } else if (unit->mode == 20) {
        FldUnit_SetFrame(unit, unit->param, 2);
    }
}

// Loops a strip and updates the latch: the whole act of several decorations.
void LoopAndLatch(FldUnit* unit, int32_t row, int32_t frames, int32_t wait) {
    FldUnit_Animate(unit, ANIM_LOOP, 0, row, frames, wait);
    FldUnit_UpdateTouchLatch(unit);
}

} // namespace

bool NpcAct_TouchMarker(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->flags |= UNIT_EVENT;
        // Setting the latch in advance, together with the touched mode, makes the marker wait
        // until it is clear before it can fire.
        SetLatch(unit);
        unit->mode = MARKER_TOUCHED;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        TouchMarkerAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool NpcAct_BubbleRock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // Starts the bubble counter between 30 and 89, so the first bubble comes early and rocks
        // placed together differ.
        unit->count2 = (int16_t)(RandBelow(60) + 30);
        unit->count1 = 0;
        return true;
    case UNIT_MSG_ACT:
        BubbleRockAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = 10;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Breakable(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->count2 = (int16_t)RandBelow(120);
        // A prop whose flag was set earlier starts broken, with no debris or sound.
        if (Npc_FlagSet(unit)) {
            unit->mode = BREAKABLE_BROKEN;
        }
        return true;
    case UNIT_MSG_ACT:
        BreakableAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = BREAKABLE_BLOW;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Weed(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 3, 4);
        // The facing decides the side: nonzero dir shifts the plant 4 up, zero shifts it 4 down.
        unit->y += unit->dir != 0 ? -4.0f : 4.0f;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        // The background mode is read on every act, so the plant switches strips as soon as the
        // stream direction changes.
        FldUnit_Animate(unit, ANIM_LOOP, 0, g_bgMode == BG_MODE_STREAM_R ? 3 : 0, 3, 1);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Sleeper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetLatch(unit);
        unit->stateBits &= (uint8_t)~UNIT_STATE_NUMBERS;
        unit->contactBits |= UNIT_CONTACT_WEARS;
        unit->count2 = (int16_t)RandBelow(120);
        unit->y += 3;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        SleeperAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Decor15(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->y += 2;
        return true;
    case UNIT_MSG_ACT:
        LoopAndLatch(unit, unit->param * 2, 2, 24);
        return true;
    default:
        return false;
    }
}

bool NpcAct_RisingProp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // The home position must be stored at INIT, because the first act already bobs around it;
        // the small upward speed sets the motion going.
        unit->homeX = unit->x;
        unit->homeY = unit->y;
        unit->vy = -0.2f;
        return true;
    case UNIT_MSG_ACT:
        RisingPropAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = 10;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Static17(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        if (unit->param == 0) {
            unit->y -= 24;
        } else if (unit->param == 1) {
            unit->y -= 16;
            unit->sheetX = (int16_t)(unit->sheetX + 16);
            unit->sheetY = 464;
            unit->cellH = 48;
        }
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        FldUnit_SetFrame(unit, 0, 0);
        return true;
    default:
        return false;
    }
}

bool NpcAct_SolidProp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->stateBits &= (uint8_t)~UNIT_STATE_NUMBERS;
        unit->contactBits |= UNIT_CONTACT_SOLID;
        Npc_RandomizeAnim(unit, 2, 4);
        // For this prop the flag condition bit also selects the facing.
        if (unit->flags & UNIT_IF_FLAG_CLEAR) {
            unit->dir = 1;
        }
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        LoopAndLatch(unit, 0, 2, 4);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Watcher(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->y -= 1;
        return true;
    case UNIT_MSG_ACT: {
        const bool right = unit->dir != 0;
        // The box reaches 80 on the side the unit faces and 20 behind it, so a player at its back
        // is noticed only close by.
        const bool seen = FldUnit_PlayerInBox(unit, right ? 20.0f : 80.0f, 60, right ? 80.0f : 20.0f, 8);
        FldUnit_SetFrame(unit, 0, seen ? 1 : 0);
        FldUnit_UpdateTouchLatch(unit);
        return true;
    }
    default:
        return false;
    }
}

bool NpcAct_Idler(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetLatch(unit);
        unit->count2 = (int16_t)RandBelow(120);
        return true;
    case UNIT_MSG_ACT:
        IdlerAct(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_FlagProp(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetLatch(unit);
        unit->y -= 4;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        // Tested on every act: a set flag stops the animation on its first frame, and clearing the
        // flag starts it again.
        if (Npc_FlagSet(unit)) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 14);
        }
        FldUnit_UpdateTouchLatch(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Gate(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->contactBits |= UNIT_CONTACT_SOLID;
        unit->y -= 2;
        return true;
    case UNIT_MSG_ACT:
        LoopAndLatch(unit, 0, 2, 24);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            // Opening only removes the blocking; the animation goes on unchanged, and no message
            // here closes the gate again.
            unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Destructible(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->contactBits |= UNIT_CONTACT_SOLID;
        // Both remembered for MODE 0: the death-event flag as flagNo + 1, the touch event in aux.
        if (unit->flags & UNIT_DEATH_EVENT) {
            unit->flagNo = (uint16_t)(unit->flagNo + 1);
        }
        if (unit->flags & UNIT_EVENT) {
            unit->aux += 1;
        }
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        DestructibleAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        DestructibleMode(unit, arg);
        return true;
    default:
        return false;
    }
}

bool NpcAct_BubbleVent(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetLatch(unit);
        unit->count2 = (int16_t)RandBelow(120);
        return true;
    case UNIT_MSG_ACT:
        // Only param 0 emits bubbles. For other params the short-circuit leaves the counter
        // untouched, and param just selects the column.
        if (unit->param == 0 && ++unit->count2 > 120) {
            Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
            unit->count2 = 0;
        }
        FldUnit_SetFrame(unit, unit->param, 0);
        FldUnit_UpdateTouchLatch(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Decor50(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->y -= 8;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        LoopAndLatch(unit, 0, 3, 6);
        return true;
    default:
        return false;
    }
}

bool NpcAct_FlagGate(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // Starts in the open mode when the flag is already set; FlagGateAct clears the contact
        // bits on the first act.
        if (Npc_FlagSet(unit)) {
            unit->mode = 10;
        }
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        FlagGateAct(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_FloatProp(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 3, 10);
        unit->homeX = unit->x;
        unit->homeY = unit->y;
        unit->vy = -0.2f;
        return true;
    case UNIT_MSG_ACT:
        Npc_Bob(unit, unit->homeY, 0.01f, 1.0f, true);
        Npc_FaceNearPlayer(unit);
        LoopAndLatch(unit, 0, 2, 60);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Decor66(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->y += 8;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        LoopAndLatch(unit, unit->param * 2, 2, 60);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Lamp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        LampAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        // Arg 1 goes through mode 10 with its effect, arg 2 jumps to the finished state without
        // it, and any other value returns the lamp to its looping picture.
        unit->mode = arg == 1 ? 10 : arg == 2 ? 20 : 0;
        return true;
    default:
        return false;
    }
}

bool NpcAct_Actor(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->sheetX = unit->sheetY = 0;
        // The zero cell size is what ActorAct takes as no picture chosen, so a new actor uses the
        // small fixed rectangle until a size is set.
        unit->cellW = unit->cellH = 0;
        unit->aux = 0;
        unit->value = 0;
        unit->liveShots = 0;
        unit->moneyPopAge = 0;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        ActorAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        // The argument is cut to eight bits and not checked. A value without a case leaves the
        // frame as it is, while gravity, movement and the latch still run.
        unit->mode = (uint8_t)arg;
        return true;
    default:
        return false;
    }
}
