// Headless joysticks: devices the test plugs in, moves and unplugs.
#include "platform/headless/headless.h"
#include "platform/plat_joystick.h"

#include <vector>

// The handle keeps the device's number instead of a pointer, because attaching another device can
// move the vector's elements and a reset empties it.
struct PlatJoystick {
    int device = -1;
    bool acquired = false;
};

namespace {

struct HeadlessJoyDevice {
    int number = 0;
    bool plugged = true;
    PlatJoyState state;
};

struct HeadlessJoyState {
    std::vector<HeadlessJoyDevice> devices; // in the order attached; unplugged ones stay
    bool failInit = false;
};

// Device numbers are never reused, not even after a reset, so a handle left open by one test never
// reads a device of the next.
int g_nextDeviceNumber = 0;
int g_openCount = 0; // handles live across resets too

HeadlessJoyState& Joy() {
    static HeadlessJoyState state;
    return state;
}

// The pointer is good only until the next attach or reset, so callers look the device up afresh
// each time.
HeadlessJoyDevice* Device(int device) {
    for (HeadlessJoyDevice& d : Joy().devices) {
        if (d.number == device) {
            return &d;
        }
    }
    return nullptr;
}

bool IsPlugged(int device) {
    HeadlessJoyDevice* d = Device(device);
    return d && d->plugged;
}

} // namespace

// Open handles are not freed. One from before the reset finds no device any more: if it was
// acquired, its next read reports PLAT_JOY_LOST.
void Headless_ResetJoysticks() {
    Joy() = HeadlessJoyState();
}

int Headless_AttachJoystick() {
    HeadlessJoyDevice d;
    d.number = g_nextDeviceNumber++;
    Joy().devices.push_back(d);
    return d.number;
}

// Handles are not told: an unplugged device is noticed at the next PlatJoy_Read, and one plugged
// back in before that read is never reported lost. Axes and buttons keep their values meanwhile.
void Headless_PlugJoystick(int device, bool plugged) {
    if (HeadlessJoyDevice* d = Device(device)) {
        d->plugged = plugged;
    }
}

void Headless_SetJoystickAxes(int device, int32_t x, int32_t y) {
    if (HeadlessJoyDevice* d = Device(device)) {
        d->state.x = x;
        d->state.y = y;
    }
}

void Headless_SetJoystickButtons(int device, uint32_t buttons) {
    if (HeadlessJoyDevice* d = Device(device)) {
        d->state.buttons = buttons;
    }
}

void Headless_FailJoystickInit(bool fail) {
    Joy().failInit = fail;
}
int Headless_OpenJoystickCount() {
    return g_openCount;
}

bool PlatJoy_Init() {
    return !Joy().failInit;
}

int PlatJoy_Count() {
    int count = 0;
    for (const HeadlessJoyDevice& d : Joy().devices) {
        count += d.plugged ? 1 : 0;
    }
    return count;
}

PlatJoystick* PlatJoy_Open(int index) {
    for (const HeadlessJoyDevice& d : Joy().devices) {
        // Only plugged devices use up the index. With devices 0, 1 and 2 attached and 1 unplugged,
        // index 1 opens device 2. The plugged test must come first, or the unplugged device would
        // be counted too.
        if (d.plugged && index-- == 0) {
            ++g_openCount;
            return new PlatJoystick{d.number, false};
        }
    }
    return nullptr;
}

void PlatJoy_Close(PlatJoystick* joystick) {
    if (joystick) {
        --g_openCount;
        delete joystick;
    }
}

bool PlatJoy_Acquire(PlatJoystick* joystick) {
    if (!joystick) {
        return false;
    }
    joystick->acquired = IsPlugged(joystick->device);
    return joystick->acquired;
}

void PlatJoy_Unacquire(PlatJoystick* joystick) {
    if (joystick) {
        joystick->acquired = false;
    }
}

PlatJoyResult PlatJoy_Read(PlatJoystick* joystick, PlatJoyState* out) {
    *out = PlatJoyState();
    if (!joystick || !joystick->acquired) {
        return PLAT_JOY_NOT_ACQUIRED;
    }
    if (!IsPlugged(joystick->device)) {
        // The loss is reported once; further reads give PLAT_JOY_NOT_ACQUIRED until
        // PlatJoy_Acquire succeeds, even if the device is back.
        joystick->acquired = false;
        return PLAT_JOY_LOST;
    }
    *out = Device(joystick->device)->state;
    return PLAT_JOY_OK;
}
