/*
 * Copies blocks of 32-bit pixels and leaves the destination's pixel in place wherever the source
 * holds the key, using the widest vector loop that the build and the CPU allow. KeyedCopy_Block
 * drops empty blocks, replaces an unavailable kind with the plain loop and calls the loop BlockOf
 * picks. The detected best kind is kept in a function-local static and an override in
 * g_currentKind. KeyedCopy_Block does not look at the override, so a caller that wants it passes
 * KeyedCopy_Current() as the kind.
 */
#include "platform/common/keyed_copy.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#define KEYED_COPY_X86 1
#else
#define KEYED_COPY_X86 0
#endif

namespace {

// Written as a select, which compilers turn into vector code where they can.
inline void RowPlain(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t p = s[i];
        // The comparison covers all 32 bits, so a source pixel that differs from the key only in
        // its top byte is copied.
        d[i] = p == key ? d[i] : p;
    }
}

void BlockPlain(uint32_t* d, int32_t dPitch, const uint32_t* s, int32_t sPitch, int32_t width, int32_t rows,
                uint32_t key) {
    for (int32_t y = 0; y < rows; ++y, d += dPitch, s += sPitch) {
        RowPlain(d, s, width, key);
    }
}

#if KEYED_COPY_X86
// Four pixels at a time: where the source is the key, the destination's own pixel is written back.
inline void RowSse2(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
    const __m128i k = _mm_set1_epi32((int32_t)key);
    int32_t i = 0;
    // With n = 7 one step handles pixels 0 to 3, i stops at 4 and RowPlain takes the last three,
    // so nothing past n is touched.
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i isKey = _mm_cmpeq_epi32(sv, k);
        // Each lane of isKey is all ones or all zeros, so the and/andnot pair selects whole
        // pixels. SSE2 itself has no blend instruction.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv)));
    }
    RowPlain(d + i, s + i, n - i, key);
}

void BlockSse2(uint32_t* d, int32_t dPitch, const uint32_t* s, int32_t sPitch, int32_t width, int32_t rows,
               uint32_t key) {
    for (int32_t y = 0; y < rows; ++y, d += dPitch, s += sPitch) {
        RowSse2(d, s, width, key);
    }
}

// Eight pixels at a time, then the SSE2 form for what is left.
__attribute__((target("avx2"))) void BlockAvx2(uint32_t* d, int32_t dPitch, const uint32_t* s, int32_t sPitch,
                                               int32_t width, int32_t rows, uint32_t key) {
    const __m256i k = _mm256_set1_epi32((int32_t)key);
    // Rounds down to a multiple of eight. A width of 21 gives 16, and RowSse2 does the other five
    // as one step of four and one plain pixel.
    const int32_t whole = width & ~7;
    for (int32_t y = 0; y < rows; ++y, d += dPitch, s += sPitch) {
        for (int32_t i = 0; i < whole; i += 8) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
            // The blend chooses byte by byte from the mask's top bits. The 32-bit compare sets all
            // four bytes of a lane alike, so pixels are never mixed.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                                _mm256_blendv_epi8(sv, dv, _mm256_cmpeq_epi32(sv, k)));
        }
        RowSse2(d + whole, s + whole, width - whole, key);
    }
}

// Eight pixels at a time with a store that writes only the lanes that are not the key: the destination is
// never read. The masked-off lanes of a row's last, shorter step are neither read nor written.
__attribute__((target("avx512f,avx512vl"))) void BlockAvx512(uint32_t* d, int32_t dPitch, const uint32_t* s,
                                                             int32_t sPitch, int32_t width, int32_t rows,
                                                             uint32_t key) {
    const __m256i k = _mm256_set1_epi32((int32_t)key);
    const int32_t whole = width & ~7;
    // One bit for each leftover pixel: width 13 gives whole = 8 and lanes = 0x1F. A multiple of
    // eight gives 0, and the tail step is skipped.
    const __mmask8 lanes = (__mmask8)((1u << (width - whole)) - 1);
    for (int32_t y = 0; y < rows; ++y, d += dPitch, s += sPitch) {
        for (int32_t i = 0; i < whole; i += 8) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            _mm256_mask_storeu_epi32(d + i, _mm256_cmpneq_epi32_mask(sv, k), sv);
        }
        if (lanes) {
            const __m256i sv = _mm256_maskz_loadu_epi32(lanes, s + whole);
            // The compare is itself limited to lanes. The masked-off lanes were loaded as zero,
            // which would otherwise count as "not the key" and be stored past the row's end.
            _mm256_mask_storeu_epi32(d + whole, _mm256_mask_cmpneq_epi32_mask(lanes, sv, k), sv);
        }
    }
}
#endif

using BlockFn = void (*)(uint32_t*, int32_t, const uint32_t*, int32_t, int32_t, int32_t, uint32_t);

// Does not ask whether the CPU can run the loop, so callers must check that first. Kinds that are
// not built in fall to the plain loop.
BlockFn BlockOf(KeyedCopyKind kind) {
    switch (kind) {
#if KEYED_COPY_X86
    case KEYED_COPY_SSE2:
        return BlockSse2;
    case KEYED_COPY_AVX2:
        return BlockAvx2;
    case KEYED_COPY_AVX512:
        return BlockAvx512;
#endif
    default:
        return BlockPlain;
    }
}

KeyedCopyKind FindBest() {
    // Relies on the enum running from slowest to fastest: the first available kind from the top
    // wins. A new kind must be placed accordingly.
    for (int kind = KEYED_COPY_KINDS - 1; kind > KEYED_COPY_PLAIN; --kind) {
        if (KeyedCopy_Available((KeyedCopyKind)kind)) {
            return (KeyedCopyKind)kind;
        }
    }
    return KEYED_COPY_PLAIN;
}

} // namespace

bool KeyedCopy_Available(KeyedCopyKind kind) {
    switch (kind) {
    case KEYED_COPY_PLAIN:
        return true;
#if KEYED_COPY_X86
    case KEYED_COPY_SSE2:
        return true; // part of every x86-64 CPU
    case KEYED_COPY_AVX2:
        // Lets the query work even during static initialisation, before the compiler's runtime has
        // gathered its CPU data.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    case KEYED_COPY_AVX512:
        __builtin_cpu_init();
        // Both are needed: the masked operations come with AVX-512F, their 256-bit forms with
        // AVX-512VL.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#endif
    default:
        return false;
    }
}

KeyedCopyKind KeyedCopy_Best() {
    static const KeyedCopyKind best = FindBest();
    return best;
}

namespace {
KeyedCopyKind g_currentKind = KEYED_COPY_KINDS; // none set: the best
} // namespace

KeyedCopyKind KeyedCopy_Current() {
    return g_currentKind == KEYED_COPY_KINDS ? KeyedCopy_Best() : g_currentKind;
}

void KeyedCopy_SetCurrent(KeyedCopyKind kind) {
    // A refused kind leaves the earlier choice standing. The range check also keeps out
    // KEYED_COPY_KINDS, which here means that nothing was set.
    if (kind >= KEYED_COPY_PLAIN && kind < KEYED_COPY_KINDS && KeyedCopy_Available(kind)) {
        g_currentKind = kind;
    }
}

void KeyedCopy_Block(KeyedCopyKind kind, uint32_t* d, int32_t dPitch, const uint32_t* s, int32_t sPitch,
                     int32_t width, int32_t rows, uint32_t key) {
    // The vector loops depend on this for negative widths: with -3, BlockAvx512 would get whole =
    // -8 and five live lanes, and would write before the row.
    if (width <= 0 || rows <= 0) {
        return;
    }
    // Comparing with the best kind first spares the usual call a CPU query.
    if (kind != KeyedCopy_Best() && !KeyedCopy_Available(kind)) {
        kind = KEYED_COPY_PLAIN;
    }
    BlockOf(kind)(d, dPitch, s, sPitch, width, rows, key);
}
