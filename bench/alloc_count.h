// Heap allocations of the whole bench program, counted by its replacement of the global operator new.
#pragma once

#include <cstdint>

uint64_t Bench_AllocCount();
