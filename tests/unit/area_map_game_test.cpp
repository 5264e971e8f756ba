// The area map in the game, on the built sample Resource folder: a game start reads the sample areas and
// names, the player swimming across a screen border with the pad marks the new screen visited, and the
// map drawn at the scene step shows the cells, the area's name and the cursor position in the back buffer.
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/area_map.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "support/field_game_env.h"
#include "support/game_env.h"
#include "support/test_env.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int KEY_CODE_RIGHT = 39; // the default key of Right

bool g_showMap = false;

// The player swims 4 pixels a frame while Right is held.
bool PadSwimmer(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    if (message == UNIT_MSG_WARP && ctx) {
        unit->x = ctx->x;
        unit->y = ctx->y;
        return true;
    }
    if (message == UNIT_MSG_ACT) {
        const auto* input = reinterpret_cast<const FldInput*>(arg);
        if (input && (input->held & KEY_RIGHT)) {
            unit->x += 4;
        }
        return true;
    }
    return false;
}

// The scene step as the field scene and the map scene take it: the field's frame with the cursor
// following the player, or the map.
bool AreaSceneAct(uint8_t) {
    if (g_showMap) {
        g_draw->ClearScreen(0, 0, 0);
        g_areaMap->Tick();
        g_areaMap->DrawCaption();
        g_areaMap->DrawMap();
        return true;
    }
    g_field->Update(g_touchPad);
    g_camera->Update();
    g_areaMap->SetCursor((int32_t)(g_field->player.x / (float)g_screenWidths[2]),
                         (int32_t)(g_field->player.y / 240.0f));
    g_field->Draw();
    return true;
}

class AreaMapGameTest : public FieldGameEnv {
protected:
    void SetUp() override {
        g_showMap = false;
        FieldGameEnv::SetUp();
    }
    void TearDown() override {
        Scene_SetTestAct(nullptr);
        WinInput_Reset();
        FieldGameEnv::TearDown();
    }
    // Pixels of the font sheet's rectangle that are not the key and do not show at (x, y).
    static int32_t Mismatches(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                              int32_t y) {
        return GameEnv_SheetMismatches(left, top, width, height, x, y);
    }
    // The glyphs queued in slot 5 on row y from x to right, left to right: (x, character).
    static std::vector<std::pair<int32_t, char>> GlyphsIn(int32_t x, int32_t right, int32_t y) {
        std::vector<std::pair<int32_t, char>> glyphs;
        const Tex* tex = g_draw->GetTexture(5);
        for (int32_t i = 0; i < tex->GetCount(); ++i) {
            const TexItem& t = tex->GetItems()[i];
            if ((int32_t)t.y == y && (int32_t)t.x >= x && (int32_t)t.x < right && t.right - t.left == 8 &&
                t.bottom - t.top == 12 && t.top < 36) {
                glyphs.emplace_back((int32_t)t.x, (char)(32 + t.top / 12 * 32 + t.left / 8));
            }
        }
        std::sort(glyphs.begin(), glyphs.end());
        return glyphs;
    }
    // The text of the glyphs in a box, and the last glyph (which nothing covers) compared with the sheet.
    static std::string ShownText(int32_t x, int32_t right, int32_t y) {
        const std::vector<std::pair<int32_t, char>> glyphs = GlyphsIn(x, right, y);
        std::string text;
        for (const auto& g : glyphs) {
            text += g.second;
        }
        if (!glyphs.empty()) {
            const int32_t cell = glyphs.back().second - 32;
            EXPECT_EQ(Mismatches(cell % 32 * 8, cell / 32 * 12, 8, 12, glyphs.back().first, y), 0) << text;
        }
        return text;
    }
};

TEST_F(AreaMapGameTest, CrossingAScreenMarksItAndTheMapShowsIt) {
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
    ASSERT_NE(g_areaMap, nullptr);
    ASSERT_EQ(g_areaMap->GetAreaCount(), 2);
    EXPECT_STREQ(g_areaMap->GetEntry(1)->name, "The Deep");
    EXPECT_EQ(g_areaMap->GetEntry(1)->firstBit, 9) << "after the reef's 3 x 3 cells";

    g_field->player.act = PadSwimmer;
    g_field->player.flags |= UNIT_ACTIVE; // as a new game makes the player
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", nullptr)) << g_errorInfo->GetText();
    EXPECT_STREQ(g_areaMap->GetAreaName(), "The Reef");
    Scene_SetTestAct(AreaSceneAct);
    g_touchPad->SetEnabledButtons(KEY_LEFT | KEY_RIGHT | KEY_SWIM | KEY_SHOT);
    ASSERT_TRUE(Game_Frame());
    ASSERT_LT(g_field->player.x, 320.0f);
    EXPECT_TRUE(g_areaMap->IsVisited(0, 0, 1)) << "the start screen";
    EXPECT_FALSE(g_areaMap->IsVisited(0, 1, 1));

    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, KEY_CODE_RIGHT);
    for (int frame = 0; frame < 200 && g_field->player.x < 330.0f; ++frame) {
        ASSERT_TRUE(Game_Frame());
    }
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, KEY_CODE_RIGHT);
    ASSERT_TRUE(Game_Frame());
    ASSERT_GE(g_field->player.x, 320.0f) << "the pad moved the player";
    EXPECT_TRUE(g_areaMap->IsVisited(0, 1, 1)) << "the screen crossed into";
    EXPECT_FALSE(g_areaMap->IsVisited(0, 0, 0));
    EXPECT_EQ(g_areaMap->GetCursorX(), 1);
    EXPECT_EQ(g_areaMap->GetCursorY(), 1);

    g_showMap = true;
    ASSERT_TRUE(Game_Frame());
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
    // The 3 x 3 grid's cells have their corners at (148 + 8 x, 108 + 8 y).
    EXPECT_EQ(Mismatches(1000, 152, 8, 8, 156, 116), 0) << "the first pen's screen, visited";
    EXPECT_EQ(Mismatches(1000, 152, 8, 8, 148, 116), 0) << "the start screen";
    EXPECT_EQ(Mismatches(992, 144, 8, 8, 148, 108), 0) << "a screen not visited";
    EXPECT_EQ(Mismatches(1000, 144, 8, 8, 164, 116), 0) << "rock, always shown";
    EXPECT_EQ(Mismatches(1296 + 3, 8 + 3, 10, 2, 152 + 3, 112 + 3), 0) << "the cursor's ring above the cell";
    EXPECT_EQ(Mismatches(1296 + 3, 8 + 11, 10, 2, 152 + 3, 112 + 11), 0) << "and below it";
    EXPECT_EQ(ShownText(24, 200, 10), "The Reef");
    EXPECT_EQ(ShownText(224, 304, 10), "Pos 1,1");
    if (const char* shot = std::getenv("BRINNOCK_SHOT")) {
        Surface_SaveScreenPng((std::string(shot) + "_area_map.png").c_str());
    }
}

} // namespace
