// The scripted bosses and the shots one of them throws. A boss waits until its script sends it MODE
// values: its entrance, the fight (which binds the status bar's boss gauge to its life) and its death.
//
// States are numbered per boss; a state that hands over to the next state of its boss's list runs that
// state in the same act, any other hand-over (and every MODE) takes effect in the next act.
#include "engine/rand.h"
#include "field/req_unit.h"
#include "game/status_bar.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SE_DESTROY1 = 13, SE_DESTROY2 = 14, SE_DESTROY3 = 15, SE_HIT_WALL = 21, SE_QUAKE = 31,
                  SE_SHOT1 = 35, SE_SHOT2 = 36, SE_STREAM = 40, SE_SWELL = 42, SE_BOSS_LAND = 43,
                  SE_BOSS_JUMP = 44, SE_OCT_LAND = 45, SE_OCT_JUMP = 46, SE_APPEAR = 51;
constexpr int32_t SRT_PUFF = 0, SRT_DEBRIS = 9, SRT_BUBBLE = 10, SRT_DRIFT = 15;
constexpr int32_t NPC_AIMED_SHOT = 41, NPC_SINE_FLYER = 42, NPC_FALLING_DROP = 43, NPC_SLOW_SHOT = 45;
constexpr float DEATH_FLOOR_Y = 112.0f;

// The boss's states in list order, for the hand-over rule.
constexpr uint8_t BOSS44_STATES[] = {0, 1, 10, 11, 20, 21, 30, 40, 50, 90, 91, 92};
constexpr uint8_t BOSS40_STATES[] = {0, 10, 11, 20, 21, 30, 40, 41, 90, 91, 100};
constexpr uint8_t BOSS39_STATES[] = {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 30, 31, 32, 33, 90, 91};

template <size_t N>
bool IsNextState(const uint8_t (&states)[N], uint8_t from, uint8_t to) {
    // The loop ends one entry early, so the last state has no successor and states[i + 1] stays
    // inside the array. A state that did not change gives false, since no list holds the same
    // number twice in a row.
    for (size_t i = 0; i + 1 < N; ++i) {
        if (states[i] == from) {
            return states[i + 1] == to;
        }
    }
    return false;
}

// Runs `step` once, and again for as long as it hands over to the next state of the list.
template <size_t N, typename Step>
void RunStates(FldUnit* unit, const uint8_t (&states)[N], Step step) {
    // The mode is read anew before each pass, so a chain such as 20, 21, 30 can run through in one
    // act. The bound of N passes ends the loop whatever the steps do. The active flag is tested
    // first because a step may have removed the unit by clearing its flags.
    for (size_t guard = 0; guard < N; ++guard) {
        const uint8_t before = unit->mode;
        step();
        if (!(unit->flags & UNIT_ACTIVE) || !IsNextState(states, before, unit->mode)) {
            return;
        }
    }
}

// The gauge receives the addresses of the unit's two life fields, not their values. It therefore
// has to be unbound before the unit goes away or its slot is used for another; the death states do
// that at their start.
void BindGauge(FldUnit* unit) {
    if (g_statusBar) {
        g_statusBar->BindBoss(&unit->lifeMax, &unit->life);
    }
}

void UnbindGauge() {
    if (g_statusBar) {
        g_statusBar->BindBoss(nullptr, nullptr);
    }
}

ReqUnit* Requests(FldUnitCtx* ctx) {
    return ctx ? ctx->requests : nullptr;
}

// Pushes an NPC without an owner, so these shots do not count against the boss. Without a context
// or a request queue nothing is spawned and the caller is not told.
void PushNpc(FldUnitCtx* ctx, int32_t row, float x, float y, int32_t dir = 0, int32_t param = 0) {
    if (ReqUnit* r = Requests(ctx)) {
        r->PushFull(UNIT_KIND_NPC, row, x, y, dir, param, nullptr);
    }
}

// An effect at a random point of the box (x + dx .. + w, y + dy .. + h), x drawn first.
void EffectAround(FldUnitCtx* ctx, int32_t row, const FldUnit* unit, int32_t dx, int32_t w, int32_t dy,
                  int32_t h) {
    // The two draws stand in separate statements because the order in which function arguments are
    // evaluated is not fixed. With dx -24 and w 48 the offsets run from -24 to 23. Neither w nor h
    // may be 0.
    const float x = unit->x + (float)(dx + Rand_Next() % w);
    const float y = unit->y + (float)(dy + Rand_Next() % h);
    Npc_Effect(ctx, row, x, y);
}

void FacePlayer(FldUnit* unit) {
    // A player at exactly the same x counts as being on the left.
    unit->dir = g_mpcX > unit->x ? 1 : 0;
}

void SetHome(FldUnit* unit) {
    unit->homeX = unit->x;
    unit->homeY = unit->y;
}

// Tests only the side the unit is moving to, so contact with the wall it is just leaving does not
// count. A unit with vx 0 is not blocked.
bool BlockedAhead(const FldUnit* unit) {
    return (unit->vx > 0 && (unit->hitBits & HIT_RIGHT)) || (unit->vx < 0 && (unit->hitBits & HIT_LEFT));
}

bool OnFloor(const FldUnit* unit) {
    return (unit->hitBits & HIT_FLOOR) != 0;
}

// loop (r, n, w): n cells down from row r of column 0, stepping every w + 1 acts.
void Loop(FldUnit* unit, int32_t row, int32_t frames, int32_t wait) {
    FldUnit_Animate(unit, ANIM_LOOP, 0, row, frames, wait);
}

// `value` moved by `step` toward `target`, never past it.
float Approach(float value, float target, float step) {
    // With a step of 1, 10 moves towards 10.5 and lands on 10.5, not on 11. When value and target
    // are equal, the second branch returns the target unchanged.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// The death shake: x alternates between homeX + 2 (odd counts) and homeX, with debris and sound 14
// every 16th count.
void DeathShake(FldUnit* unit, FldUnitCtx* ctx) {
    // The caller has to have saved homeX with SetHome and to advance count2 itself. Since x is set
    // from homeX and not added to, the shake cannot drift, whatever its length.
    unit->x = unit->homeX + (unit->count2 % 2 != 0 ? 2.0f : 0.0f);
    if (unit->count2 % 16 == 0) {
        EffectAround(ctx, SRT_DEBRIS, unit, -24, 48, -16, 32);
        FldUnit_PlaySound(SE_DESTROY2);
    }
    FldUnit_SetFrame(unit, 0, 6);
}

// Two drifting effects start 12 pixels below the unit's centre, the left one with direction 0 and
// the right one with direction 1.
void LandingSplash(FldUnit* unit, FldUnitCtx* ctx) {
    if (ReqUnit* r = Requests(ctx)) {
        r->PushFull(UNIT_KIND_SRT, SRT_DRIFT, unit->x - 8, unit->y + 12, 0, 0, nullptr);
        r->PushFull(UNIT_KIND_SRT, SRT_DRIFT, unit->x + 8, unit->y + 12, 1, 0, nullptr);
    }
}

// --- Boss 44: hovers, charges at the player and bounces off walls.

void Boss44Step(FldUnit* unit, FldUnitCtx* ctx) {
    // The fight is the ring 20, 21, 30, 40, 50 and back to 20. Damage follows it: 2 while lining
    // up, 3 in the charge, 1 after the bounce, and 2 again when state 20 comes round.
    switch (unit->mode) {
    case 0:
    case 1:
        Npc_Bob(unit, unit->homeY, 0.01f, 1.0f, true);
        Npc_FaceNearPlayer(unit);
        Loop(unit, unit->mode == 0 ? 0 : 7, 3, 10);
        FldUnit_UpdateTouchLatch(unit);
        break;
    case 10:
        for (int32_t i = 0; i < 5; ++i) {
            Npc_Effect(ctx, SRT_DEBRIS, unit->x, unit->y);
        }
        FldUnit_PlaySound(SE_DESTROY1);
        unit->count2 = 0;
        unit->mode = 11;
        break;
    case 11:
        unit->y -= 1;
        ++unit->count2;
        if (unit->count2 < 128) {
            Loop(unit, 0, 3, 4);
        } else {
            // By now the boss has climbed 128 pixels, one per act. The bob of state 0 swings
            // around homeY, so homeY has to be taken at the top, or the boss would be pulled back
            // down to its old height.
            unit->homeY = unit->y;
            unit->mode = 0;
        }
        break;
    case 20:
        unit->damage = 2;
        unit->mode = 21;
        unit->count2 = 0;
        break;
    case 21:
        if ((OnFloor(unit) && unit->vy > 0) || ((unit->hitBits & HIT_CEILING) && unit->vy < 0)) {
            unit->vy = 0;
        }
        // The boss follows homeY, and homeY follows the player by at most 1 pixel per act, so a
        // quick move of the player reaches the boss with a delay. Only y changes in this state.
        unit->homeY = Approach(unit->homeY, g_mpcY, 1.0f);
        if (unit->y < unit->homeY) {
            unit->vy += 0.01f;
        } else if (unit->y > unit->homeY) {
            unit->vy -= 0.01f;
        }
        unit->vy = std::clamp(unit->vy, -1.0f, 1.0f);
        unit->y += unit->vy;
        FacePlayer(unit);
        // Counts only the acts in which the boss is within 12 pixels of the player's height. The
        // charge needs 100 of them, but not in a row: getting out of line pauses the count and
        // does not reset it.
        if (std::fabs(g_mpcY - unit->y) < 12.0f) {
            ++unit->count2;
        }
        if (unit->count2 < 100) {
            Loop(unit, 0, 3, 4);
        } else {
            unit->mode = 30;
            unit->count2 = 0;
        }
        break;
    case 30:
        ++unit->count2;
        if (unit->count2 < 30) {
            Loop(unit, 2, 2, 1);
        } else {
            // The charge direction is taken once, at its start. State 40 does not look at the
            // player again, so the player can be passed and the boss runs on to the wall.
            unit->homeX = g_mpcX;
            unit->homeY = g_mpcY;
            unit->mode = 40;
            unit->count2 = 0;
            FacePlayer(unit);
            unit->vx = unit->dir ? 4.0f : -4.0f;
            unit->vy = 0;
            unit->damage = 3;
        }
        break;
    case 40:
        ++unit->count2;
        Npc_Move(unit);
        if (unit->count2 % 4 == 0) {
            FldUnit_SpawnSpark(unit, ctx);
        }
        // There is no time limit: the wall ahead is what ends the charge. The bounce turns a speed
        // of 4 into 2 the other way, and the damage drops at once because state 50 runs in this
        // same act.
        if (BlockedAhead(unit)) {
            unit->damage = 1;
            unit->vx *= -0.5f;
            unit->count2 = 0;
            unit->mode = 50;
            Npc_Shake(10);
            FldUnit_PlaySound(SE_QUAKE);
        } else {
            Loop(unit, 4, 2, 1);
        }
        break;
    case 50:
        unit->vx *= 0.96f;
        Npc_Move(unit);
        // From a speed of 2, a factor of 0.96 per act falls to 0.1 after 74 acts. SetHome then
        // makes the place where the boss stopped the starting height of the next approach.
        if (std::fabs(unit->vx) > 0.1f) {
            Loop(unit, 0, 3, 4);
        } else {
            SetHome(unit);
            unit->vy = -0.2f;
            unit->mode = 20;
        }
        break;
    case 90:
        // Runs once and falls into 91 in the same act. SetHome has to precede the first
        // DeathShake, which places x from homeX. Damage and the solid bit go, so the dying boss no
        // longer hurts through its damage value.
        unit->mode = 91;
        unit->count2 = 0;
        UnbindGauge();
        SetHome(unit);
        unit->vx = unit->vy = 0;
        unit->damage = 0;
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        break;
    case 91:
        unit->homeY = DEATH_FLOOR_Y;
        unit->y = Approach(unit->y, DEATH_FLOOR_Y, 0.25f);
        ++unit->count2;
        // Both conditions must hold: at least 180 acts and a height within 1 pixel of the death
        // floor. A boss that dies at y 52 needs 236 acts at 0.25 each to reach 111, so it shakes
        // longer than the minimum.
        if (unit->count2 < 180 || std::fabs(unit->y - DEATH_FLOOR_Y) > 1.0f) {
            DeathShake(unit, ctx);
        } else {
            unit->mode = 92;
        }
        break;
    case 92:
        unit->dir = 0;
        unit->x -= 4;
        Loop(unit, 4, 2, 1);
        // Leaving to the left ends at the left contact bit, where clearing the flags removes the
        // unit. The gauge was already unbound in state 90.
        if (unit->hitBits & HIT_LEFT) {
            unit->flags = 0;
        }
        break;
    default:
        break;
    }
}

// --- Boss 40: stays put and throws aimed shots, sine flyers and falling drops.

void Boss40Step(FldUnit* unit, FldUnitCtx* ctx) {
    // After the opening state 10, the fight is the ring 11 closed, 20 opening, 21 open, 30
    // closing. The detour 40, 41 is taken once and comes back through 20. The WEARS bit is cleared
    // on the way into 21 and set on both ways out of it, so a new exit from 21 has to set it too.
    switch (unit->mode) {
    case 0:
        FldUnit_SetFrame(unit, 0, 2);
        break;
    case 10:
        BindGauge(unit);
        unit->mode = 11;
        // Starting at 300 uses up the wait of state 11, so the first opening begins in this same
        // act. State 30 enters 11 with 0 instead, and later rounds wait the full 300.
        unit->count2 = 300;
        break;
    case 11:
        ++unit->count2;
        if (unit->count2 < 300) {
            FldUnit_SetFrame(unit, 0, 2);
        } else {
            unit->mode = 20;
            unit->count2 = 0;
            FldUnit_PlaySound(SE_APPEAR);
        }
        break;
    case 20:
        ++unit->count2;
        if (unit->count2 < 10) {
            FldUnit_SetFrame(unit, 0, 1);
        } else {
            unit->mode = 21;
            unit->count2 = 0;
            unit->contactBits &= (uint8_t)~UNIT_CONTACT_WEARS;
        }
        break;
    case 21:
        ++unit->count2;
        // Shots leave at counts 30, 60, 90 and 120; 150 is already past the limit, so the rest of
        // the open phase is quiet.
        if (unit->count2 % 30 == 0 && unit->count2 < 140) {
            FldUnit_PlaySound(SE_SHOT2);
            PushNpc(ctx, NPC_AIMED_SHOT, unit->x, unit->y);
        }
        // count1 remembers that the detour was taken. Without it a boss with life below 20 would
        // go back to state 40 in the first act of every open phase. The test stands before the
        // time check, so low life ends the phase early.
        if (unit->life < 20 && unit->count1 == 0) {
            unit->contactBits |= UNIT_CONTACT_WEARS;
            unit->mode = 40;
            unit->count2 = 0;
            unit->count1 = 1;
        } else if (unit->count2 < 300) {
            FldUnit_SetFrame(unit, unit->invincible % 2, 0);
        } else {
            unit->contactBits |= UNIT_CONTACT_WEARS;
            unit->mode = 30;
            unit->count2 = 0;
        }
        break;
    case 30:
        ++unit->count2;
        if (unit->count2 < 10) {
            FldUnit_SetFrame(unit, 0, 1);
        } else {
            Npc_Shake(10);
            FldUnit_PlaySound(SE_QUAKE);
            unit->mode = 11;
            unit->count2 = 0;
            // All five flyers start at the boss's own position; the parameter i is what separates
            // them, as each gets a different phase from it.
            for (int32_t i = 0; i < 5; ++i) {
                PushNpc(ctx, NPC_SINE_FLYER, unit->x, unit->y, 0, i);
            }
            for (int32_t i = 0; i < 5; ++i) {
                Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
            }
        }
        break;
    case 40:
        ++unit->count2;
        if (unit->count2 < 10) {
            FldUnit_SetFrame(unit, 0, 1);
        } else {
            FldUnit_PlaySound(SE_QUAKE);
            // The length of 420 matches state 41, which also lasts 420 acts, so shaking and drops
            // end together.
            Npc_Shake(420);
            unit->mode = 41;
            unit->count2 = 0;
        }
        break;
    case 41:
        ++unit->count2;
        if (unit->count2 % 32 == 0) {
            // Drops fall at counts 32, 64 and so on up to 416, which makes 13. With the player at
            // x 100 they land between 68 and 147. Clamping the centre to 48 to 192 keeps x between
            // 16 and 239 when the player stands near a side.
            const float h = std::clamp(g_mpcX, 48.0f, 192.0f);
            const float x = h - 32.0f + (float)(Rand_Next() % 80);
            PushNpc(ctx, NPC_FALLING_DROP, x, 64.0f);
            FldUnit_PlaySound(SE_QUAKE);
            Npc_Effect(ctx, SRT_BUBBLE, x, 64.0f);
        }
        if (unit->count2 > 419) {
            unit->mode = 20;
            unit->count2 = 0;
        } else {
            FldUnit_SetFrame(unit, 0, 2);
        }
        break;
    case 90:
        unit->mode = 91;
        unit->count2 = 0;
        // All contact bits go at once here, where the other two bosses give up only the solid one.
        unit->contactBits = 0;
        UnbindGauge();
        break;
    case 91:
        ++unit->count2;
        if (unit->count2 < 180) {
            // A shake of 2 is requested anew in each act, so the shaking lasts as long as this
            // state and needs no end of its own.
            Npc_Shake(2);
            if (unit->count2 % 16 == 0) {
                EffectAround(ctx, SRT_DEBRIS, unit, -32, 48, -16, 32);
                Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
                FldUnit_PlaySound(SE_DESTROY2);
            }
            FldUnit_SetFrame(unit, unit->invincible % 2, 0);
        } else {
            unit->mode = 100;
            for (int32_t i = 0; i < 10; ++i) {
                EffectAround(ctx, SRT_DEBRIS, unit, -32, 48, -32, 64);
                Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
            }
            FldUnit_PlaySound(SE_DESTROY2);
        }
        break;
    case 100:
        FldUnit_SetFrame(unit, 1, 1);
        break;
    default:
        break;
    }
}

// --- Boss 39: jumps, lands with a quake, throws a slow shot, slides along the floor when weak.

void Boss39Step(FldUnit* unit, FldUnitCtx* ctx) {
    // The entrance is 10 to 15, and 15 rests until a MODE arrives. The fight returns to 21, which
    // picks between the jump (22, 23, 24) and the slide (30 to 33). A slide ends in 22, so a jump
    // follows it. Speeds are only set here; Boss39Move applies them after the states have run.
    switch (unit->mode) {
    case 10:
        unit->mode = 11;
        unit->vy = -2;
        FldUnit_PlaySound(SE_OCT_JUMP);
        break;
    case 11:
        unit->vy += 0.02f;
        if (unit->vy < 0) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            unit->mode = 12;
            // INIT cleared this bit of mapMask, so the boss rises without it and gets it back at
            // the top of the jump, before state 12 starts to wait for the floor.
            unit->mapMask |= 0x02;
        }
        break;
    case 12:
        unit->vy += 0.02f;
        if (!OnFloor(unit)) {
            FldUnit_SetFrame(unit, 0, 0);
        } else {
            FldUnit_PlaySound(SE_OCT_LAND);
            LandingSplash(unit, ctx);
            unit->count2 = 0;
            unit->mode = 13;
        }
        break;
    case 13:
        ++unit->count2;
        if (unit->count2 < 40) {
            FldUnit_SetFrame(unit, 0, 1);
        } else {
            unit->mode = 14;
            unit->count2 = 0;
            FldUnit_PlaySound(SE_SWELL);
        }
        break;
    case 14:
        ++unit->count2;
        if (unit->count2 < 50) {
            Loop(unit, 1, 2, 1);
        } else {
            unit->mode = 15;
            for (int32_t i = 0; i < 6; ++i) {
                EffectAround(ctx, SRT_DEBRIS, unit, -24, 48, -16, 32);
            }
        }
        break;
    case 15:
        FldUnit_SetFrame(unit, 0, 2);
        break;
    case 20:
        unit->mode = 21;
        unit->count2 = 0;
        BindGauge(unit);
        break;
    case 21:
        // The count goes up by 2 while lifePopAge is not 0, so the pause of 120 acts can shrink to
        // as few as 60.
        unit->count2 += unit->lifePopAge != 0 ? 2 : 1;
        if (unit->count2 < 120) {
            Loop(unit, 3, 2, 20);
        } else {
            unit->count2 = 0;
            // Life above 48 leads to the jump, 48 or less to the slide. State 22 is the next entry
            // of the list and starts in this act; 30 is not, and starts in the next one.
            unit->mode = unit->life > 48 ? 22 : 30;
            FacePlayer(unit);
        }
        break;
    case 22:
        ++unit->count2;
        if (unit->count2 < 20) {
            FldUnit_SetFrame(unit, 0, 2);
        } else {
            FldUnit_PlaySound(SE_BOSS_JUMP);
            unit->mode = 23;
            unit->count2 = 0;
            unit->vy = -1.5f;
            unit->vx = unit->dir ? 0.25f : -0.25f;
        }
        break;
    case 23:
        unit->vy += 0.02f;
        ++unit->count2;
        // With a take-off speed of -1.5 and 0.02 added per act, vy is about -0.3 at count 60, so
        // the shot leaves shortly before the top of the jump. The equality test fires it once per
        // jump.
        if (unit->count2 == 60) {
            FldUnit_PlaySound(SE_SHOT1);
            PushNpc(ctx, NPC_SLOW_SHOT, unit->x + (unit->dir ? 10.0f : -10.0f), unit->y - 6);
        }
        // The test for vy below 0 is needed at take-off: the floor bit may still be set from
        // standing, and without it the jump would count as landed at once.
        if (!OnFloor(unit) || unit->vy < 0) {
            FldUnit_SetFrame(unit, 0, 5);
        } else {
            FldUnit_PlaySound(SE_BOSS_LAND);
            LandingSplash(unit, ctx);
            unit->mode = 24;
            unit->count2 = 0;
            unit->vx = 0;
        }
        break;
    case 24:
        ++unit->count2;
        if (unit->count2 > 9) {
            unit->mode = 21;
            unit->count2 = 0;
        } else {
            FldUnit_SetFrame(unit, 0, 2);
        }
        break;
    case 30:
        FldUnit_PlaySound(SE_BOSS_LAND);
        unit->mode = 31;
        unit->count2 = 0;
        LandingSplash(unit, ctx);
        break;
    case 31:
        ++unit->count2;
        if (unit->count2 < 40) {
            FldUnit_SetFrame(unit, 0, 2);
        } else {
            unit->mode = 32;
            unit->count2 = 0;
            unit->damage = 4;
            FacePlayer(unit);
            unit->vx = unit->dir ? 2.0f : -2.0f;
            // The loop sound is started here and stopped at the wall. A death in the middle of the
            // slide skips that stop, and the end of state 91 then does it.
            Npc_LoopSound(SE_STREAM);
        }
        break;
    case 32:
        ++unit->count2;
        if (unit->count2 % 4 == 0) {
            FldUnit_SpawnSpark(unit, ctx);
        }
        if (BlockedAhead(unit)) {
            Npc_StopLoop(SE_STREAM);
            FldUnit_PlaySound(SE_QUAKE);
            unit->damage = 1;
            unit->mode = 33;
            unit->count2 = 0;
            Npc_Shake(20);
            unit->vy = -1;
            // A speed of 2 comes back as 0.5, with a small hop from vy -1. Damage returns from 4
            // to 1 before the boss is in the air.
            unit->vx *= -0.25f;
        } else {
            FldUnit_SetFrame(unit, 0, 7);
        }
        break;
    case 33:
        // Gravity is added only while airborne. On landing the boss turns to the player before
        // state 22, because 22 takes the direction of its jump from dir.
        if (unit->vy < 0 || !OnFloor(unit)) {
            unit->vy += 0.02f;
            FldUnit_SetFrame(unit, 0, 5);
        } else {
            FldUnit_PlaySound(SE_BOSS_LAND);
            LandingSplash(unit, ctx);
            FacePlayer(unit);
            unit->vx = 0;
            unit->mode = 22;
            unit->count2 = 0;
        }
        break;
    case 90:
        Npc_LoopSound(SE_STREAM);
        unit->mode = 91;
        unit->count2 = 0;
        unit->damage = 0;
        UnbindGauge();
        SetHome(unit);
        unit->vx = 0;
        // State 91 adds 0.0025 per act, so vy reaches 0 after about 80 acts: the dying boss lifts
        // a little at first and then sinks.
        unit->vy = -0.2f;
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        break;
    case 91:
        unit->vy += 0.0025f;
        unit->y += unit->vy;
        ++unit->count2;
        // The removal comes at count 180. The effects may still use the unit's position after its
        // flags are cleared, because the record itself is left in place during this act. The stop
        // pairs with the loop started in state 90.
        if (unit->count2 > 179) {
            unit->flags = 0;
            for (int32_t i = 0; i < 10; ++i) {
                EffectAround(ctx, SRT_DEBRIS, unit, -24, 48, -16, 32);
            }
            Npc_StopLoop(SE_STREAM);
            FldUnit_PlaySound(SE_DESTROY3);
        } else {
            DeathShake(unit, ctx);
        }
        break;
    default:
        break;
    }
}

// Runs after the states, so it sees the vy they have just set. A downward speed is cancelled on
// the floor, while an upward one passes and lets a jump leave the ground. The cap of 1 limits
// falling only; the entrance jump at -2 is not touched.
void Boss39Move(FldUnit* unit) {
    if (OnFloor(unit) && unit->vy > 0) {
        unit->vy = 0;
    }
    if (unit->vy > 1) {
        unit->vy = 1;
    }
    Npc_Move(unit);
}

} // namespace

bool NpcAct_Boss44(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetHome(unit);
        unit->vy = -0.2f;
        // Each pass halves with integer division: life 100 with parameter 2 gives 25. Small values
        // can reach 0, as 3 does through 1 with parameter 2, and then the boss starts with lifeMax
        // instead.
        for (int32_t i = 0; i < unit->param; ++i) {
            unit->life = (int16_t)(unit->life / 2);
        }
        if (unit->life <= 0) {
            unit->life = unit->lifeMax;
        }
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, false);
        return true;
    case UNIT_MSG_ACT:
        RunStates(unit, BOSS44_STATES, [&] { Boss44Step(unit, ctx); });
        return true;
    case UNIT_MSG_MODE:
        switch (arg) {
        case 0:
            unit->mode = 0;
            break;
        case 1:
            unit->mode = 10;
            break;
        case 2:
            unit->mode = 20;
            // The gauge is bound by the message and not in state 20, because state 20 runs again
            // after each charge.
            BindGauge(unit);
            break;
        case 3:
            unit->mode = 90;
            UnbindGauge();
            break;
        case 4:
            unit->mode = 1;
            break;
        default:
            break;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Boss40(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->x += 8;
        unit->y += 8;
        // INIT sets the WEARS bit to match the closed pose; state 20 clears it when the boss first
        // opens.
        unit->drawBits |= UNIT_DRAW_STEADY;
        unit->contactBits |= UNIT_CONTACT_WEARS;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, false);
        return true;
    case UNIT_MSG_ACT:
        // The lambda passes the context along, so RunStates serves all three bosses without
        // knowing their step functions.
        RunStates(unit, BOSS40_STATES, [&] { Boss40Step(unit, ctx); });
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = 10;
        } else if (arg == 2) {
            unit->mode = 90;
        } else if (arg == 3) {
            unit->mode = 100;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Boss39(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->damage = 1;
        unit->mapMask &= (uint8_t)~0x02;
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, false);
        return true;
    case UNIT_MSG_ACT:
        RunStates(unit, BOSS39_STATES, [&] { Boss39Step(unit, ctx); });
        // State 91 may just have removed the unit, and a removed unit must not be moved any more.
        if (unit->flags & UNIT_ACTIVE) {
            Boss39Move(unit);
        }
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = 10;
        } else if (arg == 2) {
            unit->mode = 20;
        } else if (arg == 3) {
            unit->mode = 90;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_AimedShot(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_Head(unit, Npc_AngleToPlayer(unit) + Npc_Spread(), 1.0f);
        unit->damage = 2;
        unit->count2 = 240;
        return true;
    case UNIT_MSG_ACT:
        Npc_ShotFlight(unit, false, 5, 2, 5);
        return true;
    default:
        return false;
    }
}

bool NpcAct_SineFlyer(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 2, 3);
        SetHome(unit);
        // The phase has to be set here, because ACT works out the position from count1 and does
        // not add to x and y.
        unit->count1 = (int16_t)(unit->param * 20);
        unit->damage = 2;
        unit->stateBits &= (uint8_t)~UNIT_STATE_NUMBERS;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        // Tests the centre of the ellipse and not x, which swings up to 16 pixels to either side
        // of it.
        if (unit->homeX < -16) {
            unit->flags = 0;
            return true;
        }
        unit->homeX -= 0.5f;
        // The flyer circles a centre that moves left by half a pixel per act, 16 pixels wide and
        // 40 high to each side. Writing x and y outright means that any other change to them is
        // lost in the next act; only homeX and homeY move the path.
        unit->x = unit->homeX + std::cos((float)unit->count1 / 16.0f) * 16.0f;
        unit->y = unit->homeY + std::sin((float)unit->count1 / 16.0f) * 40.0f;
        ++unit->count1;
        ++unit->count2;
        // The flyer ends with a puff in its 300th act, after its centre has moved 150 pixels,
        // unless it left on the left side before that.
        if (unit->count2 < 300) {
            Loop(unit, 0, 2, 3);
        } else {
            Npc_Effect(ctx, SRT_PUFF, unit->x, unit->y);
            unit->flags = 0;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_FallingDrop(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Npc_RandomizeAnim(unit, 3, 4);
        unit->damage = 4;
        unit->contactBits |= UNIT_CONTACT_WEARS;
        return true;
    case UNIT_MSG_HIT:
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, true);
        return true;
    case UNIT_MSG_ACT:
        // The floor is tested before the fall, so a drop that has landed bursts where it lies and
        // does not sink further.
        if (OnFloor(unit)) {
            Npc_Effect(ctx, SRT_PUFF, unit->x, unit->y);
            FldUnit_PlaySound(SE_HIT_WALL);
            unit->flags = 0;
            return true;
        }
        Npc_Fall(unit, 0.02f, 2.0f);
        unit->y += unit->vy;
        if (unit->mode == 0) {
            Loop(unit, 0, 3, 4);
        } else if (unit->mode == 1) {
            FldUnit_SetFrame(unit, -1, 0);
        }
        return true;
    case UNIT_MSG_MODE:
        unit->mode = (uint8_t)arg;
        return true;
    default:
        return false;
    }
}
