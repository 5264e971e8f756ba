// A monkey on the pad: seeded random held buttons (at most five at a time), now and then a dropped file
// of random bytes or the last save, and a restart after every quit. The scene stays in 1 to 15 and the
// game runs on under the sanitizers. Short here; BRINNOCK_MONKEY_FRAMES and BRINNOCK_MONKEY_SEEDS (a
// count) make it long. A failure names the seed and the frame.
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/profile.h"
#include "game/scene.h"
#include "platform/headless/headless.h"
#include "support/game_env.h"
#include "support/pad_script.h"
#include "support/test_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t MONKEY_BUTTONS[] = {KEY_LEFT, KEY_UP,   KEY_RIGHT,  KEY_DOWN, KEY_SWIM,
                                       KEY_SHOT, KEY_ITEM, KEY_ROTATE, KEY_MENU, KEY_MAP};

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class MonkeyTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        GameEnv_NarrowLayout();
        Headless_SetLocalTime(PlatLocalTime{2031, 5, 3, 14, 5, 0, 0, 0});
    }
    void TearDown() override {
        Headless_ClearLocalTime();
        GameEnv_DefaultLayout();
        HeadlessTest::TearDown();
    }

    // False (with a failure naming seed and frame) when the scene left 1 to 15.
    uint32_t visited = 0; // bit n: scene n ran
    int overlays = 0;     // frames under the system menu

    bool RunSeed(uint32_t seed, int frames) {
        std::mt19937 rng(seed);
        if (!GameEnv_Start()) {
            ADD_FAILURE() << "seed " << seed << ": no window";
            return false;
        }
        PadScript_Reset();
        uint32_t held = 0;
        int holdFor = 0;
        bool ok = true;
        for (int frame = 0; frame < frames && ok; ++frame) {
            if (holdFor-- <= 0) {
                held = 0;
                const int count = (int)(rng() % 6); // 0 to 5 buttons
                for (int i = 0; i < count; ++i) {
                    held |= MONKEY_BUTTONS[rng() % std::size(MONKEY_BUTTONS)];
                }
                holdFor = (int)(rng() % 8);
            }
            if (rng() % 200 == 0) {
                // A dropped file: random bytes, or the last save when there is one.
                const std::string profile = folder->Resource("profile/profile0");
                std::vector<uint8_t> bytes;
                if (rng() % 2 && std::filesystem::exists(profile)) {
                    bytes = ReadFileBytes(profile);
                } else {
                    bytes.resize(rng() % 400);
                    for (uint8_t& b : bytes) {
                        b = (uint8_t)rng();
                    }
                }
                folder->WriteResource("profile/debug", bytes);
                Game_StartFromFile("debug");
            }
            if (rng() % 300 == 0) {
                Prof_SetSlot(0);
                Prof_Save(); // a save now and then, for the drops to find
            }
            PadScript_Hold(held);
            if (!Game_Frame()) {
                // Quit from the system menu: the program would end; here the game starts again.
                PadScript_Reset();
                held = 0;
                Game_Start();
                MainWindow_ApplyScreenMode(0);
                PadScript_Reset();
                continue;
            }
            if (g_scene >= 0 && g_scene < 32) {
                visited |= 1u << g_scene;
            }
            overlays += g_sysMenuOpen;
            if (g_scene < 1 || g_scene > SCENE_LAST) {
                ADD_FAILURE() << "seed " << seed << ", frame " << frame << ": scene " << g_scene;
                ok = false;
            }
        }
        PadScript_Reset();
        WinInput_Reset();
        GameEnv_End();
        return ok;
    }
};

TEST_F(MonkeyTest, RandomButtonsAndDropsKeepTheSceneMachineInItsScenes) {
    const int frames = EnvInt("BRINNOCK_MONKEY_FRAMES", 1500);
    const int seeds = EnvInt("BRINNOCK_MONKEY_SEEDS", 3);
    const uint32_t first = (uint32_t)EnvInt("BRINNOCK_MONKEY_SEED", 20270104);
    for (int i = 0; i < seeds; ++i) {
        const uint32_t seed = first + (uint32_t)i;
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (!RunSeed(seed, frames)) {
            break;
        }
    }
    // The monkey gets about: into the field and the system menu.
    EXPECT_TRUE(visited & (1u << SCENE_FIELD)) << std::hex << visited;
    EXPECT_GT(overlays, 0);
    std::printf("scenes visited 0x%x, %d frames under the system menu\n", visited, overlays);
}

} // namespace
