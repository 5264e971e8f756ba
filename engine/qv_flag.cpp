/*
 * Packs on/off flags eight to a byte and stores them in a file as a byte count followed by the
 * bytes. Set, Clear and Toggle all pass through IsChangeable, so a bad number or missing storage
 * changes nothing.
 */
#include "engine/qv_flag.h"

#include "engine/data_file.h"
#include "engine/error_info.h"

#include <cstring>
#include <new>

QvFlag* g_gameFlags = nullptr;

// The byte count rounds up: 10 flags take 2 bytes. The sum is 64-bit so that adding 7 cannot
// overflow.
QvFlag::QvFlag(int32_t flagCount, int32_t reserved)
    : m_byteCount(flagCount > 0 ? (int32_t)(((int64_t)flagCount + 7) / 8) : 0),
      m_flagCount(flagCount > 0 ? flagCount : 0), m_reserved(reserved) {
    m_bits.reset(new (std::nothrow) uint8_t[(size_t)m_byteCount]());
    if (!m_bits) {
        ErrorInfo_Set("qv flag( mem )");
    }
}

void QvFlag::ClearAll() {
    if (m_bits) {
        std::memset(m_bits.get(), 0, (size_t)m_byteCount);
    }
}

bool QvFlag::Test(int32_t n) const {
    if (!m_bits || n < 0 || n >= m_flagCount) {
        return false;
    }
    // In reserved mode flag 0 reads off and flag 1 on, whatever bits are stored.
    if (m_reserved && (n == 0 || n == 1)) {
        return n == 1;
    }
    return (m_bits[(size_t)(n / 8)] >> (n % 8)) & 1;
}

bool QvFlag::IsChangeable(int32_t n) const {
    return m_bits && n >= 0 && n < m_flagCount && !(m_reserved && (n == 0 || n == 1));
}

void QvFlag::Set(int32_t n) {
    if (IsChangeable(n)) {
        // Flag 10 is bit 2 of byte 1.
        m_bits[(size_t)(n / 8)] |= (uint8_t)(1u << (n % 8));
    }
}

void QvFlag::Clear(int32_t n) {
    if (IsChangeable(n)) {
        m_bits[(size_t)(n / 8)] &= (uint8_t) ~(1u << (n % 8));
    }
}

void QvFlag::Toggle(int32_t n) {
    if (IsChangeable(n)) {
        m_bits[(size_t)(n / 8)] ^= (uint8_t)(1u << (n % 8));
    }
}

bool QvFlag::Write(FILE* fp) const {
    if (!File_WriteS32(fp, m_byteCount)) {
        return false;
    }
    for (int32_t i = 0; i < m_byteCount; ++i) {
        // A set without storage is written as all off, so the stored form stays readable.
        if (std::fputc(m_bits ? m_bits[(size_t)i] : 0, fp) == EOF) {
            return false;
        }
    }
    return true;
}

bool QvFlag::Read(FILE* fp) {
    int32_t count = 0;
    // A set of another size is refused before any flag changes.
    if (!File_ReadS32(fp, &count) || count != m_byteCount) {
        return false;
    }
    if (!m_bits) {
        // The bytes are still consumed, so whatever follows in the file is read from the right
        // place.
        for (int32_t i = 0; i < m_byteCount; ++i) {
            if (std::fgetc(fp) == EOF) {
                return false;
            }
        }
        return true;
    }
    return std::fread(m_bits.get(), 1, (size_t)m_byteCount, fp) == (size_t)m_byteCount;
}
