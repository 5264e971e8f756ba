// Joysticks, read by polling. The game reads one device: the first that was attached at start-up.
//
// A device is opened, then acquired; only an acquired device is read. When a device is unplugged, the
// next read reports it lost (with nothing pressed) and the device is no longer acquired; acquiring it
// again succeeds once the same device is plugged back in. Input keeps arriving while the program's
// window is in the background.
#pragma once

#include <cstdint>

struct PlatJoystick;

struct PlatJoyState {
    int32_t x = 0;        // axis 0, -32768 (left) to 32767 (right)
    int32_t y = 0;        // axis 1, -32768 (up) to 32767 (down)
    uint32_t buttons = 0; // bit n set while button n (0 to 31) is down
};

enum PlatJoyResult {
    PLAT_JOY_OK,
    PLAT_JOY_NOT_ACQUIRED, // nothing was read
    PLAT_JOY_LOST,         // the device went away: the state reads as nothing pressed
};

// Starts the joystick subsystem. False when there is none.
bool PlatJoy_Init();
// The number of attached devices.
int PlatJoy_Count();
// Opens attached device `index` (0 to count - 1), not yet acquired. Null on failure.
PlatJoystick* PlatJoy_Open(int index);
void PlatJoy_Close(PlatJoystick* joystick);
// True when the device is acquired afterwards (false while it is unplugged).
bool PlatJoy_Acquire(PlatJoystick* joystick);
void PlatJoy_Unacquire(PlatJoystick* joystick);
// The present state of an acquired device.
PlatJoyResult PlatJoy_Read(PlatJoystick* joystick, PlatJoyState* out);
