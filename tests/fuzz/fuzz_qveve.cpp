// Event scripts over arbitrary bytes: loaded as the resident script and as a field script behind a small
// resident one, each into a buffer of exactly the loaded size, so that any read past the loaded bytes
// is caught. Then every section is looked up and the parameter readers run over the whole buffer.
#include "engine/error_info.h"
#include "field/eve_reader.h"
#include "harness.h"

#include <cstring>

namespace {

const char SMALL_FIX[] = "*'Talk'\nHello.<nodE\n*'Dead'\n<over\n";

// The bytes a script of this content puts into the buffer: all but its encoding marker.
int32_t LoadedSize(const uint8_t* data, size_t size) {
    static const uint8_t bom[3] = {0xEF, 0xBB, 0xBF};
    static const uint8_t marker[14] = {0x2F, 0x2F, 0xEF, 0xBC, 0xB5, 0xEF, 0xBC,
                                       0xB4, 0xEF, 0xBC, 0xA6, 0xEF, 0xBC, 0x98};
    if (size >= 3 && std::memcmp(data, bom, 3) == 0) {
        return (int32_t)size - 3;
    }
    return (int32_t)size - (size >= 14 && std::memcmp(data, marker, 14) == 0 ? 14 : 0);
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void Exercise(EveReader& reader) {
    const int32_t end = reader.GetDataEnd();
    Check(end <= reader.GetCapacity() && reader.GetResidentEnd() <= end);
    Check(reader.GetResidentSectionCount() <= reader.GetSectionCount());
    for (int32_t i = 0; i < reader.GetSectionCount(); ++i) {
        const EveSection* section = reader.GetSection(i);
        Check(section && section->offset >= 0 && section->offset <= end);
        Check(std::memchr(section->name, 0, sizeof section->name) != nullptr);
        const int32_t found = reader.FindSection(section->name);
        Check(found >= 0 && found <= i);
    }
    // Readers from every section start, then a walk over the whole buffer.
    static const int32_t limits[] = {1, 12, 16, 32, 64};
    char text[64] = {};
    int32_t value = 0;
    for (int32_t i = 0; i < reader.GetSectionCount(); ++i) {
        for (int32_t limit : limits) {
            reader.SetPos(reader.GetSection(i)->offset);
            reader.ReadString(text, limit);
            Check(std::strlen(text) < (size_t)limit);
        }
        reader.SetPos(reader.GetSection(i)->offset);
        reader.ReadInt(&value);
    }
    int32_t step = 0;
    for (int32_t at = 0; at < end; ++step) {
        reader.SetPos(at);
        const int32_t limit = limits[step % 5];
        const int32_t result = step % 2 ? reader.ReadInt(&value) : reader.ReadString(text, limit);
        Check(result <= 0 && reader.GetPos() <= end + 1);
        Check(std::strlen(text) < (size_t)limit || step % 2);
        at = reader.GetPos() > at ? reader.GetPos() : at + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    static ErrorInfo* errors = new ErrorInfo;
    g_errorInfo = errors;

    errors->Reset();
    Fuzz_WriteResource("text_EN", "fix.qveve", data, size);
    {
        EveReader reader(24, 3, LoadedSize(data, size));
        reader.Load("fix", true);
        Exercise(reader);
    }

    errors->Reset();
    const int32_t smallFix = (int32_t)(sizeof SMALL_FIX - 1);
    Fuzz_WriteResource("text_EN", "fix.qveve", (const uint8_t*)SMALL_FIX, (size_t)smallFix);
    Fuzz_WriteResource("text_EN", "fld.qveve", data, size);
    {
        EveReader reader(24, 3, smallFix + LoadedSize(data, size));
        Check(reader.Load("fix", true));
        reader.Load("fld", false);
        Check(reader.FindSection("Talk") == 0);
        Exercise(reader);
    }
    return 0;
}
