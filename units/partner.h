// The partner that follows the player along the trail and fires its own weapon at the player's Shot.
#pragma once

#include "field/fld_unit.h"

bool Partner_Act(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
