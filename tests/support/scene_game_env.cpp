/*
 * Starts the game for a scene test, drives it one frame at a time with the given buttons held, and
 * restores input, layout and request globals afterwards.
 */
#include "support/scene_game_env.h"

#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "game/game_main.h"
#include "support/game_env.h"
#include "support/pad_script.h"

void SceneGameEnv::SetUp() {
    HeadlessTest::SetUp();
    GameEnv_NarrowLayout((int8_t)Magnification());
    ASSERT_TRUE(GameEnv_Start());
    PadScript_Reset();
    g_errorInfo->Reset();
}

void SceneGameEnv::TearDown() {
    PadScript_Reset();
    WinInput_Reset();
    GameEnv_End();
    GameEnv_DefaultLayout();
    g_windowRequest = 0;
    g_dropImportMode = 0;
    HeadlessTest::TearDown();
}

bool SceneGameEnv::Frame(uint32_t held) {
    PadScript_Hold(held);
    return Game_Frame();
}

// The frame with nothing held lets a following press of the same buttons register as new.
void SceneGameEnv::Press(uint32_t mask) {
    Frame(mask);
    Frame(0);
}
