// The sample pictures of the swimmers, hazards, bosses and enemy shots: every cell a routine can show
// lies on its sheet (the characters' or the particles') and is drawn.
#include "field/fld_unit.h"
#include "platform/plat_surface.h"
#include "support/field_env.h"
#include "support/sheet_cells.h"
#include "support/test_env.h"

#include <array>
#include <string>
#include <vector>

namespace {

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
        EXPECT_GT(row.cellW, 0) << k.row;
        SheetCells_Expect(k, sheet);
    }
    EXPECT_EQ(g_npcTable[44].life, 40);
    EXPECT_EQ(g_npcTable[40].life, 30);
    EXPECT_EQ(g_npcTable[39].life, 64);
    EXPECT_GT(g_npcTable[47].life, 0);
    EXPECT_GT(g_npcTable[48].life, 0);
    ResetKindTables();
}

} // namespace
