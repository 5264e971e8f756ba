// The player in the game itself, on the built sample Resource folder and through the real key emulation:
// in the practice pool the hero sinks, swims right, strokes, fires weapon 1 and dashes with weapon 10;
// the frames show it, the urchins hurt, every shot ends and gives its count back, and the error record
// stays clear.
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "platform/headless/headless.h"
#include "support/field_game_env.h"
#include "support/test_env.h"
#include "units/mpc.h"
#include "units/shot.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int KEY_CODE_RIGHT = 39;
constexpr int KEY_CODE_SWIM = 90; // Z
constexpr int KEY_CODE_SHOT = 88; // X

class UnitsGameTest : public FieldGameEnv {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldGameEnv::SetUp());
        g_touchPad->SetEnabledButtons(KEY_LEFT | KEY_RIGHT | KEY_SWIM | KEY_SHOT);
    }
    void TearDown() override {
        WinInput_Reset();
        FieldGameEnv::TearDown();
    }
    // One field frame with the buttons of the key emulation, and what it showed of the player and the
    // shots.
    void FieldFrame() {
        FieldGameEnv::FieldFrame(true);
        path.push_back({g_field->player.x, g_field->player.y});
        for (const FldUnit& s : g_field->shots) {
            if ((s.flags & UNIT_ACTIVE) && s.act != BlltAct_Gun) {
                ++shotFrames[s.act];
            }
        }
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            FieldFrame();
        }
    }
    static void KeyDown(int code) { WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)code); }
    static void KeyUp(int code) { WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)code); }
    // The key goes down, the emulation presses its button in the next frame; `frames` frames in all.
    void Hold(int code, int32_t frames) {
        KeyDown(code);
        Frames(frames);
        KeyUp(code);
        FieldFrame();
    }
    // View pixels of the body colour around the player's place in the back buffer.
    int32_t BodyPixels() { return PixelsNearHero(BODY, 14); }
    // View pixels of a colour within `reach` of the player's place in the back buffer.
    int32_t PixelsNearHero(uint32_t colour, int32_t reach) {
        float ox = 0, oy = 0;
        g_camera->GetViewOrigin(&ox, &oy);
        const int32_t px = (int32_t)(g_field->player.x - ox), py = (int32_t)(g_field->player.y - oy);
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(g_backBuffer.get(), &pitch);
        int32_t n = 0;
        for (int32_t y = py - reach; y <= py + reach; ++y) {
            for (int32_t x = px - reach; x <= px + reach; ++x) {
                if (x >= 0 && x < 320 && y >= 0 && y < 240) {
                    n += (p[(size_t)y * (size_t)pitch + (size_t)x] & 0xFFFFFF) == colour;
                }
            }
        }
        return n;
    }
    static constexpr uint32_t BODY = 0xF09840;     // the body colour of the player's cells
    static constexpr uint32_t BAR_FILL = 0x40D0FF; // the fill of the dash gun's charge bar

    struct Point {
        float x, y;
    };
    std::vector<Point> path;
    std::map<FldUnitAct, int32_t> shotFrames;
};

TEST_F(UnitsGameTest, TheHeroSwimsStrokesFiresAndDashesInThePracticePool) {
    // A new game as the title scene starts it: the block reset, the player made anew, the start values.
    Mpc_ResetStats();
    g_field->Reset();
    g_mpcLife = g_mpcLifeMax = 8;
    ASSERT_TRUE(g_field->Load("dmSwim0", "Start", nullptr)) << g_errorInfo->GetText();
    g_field->FocusPlayer(1);
    FldUnit& hero = g_field->player;
    g_field->SetPartner(1);
    const float startX = hero.x, startY = hero.y;
    EXPECT_EQ(startX, 64.0f);
    EXPECT_EQ(startY, 128.0f);

    Frames(30);
    EXPECT_GT(hero.y, startY) << "the hero sinks slowly in water";
    EXPECT_LT(hero.y, startY + 20);
    EXPECT_GT(BodyPixels(), 40) << "the body is drawn where the hero is";

    Hold(KEY_CODE_RIGHT, 40);
    EXPECT_GT(hero.x, startX + 40) << "it swims right";
    EXPECT_EQ(hero.dir, 1);
    EXPECT_GE(hero.vx, 2.0f - 0.05f);
    EXPECT_GT(g_field->partner.x, startX + 8) << "the partner follows along the trail";
    EXPECT_LT(g_field->partner.x, hero.x);

    Frames(20);
    const float beforeStroke = hero.vy;
    KeyDown(KEY_CODE_SWIM);
    Frames(2);
    EXPECT_LT(hero.vy, beforeStroke) << "a stroke lifts it";
    EXPECT_LT(hero.vy, 0.0f);
    KeyUp(KEY_CODE_SWIM);
    Frames(20);

    g_field->Equip(1, 0);
    EXPECT_EQ(hero.value, 1);
    Hold(KEY_CODE_SHOT, 2);
    Frames(40);
    EXPECT_GT(shotFrames[BlltAct_Spread3], 0) << "weapon 1 fired a bubble";
    Frames(40);
    EXPECT_EQ(hero.liveShots, 0);

    // Swim held keeps the hero off the floor with a stroke every nine frames while the dash charges.
    g_field->Equip(10, 0);
    KeyDown(KEY_CODE_SWIM);
    Frames(10);
    KeyDown(KEY_CODE_SHOT);
    Frames(5);
    const int32_t early = PixelsNearHero(BAR_FILL, 30);
    Frames(20);
    EXPECT_LT(early, 20) << "the fill starts empty";
    EXPECT_GT(PixelsNearHero(BAR_FILL, 30), early + 60) << "the charge bar fills above the hero";
    KeyUp(KEY_CODE_SHOT);
    FieldFrame();
    KeyUp(KEY_CODE_SWIM);
    int32_t dashFrames = 0;
    const float dashStartX = hero.x;
    for (int32_t i = 0; i < 40; ++i) {
        FieldFrame();
        dashFrames += g_mpcState == MPC_DASH;
    }
    EXPECT_GT(shotFrames[BlltAct_Dash], 5) << "the dash carried the hero";
    EXPECT_GT(dashFrames, 5);
    EXPECT_NE(hero.x, dashStartX);
    EXPECT_EQ(g_mpcState, MPC_NORMAL);
    Frames(60);
    EXPECT_EQ(hero.liveShots, 0) << "every shot gave its count back";
    for (const FldUnit& s : g_field->shots) {
        EXPECT_FALSE(s.flags & UNIT_ACTIVE);
    }
    for (const Point& p : path) {
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 320.0f);
        EXPECT_GT(p.y, 32.0f);
        EXPECT_LT(p.y, 208.0f);
    }
    // The dash left the hero drifting onto the urchins: hurt once, then safe and blinking.
    EXPECT_LT(g_mpcLife, 8);
    EXPECT_GT(g_mpcLife, 0);
    EXPECT_GT(hero.invincible, 0);
    if (hero.invincible & 1) {
        FieldFrame();
    }
    EXPECT_GT(BodyPixels(), 40) << "drawn on the even frames of the blink";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

} // namespace
