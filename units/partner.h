// The partner that follows the player along the trail.
#pragma once

#include "field/fld_unit.h"

bool Partner_Act(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
