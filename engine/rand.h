// The game's one pseudo-random sequence: never seeded, so every run draws the same numbers.
#pragma once

constexpr int RAND_LIMIT = 0x7FFF;

// 0 to RAND_LIMIT. state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF, from state 1.
int Rand_Next();
// Back to the start of the sequence (tests; the game never reseeds).
void Rand_Seed(unsigned int seed);
