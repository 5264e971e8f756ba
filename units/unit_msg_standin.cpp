// Stand-in: the box test and the animation helpers until the unit helper library has them.
#include "engine/rand.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

// These functions have the same external names as those in units/unit_msg.cpp, so a program can
// link only one of the two.
bool FldUnit_PlayerInBox(const FldUnit* unit, float left, float up, float right, float down) {
    return g_mpcX >= unit->x - left && g_mpcX <= unit->x + right && g_mpcY >= unit->y - up &&
           g_mpcY <= unit->y + down;
}

void FldUnit_RandomizeAnim(FldUnitPart* part, int32_t frames, int32_t waits) {
    // A count of 0 becomes 1, which avoids a division by zero and gives 0 while still drawing a
    // number. The part must not be null.
    part->frame = (uint8_t)(Rand_Next() % (frames > 0 ? frames : 1));
    part->wait = (uint8_t)(Rand_Next() % (waits > 0 ? waits : 1));
}

void FldUnit_Animate(FldUnit* unit, int32_t mode, int32_t col, int32_t row, int32_t frames, int32_t wait) {
    if (!unit->parts) {
        return;
    }
    FldUnitPart& p = unit->parts[0];
    if (mode == 0) {
        p.frame = 0;
        // Modes 0 to 3 are ANIM_RESET, ANIM_HOLD, ANIM_LOOP and ANIM_ONCE.
        p.wait = 0;
    } else if (!(mode == 1 && p.frame >= frames)) {
        // With wait 2 the counter runs 1, 2, 3 and the third call moves to the next cell.
        if (++p.wait > wait) {
            p.wait = 0;
            if (++p.frame >= frames) {
                if (mode == 2) {
                    p.frame = 0;
                } else if (mode == 3) {
                    unit->flags = 0;
                } else if (mode == 1) {
                    p.frame = (uint8_t)frames;
                }
            }
        }
    }
    float left = (float)(unit->sheetX + col * unit->cellW);
    if (unit->dir != 0 && !(unit->drawBits & UNIT_DRAW_NO_MIRROR)) {
        left += (float)unit->cellW;
    }
    const float top = (float)(unit->sheetY + (row + p.frame) * unit->cellH);
    p.src = FRect{left, top, left + (float)unit->cellW, top + (float)unit->cellH};
}

void FldUnit_SetFrame(FldUnit* unit, int32_t col, int32_t row) {
    // Mode 0 never reads the frame count or wait, so both are passed as 0; the source rectangle is
    // still set.
    FldUnit_Animate(unit, 0, col, row, 0, 0);
}

void FldUnit_AnimateStrip(FldUnit* unit, int32_t mode, int32_t frames, int32_t wait) {
    FldUnit_Animate(unit, mode, 0, 0, frames, wait);
}
