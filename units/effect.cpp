/*
 * Moves, animates and removes short visual effects, with one act routine per kind. A routine
 * answers true for a message it handles: INIT, where a kind needs it, sets speed, place or timer,
 * and each ACT moves the unit a step and shows a cell. Most kinds end when their strip runs out;
 * the others watch a counter or their height and clear flags themselves. Effect_Scatter queues a
 * new effect as a request, and the explosion uses it to spray bursts while setting no frame of its
 * own.
 */
#include "units/effect.h"

#include "engine/rand.h"
#include "field/field_bg.h"
#include "field/req_unit.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

namespace {

// The effect's strip of n cells below cell (0, 0), each shown for w + 1 acts; the act that steps past
// the last cell removes it.
void Strip(FldUnit* effect, int32_t n, int32_t w) {
    FldUnit_AnimateStrip(effect, ANIM_ONCE, n, w);
}

void Move(FldUnit* effect) {
    effect->x += effect->vx;
    effect->y += effect->vy;
}

// The routine of a kind that only plays its strip.
bool StripOnly(FldUnit* effect, int32_t message, int32_t n, int32_t w) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    Strip(effect, n, w);
    return true;
}

// Takes the stream modes as one unbroken run of values, so a mode added between these two counts
// as a stream as well.
bool IsStreamMode(int32_t mode) {
    return mode >= BG_MODE_STREAM_L && mode <= BG_MODE_STREAM_RL;
}

// rand() mod n, drawn even when n is 0 or less (then 0).
int32_t RandBelow(int32_t n) {
    // Drawn before n is tested, so a zero size uses up a random number too and later draws keep
    // their order.
    const int32_t r = Rand_Next();
    return n > 0 ? r % n : 0;
}

// -0.5 to 0.484 in steps of 1/64.
float DebrisSpeed() {
    return ((float)(Rand_Next() % 64) / 32.0f - 1.0f) * 0.5f;
}

} // namespace

void Effect_Scatter(int32_t row, float x, float y, int32_t w, int32_t h, ReqUnit* requests) {
    const int32_t dx = RandBelow(w);
    const int32_t dy = RandBelow(h);
    if (requests) {
        // With w 16 the offset is 0 to 15 less 8, so the effect lands between x - 8 and x + 7.
        requests->Push(UNIT_KIND_SRT, row, x - (float)(w / 2) + (float)dx, y - (float)(h / 2) + (float)dy);
    }
}

bool SrtAct_Puff(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    return StripOnly(unit, message, 5, 2);
}

bool SrtAct_Pop(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        unit->dir = Rand_Next() % 2 == 0 ? 1 : 0;
        return true;
    }
    return StripOnly(unit, message, 3, 1);
}

bool SrtAct_Burst(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    return StripOnly(unit, message, 5, 2);
}

// Rises 0.2 pixels an act through two cells of 21 acts each, about 8 pixels in all.
bool SrtAct_SlowRise(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    unit->y -= 0.2f;
    Strip(unit, 2, 20);
    return true;
}

bool SrtAct_Flash(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    return StripOnly(unit, message, 1, 2);
}

bool SrtAct_Spark(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        // param picks the way out: 0 left, 1 up, 2 right, 3 down. Another value sets no speed
        // here.
        switch (unit->param) {
        case 0:
            unit->vx = -3.0f;
            break;
        case 1:
            unit->vy = -3.0f;
            break;
        case 2:
            unit->vx = 3.0f;
            break;
        case 3:
            unit->vy = 3.0f;
            break;
        default:
            break;
        }
        if (unit->dir == 1) {
            // Starts ahead and flies back, speeding up.
            unit->x += 10.0f * unit->vx;
            unit->y += 10.0f * unit->vy;
            // The offsets above need the outward speed, so it is turned round only now: -3 has put
            // the spark 30 pixels to the left and becomes 0.69 back to the right.
            unit->vx = -0.23f * unit->vx;
            unit->vy = -0.23f * unit->vy;
        }
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    Move(unit);
    if (!IsStreamMode(g_bgMode)) {
        // Outside a stream the returning spark gains 4% an act and covers its 30 pixels in about
        // 26 acts, just inside the strip's 28; the outgoing one loses 8% an act. In a stream the
        // speed stays constant.
        const float factor = unit->dir == 1 ? 1.04f : 0.92f;
        unit->vx *= factor;
        unit->vy *= factor;
    }
    Strip(unit, 4, 6);
    return true;
}

// Sinks from 0.5 pixels an act, losing a tenth each time, so it settles about 3 pixels lower
// within its nine acts.
bool SrtAct_StrokeBubble(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        unit->vy = 0.5f;
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    unit->y += unit->vy;
    unit->vy *= 0.9f;
    Strip(unit, 3, 2);
    return true;
}

// dir is the facing of the unit that left the bubble, so 0 (left) sends it right, away behind the
// swimmer. The damping stops it after about 14 pixels.
bool SrtAct_TailBubble(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        unit->vx = unit->dir == 0 ? 3.0f : -3.0f;
        unit->vy = 0;
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    Move(unit);
    unit->vx *= 0.83f;
    unit->vy *= 0.83f;
    Strip(unit, 4, 1);
    return true;
}

bool SrtAct_Strip4(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    return StripOnly(unit, message, 4, 3);
}

bool SrtAct_Debris(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        unit->vx = DebrisSpeed();
        unit->vy = DebrisSpeed();
        // Starts three steps along its own path, so pieces made at one point are already apart
        // when first shown.
        unit->x += 3.0f * unit->vx;
        unit->y += 3.0f * unit->vy;
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    Move(unit);
    Strip(unit, 6, 5);
    return true;
}

// Picks its own place, x 16 to 255 and y 144 to 223, whatever position it was requested at. It
// then speeds up by 0.01 an act; from rest at y 144 it passes 48 on act 139. Its animation loops,
// so the height test is what ends it.
bool SrtAct_AmbientBubble(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        FldUnit_RandomizeAnim(unit->parts, 2, 4);
        unit->x = (float)(Rand_Next() % 240 + 16);
        unit->y = (float)(Rand_Next() % 80 + 144);
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    if (unit->mode == 0) {
        FldUnit_Animate(unit, ANIM_LOOP, 0, 2, 2, 4);
    }
    unit->vy -= 0.01f;
    unit->y += unit->vy;
    if (unit->y < 48.0f) {
        unit->flags = 0;
    }
    return true;
}

bool SrtAct_Strip3(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    return StripOnly(unit, message, 3, 2);
}

// Climbs one pixel on each of the first seven acts, then stands still for 119. count2 times both
// phases and has to start at 0.
bool SrtAct_RiseAndHold(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    if (unit->mode == 0) {
        if (++unit->count2 < 8) {
            unit->y -= 1.0f;
            FldUnit_SetFrame(unit, 0, 0);
            return true;
        }
        // Falls through to the hold below, so the eighth act already counts as its first and still
        // sets a frame.
        unit->mode = 1;
        unit->count2 = 0;
    }
    if (++unit->count2 > 119) {
        unit->flags = 0;
    } else {
        FldUnit_SetFrame(unit, 0, 0);
    }
    return true;
}

bool SrtAct_GunFlash(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    return StripOnly(unit, message, 4, 2);
}

bool SrtAct_Sparkle(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    unit->y -= 0.5f;
    Strip(unit, 5, 4);
    return true;
}

bool SrtAct_Drift(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_INIT) {
        // dir only gives the direction of travel here, so the picture must not be mirrored by it.
        unit->drawBits |= UNIT_DRAW_NO_MIRROR;
        unit->vx = unit->dir == 0 ? -1.0f : 1.0f;
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    Move(unit);
    Strip(unit, 4, 6);
    return true;
}

bool SrtAct_Blinker(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    ++unit->count2;
    if (unit->count2 >= 160) {
        unit->flags = 0;
        return true;
    }
    // Hidden while count2 is 25 to 31 and 57 to 63, which makes two blinks; from 64 it stays
    // visible until it is removed at 160.
    if (unit->count2 < 64 && unit->count2 % 32 > 24) {
        unit->drawBits |= UNIT_DRAW_HIDDEN;
    } else {
        unit->drawBits &= (uint8_t)~UNIT_DRAW_HIDDEN;
    }
    FldUnit_SetFrame(unit, 0, 0);
    return true;
}

// INIT replaces the size number in param with a box in pixels, so it must run just once: a second
// INIT would read 32 as an unknown size and fall back to 16.
bool SrtAct_Explosion(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    if (message == UNIT_MSG_INIT) {
        // The box size is kept in param, the timer in count2.
        switch (unit->param) {
        case 2:
            unit->param = 32;
            unit->count2 = 13;
            break;
        case 3:
            unit->param = 48;
            unit->count2 = 17;
            break;
        case 4:
            unit->param = 64;
            unit->count2 = 21;
            break;
        default:
            unit->param = 16;
            unit->count2 = 13;
            break;
        }
        return true;
    }
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    --unit->count2;
    // A timer of 13 gives bursts at 12, 8, 4 and 0, four in all; 17 gives five and 21 gives six.
    // The last one is pushed in the same act that removes the unit.
    if (unit->count2 % 4 == 0) {
        Effect_Scatter(2, unit->x, unit->y, unit->param, unit->param, ctx ? ctx->requests : nullptr);
    }
    if (unit->count2 < 1) {
        unit->flags = 0;
    }
    return true;
}

bool SrtAct_PlayerMark(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    // With param 1 the mark sticks to the player by copying the position Mpc_Act publishes;
    // otherwise it stays where it was made.
    if (unit->param == 1) {
        unit->x = g_mpcX;
        unit->y = g_mpcY;
    }
    Strip(unit, 4, 3);
    return true;
}
