// The sample NPC pictures: every cell a kind's routine can show lies on its sheet and is drawn.
#include "field/fld_unit.h"
#include "platform/plat_surface.h"
#include "support/field_env.h"
#include "support/test_env.h"

#include <array>
#include <string>
#include <vector>

namespace {

struct KindCells {
    int32_t row;
    bool mirrored; // facing right shows the next column
    // Strips: column, first row, frames.
    std::vector<std::array<int32_t, 3>> strips;
};

// By kind row, the strips its routine shows.
const KindCells KIND_CELLS[] = {
    {0, true, {{0, 0, 2}}},                                                          // bouncing healer
    {9, false, {{0, 0, 3}, {3, 0, 2}, {1, 0, 2}, {1, 2, 2}, {2, 0, 2}, {2, 2, 2}}},  // worm
    {13, false, {{0, 0, 4}}},                                                        // collectible
    {21, false, {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {5, 0, 4}}}, // coin sizes
    {61, false, {{0, 0, 3}, {0, 3, 2}}},                                             // bubble
    {2, true, {{0, 0, 3}}},                                                          // hopper
    {23, true, {{0, 0, 3}, {2, 0, 3}}},                                              // walker
    {24, true, {{0, 0, 5}}},                                                         // leaper
    {33, true, {{0, 0, 3}, {2, 0, 3}}},                                              // wall hopper
    {35, true, {{0, 0, 3}, {2, 0, 3}}},                                              // stomper
    {63, true, {{0, 0, 1}}},                                                         // rock
};

class NpcSheetTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

TEST_F(NpcSheetTest, EveryCellShownIsOnTheSheetAndDrawn) {
    ResetKindTables();
    ASSERT_TRUE(FldUnitTable_Load());
    const std::vector<uint8_t> bytes = ReadFileBytes(folder->Resource("img/fuFixChar.bmp"));
    PlatBitmap sheet;
    ASSERT_TRUE(Plat_DecodeBmp(bytes.data(), bytes.size(), &sheet));
    const uint32_t key = sheet.pixels[0];
    for (const KindCells& k : KIND_CELLS) {
        const FldUnitTableRow& row = g_npcTable[k.row];
        EXPECT_EQ(row.surface, 2) << k.row;
        for (const auto& strip : k.strips) {
            for (int32_t mirror = 0; mirror <= (k.mirrored ? 1 : 0); ++mirror) {
                for (int32_t f = 0; f < strip[2]; ++f) {
                    const int32_t left = row.sheetX + (strip[0] + mirror) * row.cellW;
                    const int32_t top = row.sheetY + (strip[1] + f) * row.cellH;
                    const std::string where = "row " + std::to_string(k.row) + " cell at " +
                                              std::to_string(left) + "," + std::to_string(top);
                    ASSERT_GE(left, 0) << where;
                    ASSERT_GE(top, 0) << where;
                    ASSERT_LE(left + row.cellW, sheet.width) << where;
                    ASSERT_LE(top + row.cellH, sheet.height) << where;
                    bool drawn = false;
                    for (int32_t y = top; y < top + row.cellH && !drawn; ++y) {
                        for (int32_t x = left; x < left + row.cellW && !drawn; ++x) {
                            drawn = sheet.pixels[(size_t)y * (size_t)sheet.width + (size_t)x] != key;
                        }
                    }
                    EXPECT_TRUE(drawn) << where;
                }
            }
        }
    }
    EXPECT_EQ(g_npcTable[75].cellW, 0) << "the armoured unit shows nothing";
    ResetKindTables();
}

} // namespace
