#include "field/trail.h"

// Stand-in: see the header.
Trail::Trail(int32_t, float, float, int32_t) {}
