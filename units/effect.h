// The effect kinds: the act routine of each row of g_srtTable (the comment gives the row), and the
// scatter of an effect over a box.
#pragma once

#include "field/fld_unit.h"

bool SrtAct_Puff(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);          // 0
bool SrtAct_Pop(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);           // 1
bool SrtAct_Burst(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 2
bool SrtAct_SlowRise(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 3
bool SrtAct_Flash(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 4
bool SrtAct_Spark(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 5
bool SrtAct_StrokeBubble(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);  // 6
bool SrtAct_TailBubble(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 7
bool SrtAct_Strip4(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 8
bool SrtAct_Debris(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 9
bool SrtAct_AmbientBubble(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 10
bool SrtAct_Strip3(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 11
bool SrtAct_RiseAndHold(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 12
bool SrtAct_GunFlash(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 13
bool SrtAct_Sparkle(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 14
bool SrtAct_Drift(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 15
bool SrtAct_Blinker(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 16
bool SrtAct_Explosion(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 17
bool SrtAct_PlayerMark(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 18

// Pushes an effect of that row at a random point of the w x h box centred on (x, y): (x - w / 2 +
// rand() mod w, y - h / 2 + rand() mod h), halves as integers, the x offset drawn first. A size of 0 or
// less gives an offset of 0 on that axis.
void Effect_Scatter(int32_t row, float x, float y, int32_t w, int32_t h, ReqUnit* requests);
