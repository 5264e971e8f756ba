// The messages a unit's act routine receives, their default handling, and the helpers every routine uses.
#pragma once

#include "field/fld_unit.h"

#include <cstdint>

// The second argument of every act routine.
enum UnitMsg : int32_t {
    UNIT_MSG_INIT = 0,    // arg 0, no ctx; default: true
    UNIT_MSG_PLACE = 1,   // arg 0, ctx x, y = corrected position; default: takes it, true
    UNIT_MSG_HIT = 2,     // arg = the other FldUnit*, ctx; default: true
    UNIT_MSG_ACT = 3,     // arg = const FldInput* (may be null), ctx; default: true
    UNIT_MSG_DRAWPOS = 4, // arg 0, no ctx; default: part 0 takes the unit's position, true
    UNIT_MSG_WARP = 5,    // arg 0, ctx x, y = new position; default: false
    UNIT_MSG_RESET = 6,   // arg 0, no ctx; default: false
    UNIT_MSG_EQUIP = 7,   // arg = weapon 0 to 10, no ctx; default: false
    UNIT_MSG_VANISH = 8,  // arg 0, no ctx; default: false
    UNIT_MSG_MODE = 9,    // arg = a 16-bit signed mode, sign-extended, no ctx; default: true
    UNIT_MSG_MONEY = 10,  // arg = a 16-bit signed amount, sign-extended, ctx; default: false
};

// The sounds of a unit hurt or killed by a shot, by its soundRow.
struct DamageSoundRow {
    uint8_t hurt;       // sound-effect slot; 0 silent
    uint8_t death;      // sound-effect slot; 0 silent
    uint8_t explosions; // debris effects scattered on death
};
constexpr int DAMAGE_SOUND_ROW_COUNT = 10;
extern const DamageSoundRow g_damageSoundTable[DAMAGE_SOUND_ROW_COUNT];
// The row for a soundRow from the npc file; rows past the table act as row 0.
const DamageSoundRow& FldUnit_DamageSounds(uint8_t soundRow);

// Calls the unit's act routine; when it has none or the routine returns false, the default handling.
// The only way a unit receives a message. The unit must not be null.
bool FldUnit_Send(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
bool FldUnit_DefaultAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);

// The end of the unit's owner links (the unit itself without an owner). Shots count on its liveShots.
FldUnit* FldUnit_RootOwner(FldUnit* unit);
// Removes a unit (the whole flags byte = 0) and lowers its root owner's liveShots by one unless it is 0.
void FldUnit_Kill(FldUnit* unit);

// frame = rand() mod frames, then wait = rand() mod waits; a count of 0 gives 0.
void FldUnit_RandomizeAnim(FldUnitPart* part, int32_t frames, int32_t waits);
// Pushes a spark (effect row 5) at a random point of the unit's map box, x drawn first; parameter 2
// when the unit faces left, 0 when right. A half size of 0 gives an offset of 0 on that axis.
void FldUnit_SpawnSpark(FldUnit* unit, FldUnitCtx* ctx);
// The common reaction of a unit that a shot (`attacker`) touched: damage and its numbers and sounds,
// death with its burst, drop, game flag and event (or, with `explode`, removal and debris), then the
// wear-out of the attacker. No invincibility gate: it hurts in every frame of contact.
void FldUnit_OnHit(FldUnit* unit, FldUnit* attacker, FldUnitCtx* ctx, bool explode);

// The attacker's side of a hit: a unit that takes part in contacts loses one life (the player's state
// back to normal unless dead); at 0 it puffs and ends (a dash through its ending, with sound 21 when
// `wallSound`), else it reacts as if blocked ahead.
void FldUnit_WearOut(FldUnit* attacker, FldUnitCtx* ctx, bool wallSound);
// A sound-effect slot of the bank; slot 0 is silence.
void FldUnit_PlaySound(int32_t slot);
// True when the player (g_mpcX, g_mpcY) lies in [x - left, x + right] x [y - up, y + down] of the unit,
// bounds included.
bool FldUnit_PlayerInBox(const FldUnit* unit, float left, float up, float right, float down);
// The same test for the other unit's centre.
bool FldUnit_OtherInBox(const FldUnit* unit, const FldUnit* other, float left, float up, float right,
                        float down);
// True when the unit's picture cell lies wholly outside the camera view widened by the margins.
bool FldUnit_IsOffView(const FldUnit* unit, float marginX, float marginY);

// Animation modes of FldUnit_Animate.
enum : int32_t {
    ANIM_RESET = 0, // show the cell, counters back to 0
    ANIM_HOLD = 1,  // step once through the strip, then hold at index `frames`
    ANIM_LOOP = 2,  // step and start again
    ANIM_ONCE = 3,  // step; the step past the last cell removes the unit (flags = 0, no shot accounting)
};
// Steps part 0 through the strip of `frames` cells below (col, row), each shown for wait + 1 calls, and
// sets its source rectangle (one cell to the right when the unit faces right, unless UNIT_DRAW_NO_MIRROR).
void FldUnit_Animate(FldUnit* unit, int32_t mode, int32_t col, int32_t row, int32_t frames, int32_t wait);
// Shows cell (col, row) with the part's counters reset.
void FldUnit_SetFrame(FldUnit* unit, int32_t col, int32_t row);
// The strip below cell (0, 0).
void FldUnit_AnimateStrip(FldUnit* unit, int32_t mode, int32_t frames, int32_t wait);

// Clears the touch latch once the player is more than 12 pixels outside the unit's contact box.
void FldUnit_UpdateTouchLatch(FldUnit* unit);
