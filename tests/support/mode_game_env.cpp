/*
 * Runs a test in each display mode and compares the game's picture with the font sheet. SetUp
 * unpacks the mode into the layout globals before the game starts. The reading helpers then scale
 * by the mode's magnification, so a test gives its positions in view pixels whatever the mode.
 */
#include "support/mode_game_env.h"

#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "support/game_env.h"

#include <cstdlib>
#include <cstring>
#include <vector>

::testing::internal::ParamGenerator<GameMode> ModeGameEnv_Modes() {
    // Widescreen and magnification 2 are each paired with both languages, but not with each other.
    static const std::vector<GameMode> modes = {GameMode{"text_EN", 0, 1}, GameMode{"text_JP", 0, 1},
                                                GameMode{"text_EN", 1, 1}, GameMode{"text_JP", 1, 1},
                                                GameMode{"text_EN", 0, 2}, GameMode{"text_JP", 0, 2}};
    return ::testing::ValuesIn(modes);
}

std::string ModeGameEnv_Name(const ::testing::TestParamInfo<GameMode>& info) {
    // Adding 5 skips "text_", so {"text_JP", 1, 1} is named "JP_wide_x1". A folder name must have
    // at least those five characters.
    return std::string(std::get<0>(info.param) + 5) + (std::get<1>(info.param) ? "_wide" : "") + "_x" +
           std::to_string(std::get<2>(info.param));
}

void ModeGameEnv::SetUp() {
    HeadlessTest::SetUp();
    g_magnification = (int8_t)Mag();
    g_widescreen = (uint8_t)std::get<1>(GetParam());
    g_fullScreen = 0;
    g_mobileUi = 1;
    g_rotated = 0;
    g_pixelGrid = 0;
    std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
    g_glyphSection = 0;
    ASSERT_TRUE(GameEnv_Start(std::get<0>(GetParam())));
    GameEnv_ExpectCleanStart(); // the catalogue, the mark and the menus load clean
}

void ModeGameEnv::TearDown() {
    Scene_SetTestAct(nullptr);
    GameEnv_End();
    g_magnification = 2;
    g_widescreen = 1;
    g_mobileUi = 0;
    HeadlessTest::TearDown();
}

uint32_t ModeGameEnv::BackPixel(int x, int y) {
    return GameEnv_BackPixel(x, y, Mag());
}

int ModeGameEnv::Mismatches(int left, int top, int width, int height, int x, int y) {
    return GameEnv_SheetMismatches(left, top, width, height, x, y, Mag());
}

int ModeGameEnv::CellMismatches(int cell, int x, int y) {
    // The sheet has 32 cells to a row: cell 35 is column 3 of row 1, so its corner is at (24, 12).
    return Mismatches(cell % 32 * 8, cell / 32 * 12, 8, 12, x, y);
}

int ModeGameEnv::FirstCell(const char* text) {
    uint16_t code = 0;
    QvDraw::DecodeUtf8(text, &code);
    // The ASCII cells begin with the space, so 'A' (65) is cell 33. Other characters follow those
    // 96 cells in the order of the glyph map, which must be filled by then.
    return code < 0x80 ? code - 32 : g_unicodeGlyph[code] + 96;
}

void ModeGameEnv::SaveShot(const char* what) {
    if (const char* shot = std::getenv("BRINNOCK_SHOT")) {
        const std::string name = std::string(shot) + "_" + what + "_" + std::get<0>(GetParam()) +
                                 (std::get<1>(GetParam()) ? "_wide" : "") + "_x" + std::to_string(Mag()) +
                                 ".png";
        Surface_SaveScreenPng(name.c_str());
    }
}
