/*
 * Walks the cells that an NPC kind's strips name, works out each one's pixel rectangle from its
 * g_npcTable row, and checks that it lies on the sheet and is not blank.
 */
#include "support/sheet_cells.h"

#include "field/fld_unit.h"

#include <gtest/gtest.h>
#include <string>

// Does no bounds check of its own; the rectangle must lie on the sheet.
bool SheetCells_Drawn(const PlatBitmap& sheet, int32_t left, int32_t top, int32_t width, int32_t height) {
    const uint32_t key = sheet.pixels[0];
    for (int32_t y = top; y < top + height; ++y) {
        for (int32_t x = left; x < left + width; ++x) {
            if (sheet.pixels[(size_t)y * (size_t)sheet.width + (size_t)x] != key) {
                return true;
            }
        }
    }
    return false;
}

void SheetCells_Expect(const KindCells& kind, const PlatBitmap& sheet) {
    const FldUnitTableRow& row = g_npcTable[kind.row];
    for (const auto& strip : kind.strips) {
        // A strip {2, 1, 3} of a mirrored kind covers columns 2 and 3 on rows 1 to 3, six cells in
        // all.
        for (int32_t mirror = 0; mirror <= (kind.mirrored ? 1 : 0); ++mirror) {
            for (int32_t f = 0; f < strip[2]; ++f) {
                const int32_t left = row.sheetX + (strip[0] + mirror) * row.cellW;
                const int32_t top = row.sheetY + (strip[1] + f) * row.cellH;
                const std::string where = "row " + std::to_string(kind.row) + " cell at " +
                                          std::to_string(left) + "," + std::to_string(top);
                // These assertions stop the check before SheetCells_Drawn could read outside the
                // pixels.
                ASSERT_GE(left, 0) << where;
                ASSERT_GE(top, 0) << where;
                ASSERT_LE(left + row.cellW, sheet.width) << where;
                ASSERT_LE(top + row.cellH, sheet.height) << where;
                EXPECT_TRUE(SheetCells_Drawn(sheet, left, top, row.cellW, row.cellH)) << where;
            }
        }
    }
}
