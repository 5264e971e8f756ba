// The buttons page in the game's own frames: the style and layout rows with their wrapping values and the
// in-use mark, the cooldown that keeps Shot from leaving, and a key capture from key messages into
// "buttons.bin" (its timing, two keys in a frame, a duplicate, F1, F2 and the single write).
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/touch_pad.h"
#include "game/buttons.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "platform/plat_window.h"
#include "support/scene_game_env.h"

#include <array>
#include <cstring>

namespace {

constexpr int VK_F1 = 0x70, VK_F2 = 0x71;

class ButtonsSceneTest : public SceneGameEnv {
protected:
    void SetUp() override {
        SceneGameEnv::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        WinInput_Reset();
        Scene_Change(SCENE_BUTTONS, 0);
        Frame();
    }
    static void Key(int code) {
        WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)code);
        Frame();
        WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)code);
        Frame();
    }
    static bool FileRecord(ButtonsRecord* r) {
        BinaryFile file("profile", "buttons.bin", "rb");
        return file.IsOpen() && file.Read(r->keys, 1, BUTTON_ROWS) && file.Read(r->pad, 1, BUTTON_ROWS);
    }
    // From the top row: Swim starts the capture (Swim held in this frame, let go in the next).
    static void StartCapture() {
        while (SceneButtons_GetCursor() != 0) {
            Press(KEY_UP);
        }
        Frame(KEY_SWIM);
        ASSERT_TRUE(SceneButtons_IsCapturing());
    }
};

TEST_F(ButtonsSceneTest, StyleAndLayoutRowsWrapApplyAndHoldShotBack) {
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x3F, 0x3Fu);
    EXPECT_FALSE(SceneButtons_IsJoystickMode()) << "no joystick: keys";
    const int32_t style = g_touchPad->GetStyle();
    Press(KEY_DOWN);
    ASSERT_EQ(SceneButtons_GetCursor(), 1);
    for (int i = 0; i < style + 1; ++i) {
        Press(KEY_LEFT);
    }
    EXPECT_FALSE(SceneButtons_IsApplied(1)) << "style 3 shown, not applied";
    Press(KEY_LEFT); // style 2
    Press(KEY_SWIM);
    EXPECT_EQ(g_touchPad->GetStyle(), 2);
    EXPECT_TRUE(SceneButtons_IsApplied(1));
    Press(KEY_RIGHT);
    EXPECT_FALSE(SceneButtons_IsApplied(1));
    Press(KEY_LEFT);
    EXPECT_TRUE(SceneButtons_IsApplied(1));
    // The cooldown of 30 from the confirm: Shot held does not leave before it ends.
    Press(KEY_DOWN);
    Press(KEY_SWIM); // layout applied
    int32_t frames = 0;
    for (; frames < 60 && g_scene == SCENE_BUTTONS; ++frames) {
        Frame(KEY_SHOT);
    }
    EXPECT_EQ(g_scene, SCENE_OPTIONS);
    EXPECT_GE(frames, 28);
}

TEST_F(ButtonsSceneTest, ACaptureTakesNineKeysAndWritesTheFileOnce) {
    StartCapture();
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x3F, 0u) << "only the always-on buttons";
    EXPECT_EQ(g_sysMenuLock, 1);
    // Frame n was the Swim; a key down before frame n + 1 comes too early, one before n + 2 is taken.
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)'Q');
    Frame();
    EXPECT_EQ(KeyCapture_GetCount(), 0);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)'Q');
    Frame();
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)'A');
    Frame();
    EXPECT_EQ(KeyCapture_GetCount(), 1) << "frame n + 2";
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)'A');
    Frame();
    // Two keys in one frame: one is taken.
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)'B');
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)'C');
    Frame();
    EXPECT_EQ(KeyCapture_GetCount(), 2);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)'B');
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)'C');
    Frame();
    // F1 is never captured; a duplicate starts again.
    Key(VK_F1);
    EXPECT_EQ(KeyCapture_GetCount(), 2);
    Key('A');
    EXPECT_EQ(KeyCapture_GetCount(), 0) << "a duplicate restarts";
    ButtonsRecord before{};
    const bool hadFile = FileRecord(&before);
    const int codes[BUTTON_ROWS] = {'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    for (int i = 0; i < BUTTON_ROWS - 1; ++i) {
        Key(codes[i]);
    }
    ButtonsRecord mid{};
    EXPECT_EQ(FileRecord(&mid), hadFile) << "nothing written before the ninth";
    Key(codes[BUTTON_ROWS - 1]);
    ButtonsRecord written{};
    ASSERT_TRUE(FileRecord(&written));
    for (int i = 0; i < BUTTON_ROWS; ++i) {
        EXPECT_EQ(written.keys[i], codes[i]);
        EXPECT_EQ(written.pad[i], i) << "the joystick codes stay";
    }
    // More keys before the panel closes are not taken; 60 frames later the buttons are loaded.
    Key('M');
    ButtonsRecord again{};
    ASSERT_TRUE(FileRecord(&again));
    EXPECT_EQ(again.keys[0], 'D') << "one write";
    for (int i = 0; i < 60 && SceneButtons_IsCapturing(); ++i) {
        Frame();
    }
    EXPECT_FALSE(SceneButtons_IsCapturing());
    EXPECT_EQ(g_buttons.keys[4], 'H') << "the new Swim key";
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x3F, 0x3Fu);
    EXPECT_EQ(g_sysMenuLock, 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_F(ButtonsSceneTest, F2CancelsWithoutWriting) {
    ButtonsRecord before{};
    const bool hadFile = FileRecord(&before);
    const ButtonsRecord loaded = g_buttons;
    StartCapture();
    Frame();
    Frame();
    Key('A');
    Key('B');
    Key(VK_F2);
    EXPECT_FALSE(SceneButtons_IsCapturing());
    EXPECT_EQ(g_sysMenuLock, 0);
    ButtonsRecord after{};
    EXPECT_EQ(FileRecord(&after), hadFile);
    EXPECT_EQ(std::memcmp(g_buttons.keys, loaded.keys, BUTTON_ROWS), 0);
}

} // namespace
