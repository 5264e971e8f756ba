// The game started on the built sample Resource folder in each display mode (language folder,
// widescreen, magnification) for tests of what the game's own frames draw, with helpers that compare
// the back buffer with the font sheet in view pixels.
#pragma once

#include "support/test_env.h"

#include <string>
#include <tuple>

// Language folder, widescreen, magnification.
using GameMode = std::tuple<const char*, int, int>;

// English and Japanese: upright, in widescreen and at magnification 2.
::testing::internal::ParamGenerator<GameMode> ModeGameEnv_Modes();
// "EN", "JP_wide_x1", ...
std::string ModeGameEnv_Name(const ::testing::TestParamInfo<GameMode>& info);

class ModeGameEnv : public HeadlessTest, public ::testing::WithParamInterface<GameMode> {
protected:
    bool WantsSampleResources() const override { return true; }
    // The mode's globals on a mobile layout, the glyph map cleared (read afresh, as at start), the game
    // started in the mode's language with at most a missing slot picture reported.
    void SetUp() override;
    // The scene's test act cleared, the game ended, the mode's globals back at their defaults.
    void TearDown() override;

    static int Mag() { return std::get<2>(GetParam()); }
    static uint32_t BackPixel(int x, int y);
    // Pixels of the font sheet's rectangle that are not the key and do not show at view position (x, y).
    static int Mismatches(int left, int top, int width, int height, int x, int y);
    // The same for the 8 x 12 glyph of a font cell.
    static int CellMismatches(int cell, int x, int y);
    // The font cell of the text's first character, as the UTF-8 drawing finds it.
    static int FirstCell(const char* text);
    // With BRINNOCK_SHOT set, the back buffer is saved as "<value>_<what>_<mode>.png" for a look.
    static void SaveShot(const char* what);
};
