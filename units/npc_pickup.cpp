#include "units/npc_act.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool NpcAct_BounceHealer(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Worm(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Collectible(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Coin(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_DropWorm(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_StreamHealer(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
