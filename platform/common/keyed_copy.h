// Keyed row copies: every source pixel but the key colour is written to the destination. One plain loop
// for every CPU and vector forms for x86-64 (SSE2 always; AVX2 and AVX-512 when the CPU has them); all
// give the same pixels.
#pragma once

#include <cstdint>

enum KeyedCopyKind {
    KEYED_COPY_PLAIN,
    KEYED_COPY_SSE2,
    KEYED_COPY_AVX2,
    KEYED_COPY_AVX512, // AVX-512 with 256-bit vectors
    KEYED_COPY_KINDS,
};

// Whether this build and this CPU can run the kind.
bool KeyedCopy_Available(KeyedCopyKind kind);
// The fastest kind available, chosen once.
KeyedCopyKind KeyedCopy_Best();
// The kind the surfaces' keyed copies use: the fastest, unless set otherwise (by tests and measurements;
// a kind that is not available is not taken).
KeyedCopyKind KeyedCopy_Current();
void KeyedCopy_SetCurrent(KeyedCopyKind kind);
// Copies `rows` rows of `width` pixels from s to d (pitches in pixels), leaving out the pixels equal to
// key. Source and destination must not overlap. A kind that is not available runs the plain loop.
void KeyedCopy_Block(KeyedCopyKind kind, uint32_t* d, int32_t dPitch, const uint32_t* s, int32_t sPitch,
                     int32_t width, int32_t rows, uint32_t key);
