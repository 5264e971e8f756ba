// The joystick: the first device attached at start-up, read once per frame by each of its readers.
#pragma once

#include <cstdint>

struct PlatWindow;

// Distance from the calibrated centre that an axis must exceed to count as a direction.
constexpr int32_t JOY_DEAD_ZONE = 10000;

struct JoyState {
    int32_t left = 0, right = 0, up = 0, down = 0; // 1 while the stick is past the dead zone that way
    uint32_t buttons = 0;                          // bit n set while button n (0 to 31) is down
};

// Starts the joystick subsystem and opens the first device. True when both succeed.
bool Joy_Init(void* instance, PlatWindow* window);
// Opens and acquires the first attached device that can be opened. False when there is none.
bool Joy_Open(PlatWindow* window);
// Enumeration step for device `index`: opens it into *found. False stops the enumeration.
bool Joy_EnumCallback(int index, void* context);
// Takes the stick's present position as its centre. False without a device or when it cannot be read.
bool Joy_Calibrate();
// Fills `out` (all clear when nothing could be read). Non-zero when the state was read.
int Joy_Read(JoyState* out);
bool Joy_SetAcquired(bool acquired);
// Closes the device and the subsystem (tests start from nothing with it).
void Joy_Release();
