#include "engine/joystick.h"

#include "platform/plat_joystick.h"

namespace {

bool g_joySystem = false;
PlatJoystick* g_joyDevice = nullptr;
int32_t g_joyCentreX = 0;
int32_t g_joyCentreY = 0;

// Reads the device, acquiring it once when it is not acquired. A lost device reads as a stick at rest
// with no button down, and is acquired again by a later read.
bool Joy_ReadRaw(PlatJoyState* raw) {
    if (!g_joyDevice) {
        return false;
    }
    PlatJoyResult result = PlatJoy_Read(g_joyDevice, raw);
    if (result == PLAT_JOY_NOT_ACQUIRED) {
        PlatJoy_Acquire(g_joyDevice);
        result = PlatJoy_Read(g_joyDevice, raw);
    }
    if (result == PLAT_JOY_NOT_ACQUIRED) {
        return false;
    }
    if (result == PLAT_JOY_LOST) {
        PlatJoy_Unacquire(g_joyDevice);
        raw->x = g_joyCentreX;
        raw->y = g_joyCentreY;
        raw->buttons = 0;
    }
    return true;
}

} // namespace

bool Joy_Init(void*, PlatWindow* window) {
    g_joySystem = PlatJoy_Init();
    if (!g_joySystem) {
        return false;
    }
    return Joy_Open(window);
}

bool Joy_EnumCallback(int index, void* context) {
    PlatJoystick** found = static_cast<PlatJoystick**>(context);
    *found = PlatJoy_Open(index);
    return *found == nullptr;
}

bool Joy_Open(PlatWindow*) {
    if (!g_joySystem || g_joyDevice) {
        return g_joyDevice != nullptr;
    }
    PlatJoystick* found = nullptr;
    int count = PlatJoy_Count();
    for (int i = 0; i < count && Joy_EnumCallback(i, &found); ++i) {
    }
    if (!found) {
        return false;
    }
    g_joyDevice = found;
    PlatJoy_Acquire(g_joyDevice); // a failed acquisition is retried by the reads
    return true;
}

bool Joy_Calibrate() {
    PlatJoyState raw;
    if (!Joy_ReadRaw(&raw)) {
        return false;
    }
    g_joyCentreX = raw.x;
    g_joyCentreY = raw.y;
    return true;
}

int Joy_Read(JoyState* out) {
    *out = JoyState();
    PlatJoyState raw;
    if (!Joy_ReadRaw(&raw)) {
        return 0;
    }
    out->buttons = raw.buttons;
    // Both bounds of the dead zone lie inside it; 64-bit so that no centre can overflow the sum.
    int64_t x = raw.x, y = raw.y;
    if (x < (int64_t)g_joyCentreX - JOY_DEAD_ZONE) {
        out->left = 1;
    } else if (x > (int64_t)g_joyCentreX + JOY_DEAD_ZONE) {
        out->right = 1;
    }
    if (y < (int64_t)g_joyCentreY - JOY_DEAD_ZONE) {
        out->up = 1;
    } else if (y > (int64_t)g_joyCentreY + JOY_DEAD_ZONE) {
        out->down = 1;
    }
    return 1;
}

bool Joy_SetAcquired(bool acquired) {
    if (g_joyDevice) {
        if (acquired) {
            PlatJoy_Acquire(g_joyDevice);
        } else {
            PlatJoy_Unacquire(g_joyDevice);
        }
    }
    return true;
}

void Joy_Release() {
    PlatJoy_Close(g_joyDevice);
    g_joyDevice = nullptr;
    g_joySystem = false;
    g_joyCentreX = 0;
    g_joyCentreY = 0;
}
