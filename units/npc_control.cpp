#include "units/npc_act.h"

// Stand-ins: each routine handles no message yet; its kind's behaviour fills it in.

bool NpcAct_None(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Follower(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_CameraAnchor(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_TileChanger(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Sparkler(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_BreakBlock(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_Shaker(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_SoundEmitter(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_LifeWatch(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_UnitTrigger(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_EffectEmitter(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

bool NpcAct_BreakSpread(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
