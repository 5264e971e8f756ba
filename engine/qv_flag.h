// A fixed-size set of numbered on/off flags, stored as bits (flag n: byte n / 8, bit n mod 8, lowest
// bit first). Stored form: the byte count (signed 32-bit, little-endian), then the bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

constexpr int GAME_FLAG_COUNT = 3200;

class QvFlag {
public:
    // reserved: flag 0 always reads off and flag 1 always on, and neither changes. When the bytes
    // cannot be had ("qv flag( mem )"), every flag reads off and changes are ignored.
    QvFlag(int32_t flagCount, int32_t reserved);
    QvFlag(const QvFlag&) = delete;
    QvFlag& operator=(const QvFlag&) = delete;

    void ClearAll();
    bool Test(int32_t n) const;
    void Set(int32_t n);
    void Clear(int32_t n);
    void Toggle(int32_t n);
    bool Write(FILE* fp) const;
    // False when the count is short or differs (the set is then unchanged), or when fewer bytes arrive
    // (the bytes that arrived are kept).
    bool Read(FILE* fp);

private:
    bool IsChangeable(int32_t n) const;

    std::unique_ptr<uint8_t[]> m_bits;
    int32_t m_byteCount;
    int32_t m_flagCount;
    int32_t m_reserved;
};

extern QvFlag* g_gameFlags;
