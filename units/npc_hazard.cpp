#include "units/npc_act.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool NpcAct_PushBlock(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_PushBlockRaised(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_FallingBlock(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_SlowShot(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_AimedBolt(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_SpreadShot(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_HomingShot(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
