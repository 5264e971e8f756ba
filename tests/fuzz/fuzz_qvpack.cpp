// Field packs from arbitrary bytes: a load either succeeds or leaves the field as it was.
#include "field/field.h"
#include "field_fixture.h"
#include "harness.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field* field = FuzzField_Get();
    Fuzz_WriteResource("field", "bad.qvpack", data, size);
    const std::string before = FuzzField_State(*field);
    if (!field->Load("bad", "A", "In")) {
        if (FuzzField_State(*field) != before) {
            std::abort();
        }
        return 0;
    }
    field->UpdateLocked(nullptr, 0, false);
    field->Draw();
    if (!field->Load("good", "A", "In") || FuzzField_State(*field) != before) {
        std::abort();
    }
    return 0;
}
