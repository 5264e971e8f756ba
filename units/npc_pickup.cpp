// Pick-ups and drops: coins, healing worms and bubbles, the bouncing healer and the collectible marker.
// The routines move, animate and time the unit; the player's routine takes it on contact.
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <cmath>

namespace {

// Added to vy on each act before the move, so a coin falling from rest reaches the cap of 1.0 on
// the seventeenth step (17 x 0.06 = 1.02).
constexpr float COIN_GRAVITY = 0.06f;
// Compared with count1, which rises by one per bounce and also while a magnet pulls a bouncing
// coin.
constexpr int16_t COIN_BOUNCES = 13;
constexpr int16_t COIN_BLINK_AFTER = 9;
constexpr float COIN_FALL_MAX = 1.0f;
constexpr float MAGNET_RANGE_X = 104, MAGNET_RANGE_Y = 96;
constexpr float MAGNET_SPEED = 1.2f;
constexpr int32_t SE_COIN_FIRST = 54, SE_COIN_AGAIN = 55, SE_COLLECT = 26;
constexpr int32_t SRT_COIN_GLINT = 18, SRT_COLLECT = 8;
// Timed healers: blinking above the first count, gone above the second.
constexpr int16_t TIMED_BLINK = 300, TIMED_END = 420;
// From a count of zero the timer runs singly for 360 acts, then doubly; act 421 leaves 482 and
// removes the unit.
constexpr int16_t DROP_BLINK = 360, DROP_END = 480;

enum : uint8_t {
    WORM_DRIFT = 0,
    WORM_TIMED = 10,
    WORM_DIAGONAL = 20,
};

enum : uint8_t {
    COLLECT_WAITING = 0,
    COLLECT_TAKEN = 10,
    COLLECT_FLAGGED = 11,
};

// Needs both the toggle and a player near enough. CoinAct asks twice per act: once to suppress the
// bounce, once to steer.
bool MagnetPulls(const FldUnit* unit) {
    return g_toggleFlags[0] &&
           FldUnit_PlayerInBox(unit, MAGNET_RANGE_X, MAGNET_RANGE_Y, MAGNET_RANGE_X, MAGNET_RANGE_Y);
}

// Counts a timer on; past `blink` it runs twice as fast with the unit blinking; past `end` the unit is
// removed. True when it was removed.
bool RunTimer(FldUnit* unit, int16_t blink, int16_t end) {
    ++unit->count2;
    // With limits 300 and 420, call 301 leaves 302 and call 361 leaves 422, which is the first
    // count past the end. The slow part therefore lasts 300 calls and the blinking part 60 before
    // removal.
    if (unit->count2 > blink) {
        ++unit->count2;
        Npc_Blink(unit, unit->count2);
    }
    if (unit->count2 > end) {
        unit->flags = 0;
        return true;
    }
    return false;
}

void CoinInit(FldUnit* unit) {
    static const uint8_t VALUES[7] = {1, 1, 3, 10, 30, 100, 255};
    // At creation dir carries the choice of behaviour: 1 makes a bouncing coin that expires. It
    // must be read before the next line clears it.
    unit->mode = unit->dir == 1 ? 1 : 0;
    unit->dir = 0;
    // CoinAct draws column param - 1, so a param of 0 is raised to 1 here. Param 4, for example,
    // is worth 30 and uses column 3.
    if (unit->param == 0) {
        unit->param = 1;
    }
    if (unit->param < 7) {
        unit->value = VALUES[unit->param];
    }
    Npc_RandomizeAnim(unit, 4, 2);
}

void CoinAct(FldUnit* unit, FldUnitCtx* ctx) {
    if (unit->mode == 0) {
        unit->vy += COIN_GRAVITY;
        if (unit->hitBits & HIT_FLOOR) {
            unit->vy = 0;
        }
    } else if (unit->mode == 1) {
        unit->vy += COIN_GRAVITY;
        // A pulled coin does not bounce, so landing then costs it no life and makes no sound.
        if ((unit->hitBits & HIT_FLOOR) && !MagnetPulls(unit)) {
            // The sound is chosen before count1 goes up; otherwise the first-bounce sound could
            // not play.
            FldUnit_PlaySound(unit->count1 == 0 ? SE_COIN_FIRST : SE_COIN_AGAIN);
            ++unit->count1;
            unit->vy = -1.0f;
        }
        if (unit->count1 > COIN_BLINK_AFTER) {
            ++unit->count2;
            Npc_Blink(unit, unit->count2);
        }
        // The speed is checked along with the wall bit, so a coin already leaving the wall is not
        // turned again. It leaves at a fixed 0.1, whatever its speed was.
        if ((unit->hitBits & HIT_LEFT) && unit->vx < 0) {
            unit->vx = 0.1f;
        } else if ((unit->hitBits & HIT_RIGHT) && unit->vx > 0) {
            unit->vx = -0.1f;
        }
    }
    // Only bouncing coins raise count1 in this routine, so a mode 0 coin does not run out this
    // way. The thirteenth count removes the coin before it is moved or drawn.
    if (unit->count1 >= COIN_BOUNCES) {
        unit->flags = 0;
        return;
    }
    // This limits falling only. It also trims a downward magnet pull, which may set vy as high as
    // 1.2, to 1.0 on the following act.
    if (unit->vy > COIN_FALL_MAX) {
        unit->vy = COIN_FALL_MAX;
    }
    Npc_Move(unit);
    // The pull replaces the velocity after this act's move, so it takes effect on the next one.
    // Its length is 1.2 at any distance, because the cosine and sine come from the angle alone.
    if (MagnetPulls(unit)) {
        const double angle = Angle_FromVector(g_mpcX - unit->x, g_mpcY - unit->y);
        unit->vx = (float)std::cos(angle) * MAGNET_SPEED;
        unit->vy = (float)std::sin(angle) * MAGNET_SPEED;
        // Counts pulled acts and wraps to 0 after 100. A bouncing coin loses a life at 20, 40 and
        // 60; without that it could not expire while the magnet holds off its bounces.
        unit->aux += 1;
        if (unit->aux > 100) {
            unit->aux = 0;
        }
        if (unit->aux == 20 || unit->aux == 40 || unit->aux == 60) {
            if (unit->mode == 1) {
                ++unit->count1;
            }
            if (unit->aux != 60) {
                Npc_Effect(ctx, SRT_COIN_GLINT, g_mpcX, g_mpcY, 1);
            }
        }
    }
    FldUnit_Animate(unit, ANIM_LOOP, unit->param - 1, 0, 4, 4);
}

void WormInit(FldUnit* unit) {
    static const float DIAGONALS[4][2] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    if (unit->param == 0) {
        unit->mode = WORM_DRIFT;
        unit->damage = -2;
        Npc_RandomizeAnim(unit, 3, 4);
    } else if (unit->param == 1) {
        unit->mode = WORM_TIMED;
        unit->damage = -1;
        Npc_RandomizeAnim(unit, 3, 4);
    } else if (unit->param >= 20 && unit->param <= 23) {
        unit->mode = WORM_DIAGONAL;
        unit->damage = -2;
        unit->vx = DIAGONALS[unit->param - 20][0];
        unit->vy = DIAGONALS[unit->param - 20][1];
        Npc_RandomizeAnim(unit, 2, 4);
    } else {
        // Other params get an animation start but leave mode and damage as they were.
        Npc_RandomizeAnim(unit, 3, 4);
    }
}

void WormAct(FldUnit* unit) {
    if (unit->mode == WORM_DRIFT) {
        Npc_StreamDrift(unit);
        Npc_Move(unit);
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 4);
    } else if (unit->mode == WORM_TIMED) {
        // This kind does not move here. Once the timer has removed it, the animation is skipped.
        if (!RunTimer(unit, TIMED_BLINK, TIMED_END)) {
            FldUnit_Animate(unit, ANIM_LOOP, 3, 0, 2, 2);
        }
    } else if (unit->mode == WORM_DIAGONAL) {
        Npc_BounceOffWalls(unit);
        Npc_Move(unit);
        // The picture follows the velocity after the wall test: (-2, 2) gives column 1, row 2.
        FldUnit_Animate(unit, ANIM_LOOP, unit->vx < 0 ? 1 : 2, unit->vy < 0 ? 0 : 2, 2, 4);
    }
}

// Flag number 0 means no flag, and a missing flag table also counts as not set.
bool FlagIsSet(const FldUnit* unit) {
    return unit->flagNo != 0 && g_gameFlags && g_gameFlags->Test(unit->flagNo);
}

} // namespace

bool NpcAct_BounceHealer(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->vx = 0.5f;
        unit->vy = 0.5f;
        unit->damage = -3;
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        Npc_BounceOffWalls(unit);
        Npc_Move(unit);
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 6);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Worm(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        WormInit(unit);
        return true;
    case UNIT_MSG_ACT:
        WormAct(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Collectible(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 2, 2);
        if (FlagIsSet(unit)) {
            unit->mode = COLLECT_FLAGGED;
        }
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        if (unit->mode == COLLECT_WAITING) {
            if (FldUnit_PlayerInBox(unit, 6, 6, 6, 6)) {
                FldUnit_PlaySound(SE_COLLECT);
                Npc_Effect(ctx, SRT_COLLECT, unit->x, unit->y);
                // Leaving the waiting mode in the same act makes the sound and effect happen once
                // per pick-up. This routine does not set the game flag itself.
                unit->mode = COLLECT_TAKEN;
                unit->stateBits |= UNIT_STATE_NOT_COUNTED;
            } else {
                FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 2);
            }
        } else if (unit->mode == COLLECT_TAKEN) {
            FldUnit_SetFrame(unit, 0, 2);
        } else if (unit->mode == COLLECT_FLAGGED) {
            FldUnit_SetFrame(unit, 0, 3);
            // The flag is watched every act, so clearing it makes the marker collectible again
            // from the next act; this act still shows row 3.
            if (!FlagIsSet(unit)) {
                unit->mode = COLLECT_WAITING;
            }
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Coin(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        CoinInit(unit);
        return true;
    case UNIT_MSG_ACT:
        CoinAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool NpcAct_DropWorm(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->damage = -1;
        Npc_RandomizeAnim(unit, 2, 2);
        return true;
    case UNIT_MSG_ACT:
        // Param 0 stays for good as far as this timer goes; other params run it. After a removal
        // the act ends without animating.
        if (unit->param != 0 && RunTimer(unit, DROP_BLINK, DROP_END)) {
            return true;
        }
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 2);
        return true;
    default:
        return false;
    }
}

bool NpcAct_StreamHealer(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->damage = unit->param == 1 ? -1 : -2;
        Npc_RandomizeAnim(unit, 3, 4);
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        Npc_StreamDrift(unit);
        Npc_Move(unit);
        // The damage set at INIT doubles as the kind: -1 is timed, -2 drifts without a timer. Both
        // have already moved by this point.
        if (unit->damage == -1) {
            if (!RunTimer(unit, TIMED_BLINK, TIMED_END)) {
                FldUnit_Animate(unit, ANIM_LOOP, 0, 3, 2, 2);
            }
        } else {
            FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 3, 4);
        }
        return true;
    default:
        return false;
    }
}
