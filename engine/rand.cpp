/*
 * Steps a 32-bit state that wraps on overflow; from state 1 the first draw is 41.
 */
#include "engine/rand.h"

#include <cstdint>

namespace {
uint32_t g_randState = 1;
}

int Rand_Next() {
    g_randState = g_randState * 214013u + 2531011u;
    return (int)((g_randState >> 16) & 0x7FFF);
}

void Rand_Seed(unsigned int seed) {
    g_randState = seed;
}
