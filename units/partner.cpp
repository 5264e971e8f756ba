#include "units/partner.h"

// Stand-in: the partner's following and shooting come with the partner's routine.
bool Partner_Act(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}
