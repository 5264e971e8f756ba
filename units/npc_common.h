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
// The unit's game flag is set; flag number 0 is none and never reads set.
bool Npc_FlagSet(const FldUnit* unit);
// Sets the unit's game flag; nothing for flag number 0.
void Npc_SetFlag(const FldUnit* unit);
// vy += 0.06, 0 on the floor, capped at 1, then y += vy.
void Npc_Gravity(FldUnit* unit);
// vy += 0.01 towards height h (else -0.01), clamped to +-1, then y += vy.
void Npc_BobToward(FldUnit* unit, float h);
// Faces the player when it lies within 80 pixels sideways and 60 up and down.
void Npc_FaceNearPlayer(FldUnit* unit);
