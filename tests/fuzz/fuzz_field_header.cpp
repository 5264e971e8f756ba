// A field pack's header read into the background object; the names it keeps stay terminated.
#include "engine/data_file.h"
#include "field/field_bg.h"
#include "harness.h"

#include <cstring>

// Writes the input out as a pack and parses it back; a header that ReadHeader rejects ends the run
// with no checks made.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_WriteResource("field", "fuzz.qvpack", data, size);
    InputFile file("field", "fuzz.qvpack", "rb");
    FieldBg bg;
    uint8_t area = 0;
    uint16_t gridX = 0, gridY = 0;
    if (file.IsOpen() && bg.ReadHeader(file, &area, &gridX, &gridY)) {
        size_t total = std::strlen(bg.GetTitle()) + std::strlen(bg.GetTilesetName());
        for (char letter : {'l', 'r', 'u', 'd'}) {
            total += std::strlen(bg.GetNeighbour(letter));
        }
        // The sum may reach 106: one name of up to 31 characters and five of up to 15.
        if (total > 31 + 15 * 5 || bg.GetColour()[0] > 1.0f) {
            __builtin_trap();
        }
    }
    return 0;
}
