/*
 * Turns a folder and a plain name into a stdio stream, and decodes lines, counted strings,
 * variable-length integers and little-endian values from files or memory blocks. A path is checked
 * and built first, then opened as a DataStream, which BinaryFile and InputFile own until they
 * close it or are destroyed. DataSource takes a separate route: a full path opened directly, or a
 * block registered earlier under a name and type. DataSource and MemReader share one
 * bounds-checked block copy and one integer decoder. Failures come back as false or null, and a
 * failed read may already have moved the position.
 */
#include "engine/data_file.h"

#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

char* g_dataFolder = nullptr;
char* g_resourceFolder = nullptr;
char* g_tempFolder = nullptr;

// While writing is set, fp is the writer's own handle, so the stream must end through Commit or
// Discard and not through fclose.
struct DataStream {
    FILE* fp = nullptr;
    bool text = false;
    PlatSafeWriter writer; // used for "w" modes
    bool writing = false;
};

namespace {

bool IsAllowedFolder(const char* folder) {
    return folder &&
           (std::strcmp(folder, "./") == 0 || std::strcmp(folder, ".") == 0 || Plat_IsPlainName(folder));
}

} // namespace

// With resource folder "res", folder "./" and name "a.bin" the result is "res/.//a.bin"; the
// doubled slash counts as one separator. On failure a non-null out holds an empty string.
bool DataFile_BuildPath(char* out, const char* folder, const char* name) {
    if (!out) {
        return false;
    }
    out[0] = 0;
    if (!g_resourceFolder || !IsAllowedFolder(folder) || !Plat_IsPlainName(name)) {
        return false;
    }
    int n = std::snprintf(out, DATA_PATH_MAX, "%s/%s/%s", g_resourceFolder, folder, name);
    // snprintf returns the length the full path needs without its zero, so 259 characters still
    // fit and 260 means the path was cut.
    if (n < 0 || n >= DATA_PATH_MAX) {
        out[0] = 0;
        return false;
    }
    return true;
}

// The first letter of mode picks the route: "w" goes through the safe writer, while "r" and "a"
// open the target itself. A "+" matters just after "r", where it allows changes in place, and
// those do not pass through the writer.
DataStream* DataFile_Open(const char* folder, const char* name, const char* mode) {
    char path[DATA_PATH_MAX];
    if (!mode || !DataFile_BuildPath(path, folder, name)) {
        return nullptr;
    }
    auto* stream = new DataStream;
    if (mode[0] == 'w') {
        stream->writing = true;
        if (!stream->writer.Open(path)) {
            delete stream;
            return nullptr;
        }
        stream->fp = stream->writer.Fp();
        return stream;
    }
    if (mode[0] != 'r' && mode[0] != 'a') {
        delete stream;
        return nullptr;
    }
    // The stdio mode is binary in every case, so the C library translates no line ends; the "t" is
    // kept as a flag that DataFile_ReadLine acts on.
    stream->text = std::strchr(mode, 't') != nullptr;
    std::string stdioMode = mode[0] == 'a' ? "ab" : (std::strchr(mode, '+') ? "r+b" : "rb");
    stream->fp = std::fopen(path, stdioMode.c_str());
    if (!stream->fp) {
        delete stream;
        return nullptr;
    }
    return stream;
}

// sizeOut is left alone when the open fails. InputFile passes its own m_size here while
// initialising m_stream, which works because m_size is declared first and already holds its zero;
// swapping the two members would wipe the size afterwards.
DataStream* DataFile_OpenSized(const char* folder, const char* name, const char* mode, int32_t* sizeOut) {
    DataStream* stream = DataFile_Open(folder, name, mode);
    if (!stream) {
        return nullptr;
    }
    if (std::fseek(stream->fp, 0, SEEK_END) == 0) {
        long end = std::ftell(stream->fp);
        if (sizeOut) {
            *sizeOut = (int32_t)(uint32_t)(end < 0 ? 0 : end);
        }
    }
    std::fseek(stream->fp, 0, SEEK_SET);
    return stream;
}

// The pointer is taken by reference and cleared, so a second call finds null and returns false
// instead of freeing the stream twice.
bool DataFile_Close(DataStream*& stream) {
    if (!stream) {
        return false;
    }
    bool ok = true;
    if (stream->writing) {
        ok = stream->writer.Commit();
    } else if (stream->fp) {
        std::fclose(stream->fp);
    }
    delete stream;
    stream = nullptr;
    return ok;
}

void DataFile_Discard(DataStream*& stream) {
    if (!stream) {
        return;
    }
    if (stream->writing) {
        stream->writer.Discard();
    } else if (stream->fp) {
        std::fclose(stream->fp);
    }
    delete stream;
    stream = nullptr;
}

FILE* DataFile_Fp(DataStream* stream) {
    return stream ? stream->fp : nullptr;
}
bool DataFile_IsText(DataStream* stream) {
    return stream && stream->text;
}

// Returns false when no byte could be read, which also covers a capacity of 1, where there is room
// for the zero alone. A last line without a line feed still returns true, with lineEnded true.
bool DataFile_ReadLine(FILE* fp, bool text, char* buffer, int capacity, bool* lineEnded) {
    if (lineEnded) {
        *lineEnded = true;
    }
    if (!fp || !buffer || capacity < 1) {
        return false;
    }
    int n = 0;
    bool any = false;
    bool ended = false;
    // One byte is kept back for the zero. With capacity 4 and the line "abcdef", the first call
    // yields "abc" with lineEnded false and the second "def", also false, because the line feed
    // has not been read yet.
    while (n < capacity - 1) {
        int c = std::fgetc(fp);
        if (c == EOF) {
            ended = true;
            break;
        }
        any = true;
        // A carriage return and line feed pair becomes one line feed and takes one place in the
        // buffer. After a lone carriage return the byte read ahead is pushed back, so the next
        // fgetc sees it.
        if (text && c == '\r') {
            int next = std::fgetc(fp);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, fp);
            }
        }
        buffer[n++] = (char)c;
        if (c == '\n') {
            ended = true;
            break;
        }
    }
    buffer[n] = 0;
    if (lineEnded) {
        *lineEnded = ended;
    }
    if (!any) {
        return false;
    }
    // Strip the line end from the back; the first byte always stays.
    for (int i = (int)std::strlen(buffer) - 1; i > 0 && (buffer[i] == '\r' || buffer[i] == '\n'); --i) {
        buffer[i] = 0;
    }
    return true;
}

// --- BinaryFile -----------------------------------------------------------------------------------------

BinaryFile::BinaryFile(const char* folder, const char* name, const char* mode)
    : m_stream(DataFile_Open(folder, name, mode)) {}

// A file opened for writing that was neither closed nor discarded is committed here and the result
// is dropped. Call Close to learn whether the write succeeded, or Discard to keep the old file.
BinaryFile::~BinaryFile() {
    Close();
}

bool BinaryFile::Read(void* buffer, size_t itemSize, size_t count) {
    FILE* fp = DataFile_Fp(m_stream);
    return fp && std::fread(buffer, itemSize, count, fp) == count;
}

bool BinaryFile::Write(const void* buffer, size_t itemSize, size_t count) {
    FILE* fp = DataFile_Fp(m_stream);
    return fp && std::fwrite(buffer, itemSize, count, fp) == count;
}

FILE* BinaryFile::GetFp() const {
    return DataFile_Fp(m_stream);
}

bool BinaryFile::Close() {
    return m_stream ? DataFile_Close(m_stream) : false;
}

void BinaryFile::Discard() {
    DataFile_Discard(m_stream);
}

// --- InputFile ------------------------------------------------------------------------------------------

InputFile::InputFile(const char* folder, const char* name, const char* mode)
    : m_stream(DataFile_OpenSized(folder, name, mode, &m_size)) {}

InputFile::~InputFile() {
    if (m_stream) {
        DataFile_Close(m_stream);
    }
}

bool InputFile::Read(void* buffer, size_t itemSize, size_t count) {
    FILE* fp = DataFile_Fp(m_stream);
    return fp && std::fread(buffer, itemSize, count, fp) == count;
}

bool InputFile::ReadLine(char* buffer, int capacity, bool* lineEnded) {
    if (lineEnded) {
        *lineEnded = true;
    }
    return m_stream && DataFile_ReadLine(m_stream->fp, m_stream->text, buffer, capacity, lineEnded);
}

// The length must be below capacity to leave room for the zero. A refused length has already been
// consumed, so the stream then stands at the first text byte; after a short read the buffer has no
// terminating zero.
bool InputFile::ReadString(char* buffer, int capacity) {
    FILE* fp = DataFile_Fp(m_stream);
    if (!fp || !buffer) {
        return false;
    }
    int n = std::fgetc(fp);
    if (n == EOF || n >= capacity) {
        return false;
    }
    if (std::fread(buffer, 1, (size_t)n, fp) != (size_t)n) {
        return false;
    }
    buffer[n] = 0;
    return true;
}

bool InputFile::Seek(int32_t offset, int origin) {
    FILE* fp = DataFile_Fp(m_stream);
    if (!fp || origin < 0 || origin > 2) {
        return false;
    }
    // Origins are 0 for the start, 1 for the current position and 2 for the end. The table maps
    // them to the library's constants, so callers don't depend on those values.
    static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return std::fseek(fp, offset, whence[origin]) == 0;
}

FILE* InputFile::GetFp() const {
    return DataFile_Fp(m_stream);
}

// --- DataSource -----------------------------------------------------------------------------------------

namespace {

// The map is built on the first call, so blocks can be registered even while other globals are
// still being initialised.
std::map<std::pair<std::string, std::string>, std::pair<const uint8_t*, int32_t>>& ProgramResources() {
    static std::map<std::pair<std::string, std::string>, std::pair<const uint8_t*, int32_t>> resources;
    return resources;
}

// Copies `count` items from a block; an item that would end past the block fails the read.
bool BlockRead(void* buffer, size_t itemSize, size_t count, const uint8_t* block, int32_t& position,
               int32_t size) {
    // A null buffer passes just when there is nothing to copy.
    if (!block || (!buffer && count && itemSize)) {
        return false;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        // The sum is done in 64 bits so that it cannot wrap near the top of the 32-bit range. With
        // position 6, size 10 and two items of 4 bytes, the first ends at 10 and is copied; the
        // second would end at 14, so the read fails with the position left at 10.
        if ((int64_t)position + (int64_t)itemSize > (int64_t)size) {
            return false;
        }
        std::memcpy(out + i * itemSize, block + position, itemSize);
        position += (int32_t)itemSize;
    }
    return true;
}

// Reads up to five bytes of a variable-length integer through `next`.
template <typename NextByte>
bool ReadVarIntWith(uint32_t* out, NextByte next) {
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = 0;
        if (!next(&b)) {
            return false;
        }
        // Groups of seven bits arrive lowest first, and a set top bit says that another byte
        // follows. The bytes AC 02 give 0x2C, then 2 shifted by 7, so 44 + 256 = 300.
        value |= (uint32_t)(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            if (out) {
                *out = value;
            }
            return true;
        }
    }
    // Five bytes were taken and the last still announced another; out stays unwritten.
    return false;
}

} // namespace

// Just the pointer and size are stored, so the data must outlive its use by any source. Adding the
// same name and type again replaces the earlier entry.
void DataSource_AddProgramResource(const char* name, const char* type, const uint8_t* data, int32_t size) {
    if (name && type) {
        ProgramResources()[{name, type}] = {data, size};
    }
}

// The first parameter is ignored. The source is reset without closing what it held, so close an
// open one before reusing it.
bool DataSource_Open(void*, const char* name, const char* type, DataSource* source) {
    if (!source) {
        return false;
    }
    *source = DataSource();
    if (!name) {
        return false;
    }
    if (!type) {
        source->isFile = 1;
        source->fp = std::fopen(name, "rb");
        return source->fp != nullptr;
    }
    auto it = ProgramResources().find({name, type});
    // An entry with a null pointer or no bytes counts as not found.
    if (it == ProgramResources().end() || it->second.second <= 0 || !it->second.first) {
        return false;
    }
    source->block = it->second.first;
    source->size = it->second.second;
    source->position = 0;
    return true;
}

bool DataSource_Read(void* buffer, size_t itemSize, size_t count, DataSource* source) {
    if (!source) {
        return false;
    }
    if (source->isFile) {
        return source->fp && std::fread(buffer, itemSize, count, source->fp) == count;
    }
    return BlockRead(buffer, itemSize, count, source->block, source->position, source->size);
}

// Block mode accepts origins 0 and 1 and refuses 2. The target must lie on an existing byte: in a
// block of 10, position 9 is accepted and 10 is not, although reading to the end leaves the
// position at 10. A refused block seek changes nothing.
bool DataSource_Seek(DataSource* source, int32_t offset, int origin) {
    if (!source) {
        return false;
    }
    if (source->isFile) {
        static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
        return source->fp && origin >= 0 && origin <= 2 &&
               std::fseek(source->fp, offset, whence[origin]) == 0;
    }
    int64_t target;
    if (origin == 0) {
        target = offset;
    } else if (origin == 1) {
        target = (int64_t)source->position + offset;
    } else {
        return false;
    }
    if (target < 0 || target >= source->size) {
        return false;
    }
    source->position = (int32_t)target;
    return true;
}

// Clearing the handle or block makes later reads fail and a second close do nothing. The block is
// not freed, since the source just borrows it.
void DataSource_Close(DataSource* source) {
    if (!source) {
        return;
    }
    if (source->isFile) {
        if (source->fp) {
            std::fclose(source->fp);
        }
        source->fp = nullptr;
    } else {
        source->block = nullptr;
    }
}

bool DataSource_ReadString(char* buffer, int capacity, DataSource* source) {
    if (!buffer || !source) {
        return false;
    }
    uint8_t n = 0;
    if (!DataSource_Read(&n, 1, 1, source) || n >= capacity) {
        return false;
    }
    if (!DataSource_Read(buffer, 1, n, source)) {
        return false;
    }
    buffer[n] = 0;
    return true;
}

// The limit mirrors the reader's capacity: a maximum of 32 accepts up to 31 characters, which fit
// a 32-byte buffer with the zero. A maximum of 0 leaves just the limit of 255 set by the single
// length byte. An empty text is written as one zero byte.
bool DataSource_WriteString(const char* text, int maximum, FILE* fp) {
    if (!text || !fp) {
        return false;
    }
    size_t len = std::strlen(text);
    if ((maximum != 0 && len >= (size_t)maximum) || len > 255) {
        return false;
    }
    uint8_t n = (uint8_t)len;
    return std::fwrite(&n, 1, 1, fp) == 1 && std::fwrite(text, 1, len, fp) == len;
}

// Each byte carries seven bits, so the limits are 7, 14, 21 and 28 bits: 127 takes one byte, 128
// takes two. It must agree with ReadVarIntWith, which stops after five.
int DataSource_VarIntSize(uint32_t value) {
    if (value < 0x80) {
        return 1;
    }
    if (value < 0x4000) {
        return 2;
    }
    if (value < 0x200000) {
        return 3;
    }
    if (value <= 0x0FFFFFFF) {
        return 4;
    }
    return 5;
}

bool DataSource_ReadVarInt(uint32_t* out, DataSource* source) {
    return ReadVarIntWith(out, [source](uint8_t* b) { return DataSource_Read(b, 1, 1, source); });
}

bool DataSource_WriteVarInt(uint32_t value, FILE* fp, int32_t* byteCounter) {
    if (!fp) {
        return false;
    }
    uint8_t bytes[5];
    int n = DataSource_VarIntSize(value);
    for (int i = 0; i < n; ++i) {
        // For 300, two bytes are needed: the low seven bits 0x2C get the continuation bit and
        // become AC, then 300 >> 7 gives 02 without it.
        bytes[i] = (uint8_t)((value >> (7 * i)) & 0x7F);
        if (i < n - 1) {
            bytes[i] |= 0x80;
        }
    }
    if (std::fwrite(bytes, 1, (size_t)n, fp) != (size_t)n) {
        return false;
    }
    // The count is added to the caller's total, so one counter can run across several writes; it
    // must be initialised first.
    if (byteCounter) {
        *byteCounter += n;
    }
    return true;
}

bool DataSource_ReadVarInt8(int8_t* out, DataSource* source) {
    uint32_t v = 0;
    if (!DataSource_ReadVarInt(&v, source) || (int32_t)v >= 128) {
        return false;
    }
    *out = (int8_t)v;
    return true;
}

bool DataSource_ReadVarInt16(int16_t* out, DataSource* source) {
    uint32_t v = 0;
    if (!DataSource_ReadVarInt(&v, source) || (int32_t)v >= 32768) {
        return false;
    }
    *out = (int16_t)v;
    return true;
}

bool DataSource_ReadVarIntU16(uint16_t* out, DataSource* source) {
    uint32_t v = 0;
    if (!DataSource_ReadVarInt(&v, source) || (int32_t)v >= 65536) {
        return false;
    }
    *out = (uint16_t)v;
    return true;
}

bool MemReader::Read(void* buffer, size_t itemSize, size_t count) {
    return BlockRead(buffer, itemSize, count, m_block, m_position, m_size);
}

bool MemReader::ReadVarInt(uint32_t* out) {
    return ReadVarIntWith(out, [this](uint8_t* b) { return Read(b, 1, 1); });
}

// --- Little-endian fields -------------------------------------------------------------------------------

namespace {

// Building the value from single bytes makes the result independent of the machine's byte order.
// The work is done unsigned and converted at the end: FE FF read as int16_t gives 0xFFFE, which
// becomes -2. A null out still consumes the bytes, which skips the field.
template <typename T>
bool ReadLe(FILE* fp, T* out) {
    uint8_t b[sizeof(T)];
    if (!fp || std::fread(b, 1, sizeof(T), fp) != sizeof(T)) {
        return false;
    }
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        v |= (U)((U)b[i] << (8 * i));
    }
    if (out) {
        *out = (T)v;
    }
    return true;
}

// The mirror of ReadLe, lowest byte first: -2 as int32_t is written as FE FF FF FF.
template <typename T>
bool WriteLe(FILE* fp, T value) {
    using U = std::make_unsigned_t<T>;
    U v = (U)value;
    uint8_t b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) {
        b[i] = (uint8_t)(v >> (8 * i));
    }
    return fp && std::fwrite(b, 1, sizeof(T), fp) == sizeof(T);
}

} // namespace

bool File_ReadU8(FILE* fp, uint8_t* out) {
    return ReadLe(fp, out);
}
bool File_ReadU16(FILE* fp, uint16_t* out) {
    return ReadLe(fp, out);
}
bool File_ReadS16(FILE* fp, int16_t* out) {
    return ReadLe(fp, out);
}
bool File_ReadU32(FILE* fp, uint32_t* out) {
    return ReadLe(fp, out);
}
bool File_ReadS32(FILE* fp, int32_t* out) {
    return ReadLe(fp, out);
}

bool File_ReadF32(FILE* fp, float* out) {
    uint32_t bits = 0;
    if (!ReadLe(fp, &bits)) {
        return false;
    }
    if (out) {
        // Copying the bits keeps the exact pattern, where a cast would convert the integer's value
        // to a float.
        std::memcpy(out, &bits, 4);
    }
    return true;
}

bool File_WriteU8(FILE* fp, uint8_t value) {
    return WriteLe(fp, value);
}
bool File_WriteU16(FILE* fp, uint16_t value) {
    return WriteLe(fp, value);
}
bool File_WriteU32(FILE* fp, uint32_t value) {
    return WriteLe(fp, value);
}
bool File_WriteS32(FILE* fp, int32_t value) {
    return WriteLe(fp, value);
}

bool File_WriteF32(FILE* fp, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteLe(fp, bits);
}
