// The sample pictures of the swimmers, hazards, bosses and enemy shots: every cell a routine can show
// lies on its sheet (the characters' or the particles') and is drawn.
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

const KindCells KIND_CELLS[] = {
    {27, true, {{0, 0, 5}}},                       // floater
    {28, true, {{0, 0, 5}}},                       // jetter
    {31, true, {{0, 0, 3}, {2, 0, 3}, {4, 0, 3}}}, // ambusher: floor, ceiling, peeking
    {36, true, {{0, 0, 3}}},                       // turret
    {37, true, {{0, 0, 4}}},                       // dasher
    {59, true, {{0, 0, 2}}},                       // bobber
    {62, true, {{0, 0, 3}, {2, 0, 3}}},            // vertical dasher
    {64, true, {{0, 0, 2}}},                       // chasers
    {67, true, {{0, 0, 2}}},
    {14, true, {{0, 0, 1}}}, // push blocks and the falling block
    {18, true, {{0, 0, 1}}},
    {26, true, {{0, 0, 1}}},
    {44, true, {{0, 0, 10}}},             // the fish
    {39, true, {{0, 0, 8}}},              // the octopus
    {40, false, {{0, 0, 3}, {1, 0, 3}}},  // the shell
    {41, false, {{0, 0, 4}}},             // aimed shot
    {42, false, {{0, 0, 2}}},             // sine flyer
    {43, false, {{0, 0, 3}, {-1, 0, 1}}}, // falling drop and the cell left of it
    {45, false, {{0, 0, 5}}},             // slow shot
    {46, false, {{0, 0, 3}}},             // bolt
    {47, false, {{0, 0, 4}}},             // spread shot
    {48, false, {{0, 0, 4}}},             // homing shot
};

class NpcSwimSheetTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

TEST_F(NpcSwimSheetTest, EveryCellShownIsOnItsSheetAndDrawn) {
    ResetKindTables();
    ASSERT_TRUE(FldUnitTable_Load());
    PlatBitmap sheets[2];
    for (int32_t i = 0; i < 2; ++i) {
        const std::vector<uint8_t> bytes =
            ReadFileBytes(folder->Resource(i == 0 ? "img/fuFixChar.bmp" : "img/fuFixPtcle.bmp"));
        ASSERT_TRUE(Plat_DecodeBmp(bytes.data(), bytes.size(), &sheets[i]));
    }
    for (const KindCells& k : KIND_CELLS) {
        const FldUnitTableRow& row = g_npcTable[k.row];
        ASSERT_TRUE(row.surface == 2 || row.surface == 3) << k.row;
        const PlatBitmap& sheet = sheets[row.surface - 2];
        const uint32_t key = sheet.pixels[0];
        EXPECT_GT(row.cellW, 0) << k.row;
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
    EXPECT_EQ(g_npcTable[44].life, 40);
    EXPECT_EQ(g_npcTable[40].life, 30);
    EXPECT_EQ(g_npcTable[39].life, 64);
    EXPECT_GT(g_npcTable[47].life, 0);
    EXPECT_GT(g_npcTable[48].life, 0);
    ResetKindTables();
}

} // namespace
