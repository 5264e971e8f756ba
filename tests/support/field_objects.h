// The objects a Field works with besides the drawing: the language setting on "text_EN", the game
// flags, the status bar, an event reader and the camera. Shared by the field fixtures and the benchmarks,
// so it uses no test framework.
#pragma once

#include <cstdint>

// Makes them, the event reader with a buffer of `eveBytes`.
void FieldObjects_Make(int32_t eveBytes);
// Deletes them in the reverse order; the globals end null.
void FieldObjects_Free();
