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
