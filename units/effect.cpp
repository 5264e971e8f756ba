#include "units/effect.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool SrtAct_Puff(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Pop(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Burst(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_SlowRise(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Flash(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Spark(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_StrokeBubble(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_TailBubble(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Strip4(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Debris(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_AmbientBubble(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Strip3(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_RiseAndHold(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_GunFlash(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Sparkle(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Drift(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Blinker(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_Explosion(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool SrtAct_PlayerMark(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
