/*
 * Supplies the noise library with zeroed memory, little-endian integers and variable-length
 * integers. The class keeps only four callbacks, and the descriptor comes with each call. Typed
 * reads and writes go through small wrappers that fail when a callback is unset, so SetIo or
 * CopyIo has to come before file work.
 */
#include "sound/vorl_data.h"

#include "engine/data_file.h"

#include <cstdlib>
#include <cstring>

// A request for 0 bytes gets 1, so a null result can only mean that memory ran out. The cell's old
// pointer is overwritten, not freed.
bool vorlMem_Alloc(void** cell, size_t bytes) {
    if (!cell) {
        return false;
    }
    *cell = std::calloc(bytes ? bytes : 1, 1);
    return *cell != nullptr;
}

// Clearing the cell makes a second call return false instead of freeing the block twice.
bool vorlMem_Free(void** cell) {
    if (!cell || !*cell) {
        return false;
    }
    std::free(*cell);
    *cell = nullptr;
    return true;
}

void vorlMem_Zero(void* block, size_t bytes) {
    if (block) {
        std::memset(block, 0, bytes);
    }
}

// The top bit of a byte says that another follows: 300 becomes AC 02, the low seven bits 0x2C with
// 0x80 added, then 300 >> 7 = 2.
int vorlData_EncodeVarInt(uint32_t value, uint8_t out[VORL_VARINT_MAX]) {
    int n = vorlData::VarIntSize(value);
    for (int i = 0; i < n; ++i) {
        out[i] = (uint8_t)(((value >> (7 * i)) & 0x7F) | (i < n - 1 ? 0x80 : 0));
    }
    return n;
}

// Either output may be null, and neither is written on failure. Bytes beyond the fifth are not
// looked at.
bool vorlData_DecodeVarInt(const uint8_t* bytes, int count, uint32_t* value, int* used) {
    if (!bytes || count <= 0) {
        return false;
    }
    MemReader reader(bytes, count < VORL_VARINT_MAX ? count : VORL_VARINT_MAX);
    uint32_t v = 0;
    if (!reader.ReadVarInt(&v)) {
        return false;
    }
    if (value) {
        *value = v;
    }
    if (used) {
        *used = reader.GetPosition();
    }
    return true;
}

void vorlData::SetIo(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell) {
    m_read = read;
    m_write = write;
    m_seek = seek;
    m_tell = tell;
}

void vorlData::CopyIo(const vorlData& other) {
    SetIo(other.m_read, other.m_write, other.m_seek, other.m_tell);
}

bool vorlData::Read(void* descriptor, void* buffer, size_t size, size_t count) const {
    return m_read && m_read(descriptor, buffer, size, count);
}

bool vorlData::Write(void* descriptor, const void* buffer, size_t size, size_t count) const {
    return m_write && m_write(descriptor, buffer, size, count);
}

bool vorlData::Seek(void* descriptor, int origin, int32_t offset) const {
    return m_seek && m_seek(descriptor, origin, offset);
}

bool vorlData::Tell(void* descriptor, int32_t* position) const {
    return m_tell && m_tell(descriptor, position);
}

bool vorlData::ReadU16(void* descriptor, uint16_t* value) const {
    uint8_t b[2];
    if (!Read(descriptor, b, 1, 2)) {
        return false;
    }
    *value = (uint16_t)(b[0] | b[1] << 8);
    return true;
}

bool vorlData::ReadU32(void* descriptor, uint32_t* value) const {
    uint8_t b[4];
    if (!Read(descriptor, b, 1, 4)) {
        return false;
    }
    *value = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
}

// Splitting by shifts puts the low byte first on any machine, matching ReadU16.
bool vorlData::WriteU16(void* descriptor, uint16_t value) const {
    const uint8_t b[2] = {(uint8_t)value, (uint8_t)(value >> 8)};
    return Write(descriptor, b, 1, 2);
}

bool vorlData::WriteU32(void* descriptor, uint32_t value) const {
    const uint8_t b[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                          (uint8_t)(value >> 24)};
    return Write(descriptor, b, 1, 4);
}

// Reads byte by byte so that the file position ends right after the number, ready for the next
// field.
bool vorlData::ReadVarInt(void* descriptor, uint32_t* value) const {
    uint8_t bytes[VORL_VARINT_MAX];
    for (int i = 0; i < VORL_VARINT_MAX; ++i) {
        if (!Read(descriptor, &bytes[i], 1, 1)) {
            return false;
        }
        if (!(bytes[i] & 0x80)) {
            return vorlData_DecodeVarInt(bytes, i + 1, value, nullptr);
        }
    }
    return false;
}

// The bytes go out in one call, and the running size grows only after it succeeds.
bool vorlData::WriteVarInt(void* descriptor, uint32_t value, int32_t* runningSize) const {
    uint8_t bytes[VORL_VARINT_MAX];
    int n = vorlData_EncodeVarInt(value, bytes);
    if (!Write(descriptor, bytes, 1, (size_t)n)) {
        return false;
    }
    if (runningSize) {
        *runningSize += n;
    }
    return true;
}

int vorlData::VarIntSize(uint32_t value) {
    return DataSource_VarIntSize(value);
}

bool vorlData::GetSize(void* descriptor, int32_t* size) const {
    int32_t here = 0;
    int32_t end = 0;
    // From position 12 of a 100-byte file: tell gives 12, the seek goes to the end, tell gives
    // 100, and the last seek returns to 12. The size is handed out only if that return worked.
    if (!Tell(descriptor, &here) || !Seek(descriptor, 2, 0) || !Tell(descriptor, &end) ||
        !Seek(descriptor, 0, here)) {
        return false;
    }
    if (size) {
        *size = end;
    }
    return true;
}
