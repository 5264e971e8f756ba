// The SDL joystick layer on SDL's virtual joysticks: no device and no display are needed.
#include "platform/plat_joystick.h"
#include "platform/plat_window.h"
#include "platform/sdl/sdl_internal.h"

#include <gtest/gtest.h>

namespace {

class SdlJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatJoy_Init());
        index = Attach();
        ASSERT_GE(index, 0) << SDL_GetError();
        device = SDL_JoystickOpen(index); // the test's own hold on the device, to move it
        ASSERT_NE(device, nullptr);
        Pump();
    }
    void TearDown() override {
        if (device) {
            SDL_JoystickClose(device);
        }
        SDL_JoystickDetachVirtual(index);
        Pump();
    }
    // Two axes, 40 buttons and a hat.
    static int Attach() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 40, 1); }
    // The program's message pump: it hands SDL's device events to the joystick layer.
    static void Pump() {
        SDL_JoystickUpdate();
        PlatMsg m;
        while (Plat_PeekMessage(&m, true)) {
        }
    }
    int index = -1;
    SDL_Joystick* device = nullptr;
};

TEST_F(SdlJoystickTest, ReadsTwoAxesAndThirtyTwoButtons) {
    PlatJoystick* joy = PlatJoy_Open(index);
    ASSERT_NE(joy, nullptr);
    PlatJoyState s;
    EXPECT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_NOT_ACQUIRED);
    ASSERT_TRUE(PlatJoy_Acquire(joy));
    SDL_JoystickSetVirtualAxis(device, 0, -20000);
    SDL_JoystickSetVirtualAxis(device, 1, 32767);
    SDL_JoystickSetVirtualButton(device, 0, 1);
    SDL_JoystickSetVirtualButton(device, 31, 1);
    SDL_JoystickSetVirtualButton(device, 35, 1); // past the 32 that exist for the game
    SDL_JoystickSetVirtualHat(device, 0, SDL_HAT_UP);
    ASSERT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_OK);
    EXPECT_EQ(s.x, -20000);
    EXPECT_EQ(s.y, 32767);
    EXPECT_EQ(s.buttons, 0x80000001u);
    SDL_JoystickSetVirtualButton(device, 0, 0);
    ASSERT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_OK);
    EXPECT_EQ(s.buttons, 0x80000000u);
    PlatJoy_Unacquire(joy);
    EXPECT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_NOT_ACQUIRED);
    PlatJoy_Close(joy);
}

TEST_F(SdlJoystickTest, UnpluggedIsLostThenTakenBackWhenPluggedIn) {
    PlatJoystick* joy = PlatJoy_Open(index);
    ASSERT_NE(joy, nullptr);
    ASSERT_TRUE(PlatJoy_Acquire(joy));
    SDL_JoystickSetVirtualButton(device, 3, 1);
    PlatJoyState s;
    ASSERT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_OK);
    EXPECT_EQ(s.buttons, 0x8u);

    SDL_JoystickClose(device);
    device = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump();
    EXPECT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_LOST);
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_NOT_ACQUIRED);
    EXPECT_FALSE(PlatJoy_Acquire(joy));

    index = Attach(); // the same kind of device again
    ASSERT_GE(index, 0);
    device = SDL_JoystickOpen(index);
    Pump();
    ASSERT_TRUE(PlatJoy_Acquire(joy));
    SDL_JoystickSetVirtualButton(device, 5, 1);
    ASSERT_EQ(PlatJoy_Read(joy, &s), PLAT_JOY_OK);
    EXPECT_EQ(s.buttons, 0x20u);
    PlatJoy_Close(joy);
}

} // namespace
