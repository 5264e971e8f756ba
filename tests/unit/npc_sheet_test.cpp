// The sample NPC pictures: every cell a kind's routine can show lies on its sheet and is drawn.
#include "field/fld_unit.h"
#include "platform/plat_surface.h"
#include "support/field_env.h"
#include "support/sheet_cells.h"
#include "support/test_env.h"

#include <array>
#include <string>
#include <vector>

namespace {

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
    {6, true, {{0, 0, 3}}},                                                          // ally
    {7, true, {{0, 0, 3}}},                                                          // touch marker
    {8, true, {{0, 0, 2}}},                                                          // bubble rock
    {10, true, {{0, 0, 3}}},                                                         // breakable
    {11, true, {{0, 0, 6}}},                                                         // weed, both ways
    {12, true, {{0, 0, 2}}},                                                         // sleeper
    {15, true, {{0, 0, 4}}},                                                         // shell, two looks
    {16, true, {{0, 0, 3}}},                                                         // rising prop
    {17, true, {{0, 0, 1}}},                                                         // short pillar
    {19, true, {{0, 0, 2}}},                                                         // solid prop
    {20, true, {{0, 0, 2}}},                                                         // watcher
    {25, true, {{0, 0, 4}}},                                                         // idler, two looks
    {29, true, {{0, 0, 2}}},                                                         // flag prop
    {30, true, {{0, 0, 2}}},                                                         // gate
    {32, true, {{0, 0, 3}}},                                                         // destructible
    {49, true, {{0, 0, 1}}},                                                         // bubble vent
    {50, true, {{0, 0, 3}}},                                                         // anemone
    {60, true, {{0, 0, 2}}},                                                         // flag gate
    {65, true, {{0, 0, 2}}},                                                         // floating prop
    {66, true, {{0, 0, 4}}},                                                         // kelp, two looks
    {68, true, {{0, 0, 3}}},                                                         // pod
    {76, true, {{0, 0, 3}}},                                                         // lamp
    {34, true, {{0, 0, 1}}},                                                         // break block
    {51, true, {{0, 0, 1}}},                                                         // picture
    {52, true, {{0, 0, 1}}},                                                         // blink-in
    {53, true, {{0, 0, 1}}},                                                         // bubbler
    {54, false, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}},                       // carrier
    {55, true, {{0, 0, 1}}},                                                         // blink-out
    {56, false, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}},                                  // chest
    {57,
     false,
     {{0, 0, 1},
      {1, 0, 1},
      {2, 0, 1},
      {3, 0, 1},
      {4, 0, 1},
      {5, 0, 2},
      {6, 0, 1},
      {7, 0, 1},
      {8, 0, 1},
      {9, 0, 1}}},           // jewel count
    {58, true, {{0, 0, 2}}}, // drifter
};

// Invisible kinds: no cell at all.
const int32_t INVISIBLE_ROWS[] = {1, 3, 4, 5, 22, 69, 70, 71, 72, 73, 74};

// Pictures at fixed places: the ally's five looks, the actor's marker, the tall pillar and its mirror.
const std::array<int32_t, 4> FIXED_CELLS[] = {
    {288, 32, 16, 8}, {288, 40, 16, 8}, {288, 48, 16, 8},   {288, 56, 16, 8},
    {288, 64, 16, 8}, {304, 248, 8, 8}, {400, 464, 16, 48}, {416, 464, 16, 48},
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
    for (const KindCells& k : KIND_CELLS) {
        const FldUnitTableRow& row = g_npcTable[k.row];
        EXPECT_EQ(row.surface, 2) << k.row;
        SheetCells_Expect(k, sheet);
    }
    for (const auto& c : FIXED_CELLS) {
        EXPECT_TRUE(SheetCells_Drawn(sheet, c[0], c[1], c[2], c[3]))
            << "fixed cell at " << c[0] << "," << c[1];
    }
    EXPECT_EQ(g_npcTable[17].sheetX + 16, 400) << "the tall pillar lies beside the short one";
    EXPECT_EQ(g_npcTable[75].cellW, 0) << "the armoured unit shows nothing";
    for (int32_t row : INVISIBLE_ROWS) {
        EXPECT_EQ(g_npcTable[row].cellW, 0) << row;
        EXPECT_EQ(g_npcTable[row].cellH, 0) << row;
    }
    ResetKindTables();
}

} // namespace
