// The inventory, a shop's stock and the status bar in the game's own frames, from the sample Resource
// folder, in each language, upright, in widescreen and at magnification 2. The game start reads the
// catalogue with a clear error record; the item screen shows a marked toggle and an equipped weapon with
// their pictures, the shop its stock, and the field its bound bars.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/status_bar.h"
#include "support/mode_game_env.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <string>

namespace {

enum Screen { SCREEN_ITEMS, SCREEN_SHOP, SCREEN_FIELD };
Screen g_screen = SCREEN_ITEMS;
int g_frames = 0;
int16_t g_bossMax = 40, g_bossLife = 10;

int X0() {
    return (g_screenWidths[1] - 320) / 2;
}

// The scene step: the item screen, the shop or the field's bars, as their scenes place them.
bool ItemsSceneAct(uint8_t) {
    ++g_frames;
    g_draw->ClearScreen(0, 0, 0);
    const float x0 = (float)X0();
    switch (g_screen) {
    case SCREEN_ITEMS:
        g_itemPlayer->Update(nullptr);
        g_statusBar->SetHeader(g_words->GetWord(0));
        g_statusBar->DrawHeader();
        g_itemPlayer->DrawEquip(18, 46); // the panels take the widescreen shift themselves
        g_itemPlayer->DrawList(x0 + 124, 46);
        break;
    case SCREEN_SHOP:
        g_itemShop->Update(nullptr);
        g_statusBar->SetHeader(g_itemShop->Title());
        g_statusBar->DrawHeader();
        g_itemShop->Draw(x0 + 88, 60);
        break;
    case SCREEN_FIELD:
        g_statusBar->Draw(24, 16, true);
        break;
    }
    g_statusBar->Update();
    return true;
}

class ItemsStatusGameTest : public ModeGameEnv {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ModeGameEnv::SetUp());
        g_frames = 0;
        g_jewels = 0;
        Scene_SetTestAct(ItemsSceneAct);
    }
    static int GlyphMismatches(const char* text, int x, int y) {
        return CellMismatches(FirstCell(text), x, y);
    }
    static int IconMismatches(int id, int x, int y) {
        return Mismatches(256 + 40 * (id % 6), 40 * (id / 6), 40, 40, x, y);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Game_Frame());
        }
    }
};

TEST_P(ItemsStatusGameTest, InventoryShopAndStatusBarInGameFrames) {
    ASSERT_NE(g_itemMaster, nullptr);
    ASSERT_GE(g_itemMaster->Count(), 18);
    const int x0 = X0();

    // The item screen: a marked magnet, a weapon in the list and one equipped.
    for (int id : {8, 1, 16, 10}) {
        ASSERT_TRUE(g_itemPlayer->AddItem(id));
    }
    ASSERT_TRUE(g_itemPlayer->Equip(0, 10));
    g_itemPlayer->SetCursor(0);
    ASSERT_TRUE(g_itemPlayer->ToggleMark());
    EXPECT_EQ(g_toggleFlags[0], 1);
    Frames(12); // the slot's blink is over
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    SaveShot("items");
    const char* label = g_words->GetWord(0);
    EXPECT_EQ(GlyphMismatches(label, x0 + 24, 10), 0) << "header";
    EXPECT_EQ(GlyphMismatches(g_words->GetWord(3), x0 + 224, 10), 0) << "money caption";
    EXPECT_EQ(Mismatches(992, 24, 24, 24, x0 + 18 + 26 - 12, 46 + 22 - 12), 0) << "the player's label";
    EXPECT_EQ(IconMismatches(10, x0 + 18 + 74 - 20, 46 + 22 - 20), 0) << "the equipped weapon";
    EXPECT_EQ(GlyphMismatches(g_itemMaster->Name(10), x0 + 18 + 8, 46 + 42), 0) << "its name";
    const int listX = x0 + 124;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(
            GlyphMismatches(g_itemMaster->Name(g_itemPlayer->ItemAt(row)), listX + 8 + 16, 50 + 20 * row), 0);
    }
    const char* mark = g_itemPlayer->MarkText();
    EXPECT_EQ(GlyphMismatches(mark, listX + 24 - g_draw->GetTextWidth(mark), 50), 0) << "the mark";
    EXPECT_EQ(IconMismatches(8, listX + 144 - 20, 46 + 50 - 20), 0) << "the cursor row's picture";

    // The shop: the first rows of the reef's stock with their prices, and the first item's picture.
    ASSERT_TRUE(g_itemShop->Load("reef"));
    EXPECT_EQ(g_itemShop->Names()->GetItemCount(), 7);
    g_screen = SCREEN_SHOP;
    Frames(2);
    SaveShot("shop");
    EXPECT_EQ(GlyphMismatches(g_itemShop->Title(), x0 + 24, 10), 0) << "the shop's title";
    const int shopX = x0 + 88;
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const int id = g_itemShop->Names()->KeyAt(row);
        EXPECT_EQ(GlyphMismatches(g_itemMaster->Name(id), shopX + 16, 60 + 20 * row), 0);
        const std::string price = std::to_string(g_itemMaster->Price(id));
        EXPECT_EQ(GlyphMismatches(price.c_str(), shopX + 104 + 6 * (5 - (int)price.size()), 60 + 20 * row),
                  0);
    }
    EXPECT_EQ(IconMismatches(g_itemShop->Names()->KeyAt(0), shopX + 172 - 20, 60 + 72 - 20), 0);

    // The field's bars, bound to the player block, and a boss.
    g_mpcLifeMax = 3;
    g_mpcLife = 2;
    g_mealNext = 4;
    g_meal = 2;
    g_money = 1234;
    g_statusBar->BindBoss(&g_bossMax, &g_bossLife);
    g_screen = SCREEN_FIELD;
    Frames(16); // past any blink
    SaveShot("status");
    EXPECT_EQ(Mismatches(992, 0, 16, 24, 12, 12), 0) << "life background";
    EXPECT_EQ(Mismatches(1072, 0, 26, 8, 42, 25), 0) << "life fill 2 of 3";
    EXPECT_EQ(Mismatches(1344, 0, 20, 8, 42, 14), 0) << "meal fill 2 of 4";
    EXPECT_EQ(GlyphMismatches("2", 34, 23), 0) << "the life number";
    EXPECT_EQ(g_moneyBoxX, g_screenWidths[1] - 40);
    EXPECT_EQ(Mismatches(1072, 8, 12, 16, g_moneyBoxX - 28, 16), 0) << "money box";
    EXPECT_EQ(GlyphMismatches("1", g_moneyBoxX - 14 + 12, 17), 0) << "the amount";
    EXPECT_EQ(Mismatches(1128, 8, 24, 16, 132, 216), 0) << "boss background";
    EXPECT_EQ(Mismatches(1072, 0, 34, 8, 162, 220), 0) << "boss fill 10 of 40";
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    g_statusBar->BindBoss(nullptr, nullptr);
    g_screen = SCREEN_ITEMS;
}

INSTANTIATE_TEST_SUITE_P(Modes, ItemsStatusGameTest, ModeGameEnv_Modes(), ModeGameEnv_Name);

} // namespace
