// A fixture with the game's input objects: a touch pad laid out upright, a pointer list, an empty key
// table and keyboard, no joystick, and a frame step in the order the game frame runs the input.
#pragma once

#include "app/win_input.h"
#include "engine/joystick.h"
#include "engine/pointer_list.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "game/buttons.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <filesystem>
#include <string>

class InputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::filesystem::create_directories(folder->Resource("img"));
        std::filesystem::copy_file(std::string(BRINNOCK_SAMPLE_RESOURCE) + "/img/button.bmp",
                                   folder->Resource("img/button.bmp")); // the pad's picture
        g_screenDims[0] = 320;
        g_touchPad = new TouchPad(320, 480, AlwaysOn());
        g_pointerList = new PointerList(320, 480);
        Buttons_Load();
        g_touchPad->Relayout(false);
    }

    void TearDown() override {
        delete g_touchPad;
        g_touchPad = nullptr;
        delete g_pointerList;
        g_pointerList = nullptr;
        Joy_Release();
        WinInput_Reset();
        g_screenDims[0] = 320;
        HeadlessTest::TearDown();
    }

    virtual uint8_t AlwaysOn() const { return 0; }

    // The input steps of one game frame.
    void Frame(bool rotated = false) {
        g_pointerList->EmulateKeys(rotated);
        g_touchPad->Update(g_pointerList, rotated);
        Buttons_PollKeys();
    }

    static void KeyDown(int code) { WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)code); }
    static void KeyUp(int code) { WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)code); }
};
