#include "units/npc_act.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool NpcAct_Floater(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Jetter(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Ambusher(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_HomingTurret(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Dasher(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Bobber(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_VerticalDasher(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Chaser64(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Chaser67(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
