#include "units/npc_act.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool NpcAct_Ally(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Pod(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
