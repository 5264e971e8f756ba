// The damage numbers: up to eight pop-ups that follow their units for about a second.
//
// Stand-in: updated and drawn by the field; it shows nothing yet.
#pragma once

#include <cstdint>

struct FldUnit;

class Gauge {
public:
    Gauge() = default;
    // Shows the unit's current sum of a kind (0 life, 1 money); false when no entry is free.
    bool Add(FldUnit* unit, int32_t kind);
    void Update();
    void Draw(float scrollX, float scrollY);
};
