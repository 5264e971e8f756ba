/*
 * Starts the game anew for the language folder in the test's parameter, with the glyph map and its
 * section zeroed before the start so that nothing read for an earlier language is left in them.
 */
#include "support/lang_game_env.h"

#include "app/main_window.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "game/game_main.h"
#include "support/field_env.h"
#include "support/game_env.h"

#include <cstring>

void LangGameEnv::SetUp() {
    HeadlessTest::SetUp();
    ResetPlayerBlock();
    GameEnv_NarrowLayout();
    std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
    g_glyphSection = 0;
    ASSERT_TRUE(GameEnv_Start(GetParam()));
    GameEnv_ExpectCleanStart();
}

void LangGameEnv::TearDown() {
    GameEnv_End();
    GameEnv_DefaultLayout();
    ResetKindTables();
    ResetPlayerBlock();
    HeadlessTest::TearDown();
}
