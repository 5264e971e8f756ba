// Checks of the NPC kinds' cells on the sample pictures: each cell a routine can show lies on its sheet
// and is drawn (holds a pixel other than the sheet's key, its first pixel).
#pragma once

#include "platform/plat_surface.h"

#include <array>
#include <cstdint>
#include <vector>

struct KindCells {
    int32_t row;
    bool mirrored; // facing right shows the next column
    // Strips: column, first row, frames.
    std::vector<std::array<int32_t, 3>> strips;
};

// True when the rectangle of `sheet` holds a pixel other than the key.
bool SheetCells_Drawn(const PlatBitmap& sheet, int32_t left, int32_t top, int32_t width, int32_t height);
// Every cell of the kind's strips (and their mirrors) with the cell size and place of its row in
// g_npcTable: on `sheet` and drawn.
void SheetCells_Expect(const KindCells& kind, const PlatBitmap& sheet);
