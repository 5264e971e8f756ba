// The ring of the player's recent positions that followers retrace.
//
// Stand-in: made and drawn by the field; it stores no points yet.
#pragma once

#include <cstdint>

class Trail {
public:
    Trail(int32_t capacity, float boxWidth, float boxHeight, int32_t reserved);
    // Draws nothing.
    void Draw() {}
};
