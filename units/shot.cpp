#include "units/shot.h"

#include "units/unit_msg.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool BlltAct_Spread3(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Stone(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Gun(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Straight(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Spread5(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Blast(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Accel(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Accel2(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Diagonal(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Cloud(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Directional(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Spread3b(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Bomb(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_Dash(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool BlltAct_ChargedDash(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

void Shot_EndDash(FldUnit* dash) {
    FldUnit* owner = dash->owner;
    if (owner) {
        if ((owner->drawBits & UNIT_DRAW_NO_MIRROR) && dash->dir != 0) {
            owner->sheetX = (int16_t)(owner->sheetX - owner->cellW);
        }
        owner->drawBits &= (uint8_t)~UNIT_DRAW_NO_MIRROR;
    }
    FldUnit_Kill(dash);
}
