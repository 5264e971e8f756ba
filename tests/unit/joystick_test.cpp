/*
 * Drives the joystick reader with headless devices whose axes, buttons and plug state the tests
 * set directly. A typical test attaches a device, opens it with Joy_Init, takes the centre with
 * Joy_Calibrate, then changes the device and checks what Joy_Read returns and fills in. The opened
 * device and its centre outlive a single call, so the fixture releases them after each test. A
 * return of 0 tells the caller that there is no joystick to read.
 */
#include "engine/joystick.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

namespace {

class JoystickTest : public HeadlessTest {
protected:
    void TearDown() override {
        Joy_Release();
        HeadlessTest::TearDown();
    }

    // One device at rest at (cx, cy), opened and calibrated there.
    int OpenCalibrated(int32_t cx, int32_t cy) {
        // The axes are set before calibrating, because the centre is taken from wherever the stick
        // is at that moment.
        int device = Headless_AttachJoystick();
        Headless_SetJoystickAxes(device, cx, cy);
        EXPECT_TRUE(Joy_Init(nullptr, nullptr));
        EXPECT_TRUE(Joy_Calibrate());
        return device;
    }
};

TEST_F(JoystickTest, WithoutDeviceOrSubsystemNothingReads) {
    EXPECT_FALSE(Joy_Init(nullptr, nullptr));
    EXPECT_FALSE(Joy_Calibrate());
    JoyState s;
    // A leftover value, to show that Joy_Read clears the buttons even when it returns 0.
    s.buttons = 7;
    EXPECT_EQ(Joy_Read(&s), 0);
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_TRUE(Joy_SetAcquired(true));
    Joy_Release();

    Headless_AttachJoystick();
    // A device is present now, so the failure can only come from the subsystem.
    Headless_FailJoystickInit(true);
    EXPECT_FALSE(Joy_Init(nullptr, nullptr));
    EXPECT_EQ(Joy_Read(&s), 0);
}

TEST_F(JoystickTest, DeadZoneBoundsAreInside) {
    // A centre off zero, different on each axis, shows that offsets count from the calibrated
    // point: dx = -10001 puts x at -10129, which reads as left, while -10128 does not.
    const int32_t cx = -128, cy = 300;
    int device = OpenCalibrated(cx, cy);
    struct Case {
        int32_t dx, dy;
        int left, right, up, down;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},           {-10000, 0, 0, 0, 0, 0},    {10000, 0, 0, 0, 0, 0},
        {0, -10000, 0, 0, 0, 0},      {0, 10000, 0, 0, 0, 0},     {-10001, 0, 1, 0, 0, 0},
        {10001, 0, 0, 1, 0, 0},       {0, -10001, 0, 0, 1, 0},    {0, 10001, 0, 0, 0, 1},
        {-20000, -20000, 1, 0, 1, 0}, {30000, 30000, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Headless_SetJoystickAxes(device, cx + c.dx, cy + c.dy);
        JoyState s;
        ASSERT_EQ(Joy_Read(&s), 1);
        EXPECT_EQ(s.left, c.left) << c.dx << "," << c.dy;
        EXPECT_EQ(s.right, c.right) << c.dx << "," << c.dy;
        EXPECT_EQ(s.up, c.up) << c.dx << "," << c.dy;
        EXPECT_EQ(s.down, c.down) << c.dx << "," << c.dy;
    }
}

TEST_F(JoystickTest, ButtonsFollowTheDeviceInEachRead) {
    int device = OpenCalibrated(0, 0);
    JoyState s;
    // The highest and lowest bits together; dropping only bit 0 next shows that a read keeps
    // nothing from the one before.
    Headless_SetJoystickButtons(device, 0x80000001u);
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.buttons, 0x80000001u);
    Headless_SetJoystickButtons(device, 0x80000000u);
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.buttons, 0x80000000u);
}

TEST_F(JoystickTest, UnpluggedDeviceReadsAsNothingPressedThenAsNone) {
    int device = OpenCalibrated(100, 100);
    Headless_SetJoystickAxes(device, 32767, -32768);
    Headless_SetJoystickButtons(device, 0x5);
    JoyState s;
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.right + s.up, 2);

    Headless_PlugJoystick(device, false);
    ASSERT_EQ(Joy_Read(&s), 1); // the read that finds it gone: nothing pressed
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_EQ(s.left + s.right + s.up + s.down, 0);
    EXPECT_EQ(Joy_Read(&s), 0); // from then on there is none: the keyboard takes over
    EXPECT_FALSE(Joy_Calibrate());

    // Plugged back in: read again, around the centre taken at start.
    Headless_PlugJoystick(device, true);
    Headless_SetJoystickAxes(device, 100 - 10001, 100);
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.left, 1);
    // The headless device kept its button mask while unplugged, so 0x5 is back without being set
    // again.
    EXPECT_EQ(s.buttons, 0x5u);
}

TEST_F(JoystickTest, CalibratingALostDeviceKeepsTheCentre) {
    int device = OpenCalibrated(5000, 5000);
    Headless_PlugJoystick(device, false);
    // No read has noticed the loss yet, so this call finds it and still returns true. Once a read
    // has returned 0, calibrating fails, as in the test above.
    EXPECT_TRUE(Joy_Calibrate()); // the lost read: centre kept
    Headless_PlugJoystick(device, true);
    Headless_SetJoystickAxes(device, 0, 0);
    JoyState s;
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.left + s.up, 0); // 5000 from the kept centre: inside the dead zone
}

TEST_F(JoystickTest, TheFirstAttachedDeviceIsRead) {
    int gone = Headless_AttachJoystick();
    int first = Headless_AttachJoystick();
    int second = Headless_AttachJoystick();
    // Unplugged before Joy_Init, so the search has to pass over it; the different button bits tell
    // which of the other two was opened.
    Headless_PlugJoystick(gone, false);
    Headless_SetJoystickButtons(first, 0x1);
    Headless_SetJoystickButtons(second, 0x2);
    ASSERT_TRUE(Joy_Init(nullptr, nullptr));
    EXPECT_EQ(Headless_OpenJoystickCount(), 1);
    JoyState s;
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.buttons, 0x1u);
    // A device attached later is not taken, and unacquiring is undone by the next read.
    Headless_AttachJoystick();
    EXPECT_TRUE(Joy_SetAcquired(false));
    ASSERT_EQ(Joy_Read(&s), 1);
    EXPECT_EQ(s.buttons, 0x1u);
    Joy_Release();
    EXPECT_EQ(Headless_OpenJoystickCount(), 0);
}

} // namespace
