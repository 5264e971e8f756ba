// The base of the noise library: four file callbacks, plain memory routines, variable-length integers.
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes of the noise library.
enum : int {
    VORL_OK = 0,
    VORL_ERR_IO = 7,      // a read or write failed
    VORL_ERR_VERSION = 9, // version too new
    VORL_ERR_RANGE = 10,  // value out of range
    VORL_ERR_MAGIC = 11,  // wrong magic
    VORL_ERR_UNITS = 12,  // bad unit count
    VORL_ERR_MEMORY = 13, // out of memory
    VORL_ERR_FORMAT = 19, // unsupported sample format
};

// The callbacks get the caller's descriptor. Read and write: true only when all items moved.
// Seek origin: 0 from the start, 1 from the current position, 2 from the end.
using vorlReadFunc = bool (*)(void* descriptor, void* buffer, size_t size, size_t count);
using vorlWriteFunc = bool (*)(void* descriptor, const void* buffer, size_t size, size_t count);
using vorlSeekFunc = bool (*)(void* descriptor, int origin, int32_t offset);
using vorlTellFunc = bool (*)(void* descriptor, int32_t* position);

// A zeroed block into *cell; false when it cannot be had.
bool vorlMem_Alloc(void** cell, size_t bytes);
// Frees the block and clears the cell; false when the cell was empty.
bool vorlMem_Free(void** cell);
void vorlMem_Zero(void* block, size_t bytes);

constexpr int VORL_VARINT_MAX = 5;
// 7 bits a byte, lowest group first; returns the bytes used (1 to 5).
int vorlData_EncodeVarInt(uint32_t value, uint8_t out[VORL_VARINT_MAX]);
// Decodes from at most `count` bytes; false when no byte ends the number within 5 bytes (or `count`).
bool vorlData_DecodeVarInt(const uint8_t* bytes, int count, uint32_t* value, int* used);

class vorlData {
public:
    vorlData() = default;
    virtual ~vorlData() = default;
    vorlData(const vorlData&) = delete;
    vorlData& operator=(const vorlData&) = delete;

    void SetIo(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek, vorlTellFunc tell);
    void CopyIo(const vorlData& other);

    bool ReadVarInt(void* descriptor, uint32_t* value) const;
    // Adds the bytes written to *runningSize when it is given.
    bool WriteVarInt(void* descriptor, uint32_t value, int32_t* runningSize) const;
    static int VarIntSize(uint32_t value);
    // Tell, seek to the end, tell, seek back.
    bool GetSize(void* descriptor, int32_t* size) const;

protected:
    // The callbacks; each is false when it is missing.
    bool Read(void* descriptor, void* buffer, size_t size, size_t count) const;
    bool Write(void* descriptor, const void* buffer, size_t size, size_t count) const;
    bool Seek(void* descriptor, int origin, int32_t offset) const;
    bool Tell(void* descriptor, int32_t* position) const;
    bool ReadU16(void* descriptor, uint16_t* value) const;
    bool ReadU32(void* descriptor, uint32_t* value) const;
    bool WriteU16(void* descriptor, uint16_t value) const;
    bool WriteU32(void* descriptor, uint32_t value) const;

    vorlReadFunc m_read = nullptr;
    vorlWriteFunc m_write = nullptr;
    vorlSeekFunc m_seek = nullptr;
    vorlTellFunc m_tell = nullptr;
};
