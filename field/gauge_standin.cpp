#include "field/gauge.h"

// Stand-in: no entry is shown until the damage numbers are built.
bool Gauge::Add(FldUnit*, int32_t) {
    return false;
}
