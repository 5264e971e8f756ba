// The kind-table loader over three files cut from one input: two little-endian 16-bit lengths, then the
// npc file, the bllt file and, with the rest, the srt file.
#include "field/fld_unit.h"
#include "harness.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    if (size < 4) {
        return 0;
    }
    size_t lengths[2] = {(size_t)(data[0] | data[1] << 8), (size_t)(data[2] | data[3] << 8)};
    const uint8_t* p = data + 4;
    size_t left = size - 4;
    const char* const files[3] = {"npc.tbl", "bllt.tbl", "srt.tbl"};
    for (int i = 0; i < 3; ++i) {
        const size_t n = i < 2 ? (lengths[i] < left ? lengths[i] : left) : left;
        Fuzz_WriteResource("field", files[i], p, n);
        p += n;
        left -= n;
    }
    FldUnitTable_Load();
    for (int row = 0; row < NPC_ROW_COUNT; ++row) {
        if (!std::memchr(g_npcNames[row], 0, NPC_NAME_SIZE) || g_npcTable[row].name != g_npcNames[row]) {
            std::abort();
        }
    }
    return 0;
}
