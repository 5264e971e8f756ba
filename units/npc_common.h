// Steps the NPC routines share.
#pragma once

#include "field/fld_unit.h"

#include <cstdint>

// Hidden while `counter` is not divisible by 3, shown when it is.
void Npc_Blink(FldUnit* unit, int32_t counter);
// vx from the stream: -1 in the leftward stream, +1 in the rightward one, else 0; vy is kept.
void Npc_StreamDrift(FldUnit* unit);
// Each speed component turns when the unit was blocked on that side while moving that way.
void Npc_BounceOffWalls(FldUnit* unit);
// x += vx, y += vy.
void Npc_Move(FldUnit* unit);
// Effect `row` pushed at (x, y) with a parameter.
void Npc_Effect(FldUnitCtx* ctx, int32_t row, float x, float y, int32_t param = 0);
// Part 0's animation counters randomised, when the unit has a part.
void Npc_RandomizeAnim(FldUnit* unit, int32_t frames, int32_t waits);

// Bob toward `home` by `accel`: vy rises when home lies below, falls when above (at home too when
// `sinkAtHome`); vy clamped to +-`max`; y += vy.
void Npc_Bob(FldUnit* unit, float home, float accel, float max, bool sinkAtHome = false);
// Gravity: vy += `accel`, at most `max`.
void Npc_Fall(FldUnit* unit, float accel, float max);
// Blocked on any of the four sides in the last collision.
bool Npc_Blocked(const FldUnit* unit);
// The angle from the unit to the player (g_mpcX, g_mpcY), radians 0 to 2 pi.
float Npc_AngleToPlayer(const FldUnit* unit);
// A random spread of (rand() % 32 - 16) / 64 radian.
float Npc_Spread();
// (vx, vy) = `speed` along `angle`.
void Npc_Head(FldUnit* unit, float angle, float speed);
// Flight of an enemy shot in mode 0: move, count2 down; below 0, blocked or (with `lifeEnds`) life 0
// turn it to mode 10 with the wait restarted. Then mode 0 loops (0, 0, 2, flyWait) and mode 10 plays
// (0, 2, burstFrames, burstWait) out.
void Npc_ShotFlight(FldUnit* unit, bool lifeEnds, int32_t flyWait, int32_t burstFrames, int32_t burstWait);
// Loops a sound of the bank, or stops its loop.
void Npc_LoopSound(int32_t slot);
void Npc_StopLoop(int32_t slot);
// Camera shake for `frames` frames, when there is a camera.
void Npc_Shake(int32_t frames);
// The unit's game flag is set; flag number 0 is none and never reads set.
bool Npc_FlagSet(const FldUnit* unit);
// Sets the unit's game flag; nothing for flag number 0.
void Npc_SetFlag(const FldUnit* unit);
// vy += 0.06, 0 on the floor, capped at 1, then y += vy.
void Npc_Gravity(FldUnit* unit);
// Faces the player when it lies within 80 pixels sideways and 60 up and down.
void Npc_FaceNearPlayer(FldUnit* unit);

// The routine of an enemy: INIT runs `init` (without ctx; none: not handled), HIT the common hit reaction
// with debris, ACT runs `act`; every other message gets the default handling.
struct NpcEnemyKind {
    void (*init)(FldUnit* unit);
    void (*act)(FldUnit* unit, FldUnitCtx* ctx);
};
bool Npc_EnemyAct(const NpcEnemyKind& kind, FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
