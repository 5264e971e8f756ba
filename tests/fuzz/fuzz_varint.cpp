// Variable-length integers and length-prefixed strings from arbitrary bytes.
#include "engine/data_file.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemReader reader(data, (int32_t)size);
    uint32_t v;
    // Runs to the first failed read, so a successful read has to move forward or the loop would
    // not end.
    while (reader.ReadVarInt(&v)) {
    }
    Fuzz_WriteResource("img", "fuzz.bin", data, size);
    InputFile f("img", "fuzz.bin", "rb");
    char buf[64];
    while (f.ReadString(buf, sizeof buf)) {
    }
    // Opened afresh, so line reading starts at the first byte.
    InputFile t("img", "fuzz.bin", "rt");
    while (t.ReadLine(buf, sizeof buf)) {
    }
    return 0;
}
