// The field section of a save profile from arbitrary bytes.
#include "engine/data_file.h"
#include "field/field.h"
#include "field_fixture.h"
#include "harness.h"
#include "units/mpc.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same field serves every input, so state left by one run carries into the next.
    Field* field = FuzzField_Get();
    Fuzz_WriteResource("profile", "field", data, size);
    BinaryFile in("profile", "field", "rb");
    if (field->ReadSave(in)) {
        // A level below MEAL_LEVEL_COUNT must pair with its table entry, any other with 0; the
        // range test also guards the index.
        if (g_mealLevel < MEAL_LEVEL_COUNT ? g_mealNext != g_mealTable[g_mealLevel] : g_mealNext != 0) {
            std::abort();
        }
        if (field->player.value >= WEAPON_COUNT) {
            std::abort();
        }
    }
    // Saving runs even when the read failed.
    BinaryFile out("profile", "written", "wb");
    field->WriteSave(out);
    return 0;
}
