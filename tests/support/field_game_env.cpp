/*
 * Starts the whole game for each field test in a fixed upright narrow layout. A test steps it
 * either with FieldFrame, which runs the field's part of a frame by hand, or with Frames, which
 * runs Game_Frame itself. The layout globals are set before the start, and TearDown ends the game
 * before it clears the tables and the player block.
 */
#include "support/field_game_env.h"

#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "game/buttons.h"
#include "game/game_main.h"
#include "support/field_env.h"
#include "support/game_env.h"

#include <cstdlib>

void FieldGameEnv::SetUp() {
    HeadlessTest::SetUp();
    ResetPlayerBlock();
    g_magnification = 1;
    g_widescreen = 0;
    g_fullScreen = 0;
    g_mobileUi = 0;
    g_rotated = 0;
    ASSERT_TRUE(GameEnv_Start("text_EN"));
}

void FieldGameEnv::TearDown() {
    GameEnv_End();
    g_widescreen = 1;
    g_rotated = 0;
    ResetKindTables();
    ResetPlayerBlock();
    HeadlessTest::TearDown();
}

// The order matters: the emulated keys reach the pointer list before the pad reads it, and the
// queues are emptied before the field draws and flushed after it.
void FieldGameEnv::FieldFrame(bool pollButtons) {
    g_pointerList->EmulateKeys(false);
    g_draw->ClearQueues();
    g_touchPad->Update(g_pointerList, false);
    if (pollButtons) {
        Buttons_PollKeys();
    }
    Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
    g_field->Update(g_touchPad);
    g_camera->Update();
    g_field->Draw();
    Game_FlushQueues();
}

uint32_t FieldGameEnv::BackPixel(int32_t x, int32_t y) {
    return GameEnv_BackPixel(x, y);
}

void FieldGameEnv::Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        Game_Frame();
    }
}

FldUnit* FieldGameEnv::Named(const char* name) {
    return Field::FindActiveByName(g_field->npcs.data(), g_field->npcCount, name);
}

void FieldGameEnv::SaveShot(const std::string& what) {
    if (const char* shot = std::getenv("BRINNOCK_SHOT")) {
        Surface_SaveScreenPng((std::string(shot) + "_" + what + ".png").c_str());
    }
}
