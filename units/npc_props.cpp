#include "units/npc_act.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool NpcAct_Static51(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Blinker52(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Emitter53(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Spawner54(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Blinker55(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_TwoFrame(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_JewelDisplay(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Drifter(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
