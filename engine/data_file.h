// File objects: every game file is read or written through these.
//
// Files are named by a folder and a name below the resource folder. Names must be plain (no "/", "\" or
// ".."); the folder is a plain name or "./" for the resource folder itself. Files opened for writing
// ("wb") are written to a temporary file that replaces the old one only when the object is closed
// without a write error.
#pragma once

#include "platform/plat_files.h"

#include <cstdint>
#include <cstdio>
#include <memory>

constexpr int DATA_PATH_MAX = 260;

// Folders beside the program: heap strings, null while absent (see Path_GetProgramFolder).
extern char* g_dataFolder;
extern char* g_resourceFolder;
extern char* g_tempFolder;

// Builds "resource/folder/name" into out (DATA_PATH_MAX bytes). False when there is no resource folder,
// the folder or the name is not allowed, or the path does not fit.
bool DataFile_BuildPath(char* out, const char* folder, const char* name);

// A stream opened through DataFile_Open. Reading streams are plain; "wb" streams commit on close.
struct DataStream;

// Opens a stream; null on failure. Close it with DataFile_Close.
DataStream* DataFile_Open(const char* folder, const char* name, const char* mode);
DataStream* DataFile_OpenSized(const char* folder, const char* name, const char* mode, int32_t* sizeOut);
// Closes the stream (a write stream replaces its target when no write failed) and clears the pointer.
// True when a write stream was committed, or for a read stream.
bool DataFile_Close(DataStream*& stream);
FILE* DataFile_Fp(DataStream* stream);
// Closes a write stream without committing (its target stays as it was) and clears the pointer.
void DataFile_Discard(DataStream*& stream);
bool DataFile_IsText(DataStream* stream);

class BinaryFile {
public:
    BinaryFile() = default;
    BinaryFile(const char* folder, const char* name, const char* mode);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool IsOpen() const { return m_stream != nullptr; }
    bool Read(void* buffer, size_t itemSize, size_t count);
    bool Write(const void* buffer, size_t itemSize, size_t count);
    FILE* GetFp() const;
    // For a file opened for writing: true when every byte reached the file.
    bool Close();
    // For a file opened for writing: closes it without replacing the old file.
    void Discard();

private:
    DataStream* m_stream = nullptr;
};

class InputFile {
public:
    InputFile() = default;
    InputFile(const char* folder, const char* name, const char* mode);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return m_stream != nullptr; }
    int32_t GetSize() const { return m_size; }
    bool Read(void* buffer, size_t itemSize, size_t count);
    // One line of at most capacity - 1 bytes, its line end stripped. False at the end of the file.
    // `lineEnded`, when given, tells whether the line's end (or the file's) was reached: false when the rest
    // of a longer line is still to be read.
    bool ReadLine(char* buffer, int capacity, bool* lineEnded = nullptr);
    // A length byte, then that many bytes; zero-terminated.
    bool ReadString(char* buffer, int capacity);
    bool Seek(int32_t offset, int origin);
    FILE* GetFp() const;

private:
    int32_t m_size = 0;
    DataStream* m_stream = nullptr;
};

// Reads one line as InputFile::ReadLine does from any stream ("text" drops a carriage return before a
// line feed).
bool DataFile_ReadLine(FILE* fp, bool text, char* buffer, int capacity, bool* lineEnded = nullptr);

// A reader over a file named by a full path, or over a memory block.
struct DataSource {
    int32_t isFile = 0;
    FILE* fp = nullptr;
    const uint8_t* block = nullptr;
    int32_t position = 0;
    int32_t size = 0;
};

// A block the program carries with it, found by name and type (the stand-in for module resources).
void DataSource_AddProgramResource(const char* name, const char* type, const uint8_t* data, int32_t size);

// type null: file mode, `name` is a full path. Otherwise memory mode over the program resource.
bool DataSource_Open(void* instance, const char* name, const char* type, DataSource* source);
bool DataSource_Read(void* buffer, size_t itemSize, size_t count, DataSource* source);
bool DataSource_Seek(DataSource* source, int32_t offset, int origin);
void DataSource_Close(DataSource* source);
bool DataSource_ReadString(char* buffer, int capacity, DataSource* source);
bool DataSource_WriteString(const char* text, int maximum, FILE* fp);
int DataSource_VarIntSize(uint32_t value);
bool DataSource_ReadVarInt(uint32_t* out, DataSource* source);
bool DataSource_WriteVarInt(uint32_t value, FILE* fp, int32_t* byteCounter);
bool DataSource_ReadVarInt8(int8_t* out, DataSource* source);
bool DataSource_ReadVarInt16(int16_t* out, DataSource* source);
bool DataSource_ReadVarIntU16(uint16_t* out, DataSource* source);

class MemReader {
public:
    MemReader(const uint8_t* block, int32_t size) : m_block(block), m_position(0), m_size(size) {}
    bool Read(void* buffer, size_t itemSize, size_t count);
    bool ReadVarInt(uint32_t* out);
    int32_t GetPosition() const { return m_position; }

private:
    const uint8_t* m_block;
    int32_t m_position;
    int32_t m_size;
};

// Little-endian helpers for the readers and writers of every file format.
bool File_ReadU8(FILE* fp, uint8_t* out);
bool File_ReadU16(FILE* fp, uint16_t* out);
bool File_ReadS16(FILE* fp, int16_t* out);
bool File_ReadU32(FILE* fp, uint32_t* out);
bool File_ReadS32(FILE* fp, int32_t* out);
bool File_ReadF32(FILE* fp, float* out);
bool File_WriteU8(FILE* fp, uint8_t value);
bool File_WriteU16(FILE* fp, uint16_t value);
bool File_WriteU32(FILE* fp, uint32_t value);
bool File_WriteS32(FILE* fp, int32_t value);
bool File_WriteF32(FILE* fp, float value);
