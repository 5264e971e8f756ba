// Joysticks through SDL's joystick layer: axes 0 and 1, buttons 0 to 31; hats and other axes are not read.
#include "platform/plat_joystick.h"
#include "platform/sdl/sdl_internal.h"

#include <cstring>
#include <vector>

// One opened device. It outlives an unplugging: CloseHandle clears handle and instance, while guid
// stays so that Reattach can recognise the device when it returns.
struct PlatJoystick {
    SDL_Joystick* handle = nullptr; // null while the device is unplugged
    SDL_JoystickID instance = -1;
    SDL_JoystickGUID guid{};
    bool acquired = false;
};

namespace {

std::vector<PlatJoystick*> g_openJoysticks;
// Set by OnJoystickEvent and cleared by Reattach, so the device list is walked only after an
// arrival.
bool g_deviceAdded = false; // a device arrived since the last search for an unplugged one

void CloseHandle(PlatJoystick* joystick) {
    if (joystick->handle) {
        SDL_JoystickClose(joystick->handle);
        joystick->handle = nullptr;
    }
    joystick->instance = -1;
}

void OnJoystickEvent(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED) {
        g_deviceAdded = true;
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        for (PlatJoystick* joystick : g_openJoysticks) {
            // For a removal, SDL puts the instance id in which; for an arrival it is a device
            // index, so the two must not be compared with each other.
            if (joystick->handle && joystick->instance == event.jdevice.which) {
                CloseHandle(joystick); // the next read reports it lost
            }
        }
    }
}

// Opens the device again when the same device (by GUID) is attached once more.
bool Reattach(PlatJoystick* joystick) {
    if (!g_deviceAdded) {
        return false;
    }
    g_deviceAdded = false;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        if (std::memcmp(&guid, &joystick->guid, sizeof guid) != 0) {
            continue;
        }
        // A matching device that fails to open does not end the search; later indices are still
        // tried.
        SDL_Joystick* handle = SDL_JoystickOpen(i);
        if (handle) {
            joystick->handle = handle;
            joystick->instance = SDL_JoystickInstanceID(handle);
            return true;
        }
    }
    return false;
}

} // namespace

bool PlatJoy_Init() {
    // Input in the background needs SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, set before SDL starts.
    if (!Sdl_InitSubsystem(SDL_INIT_JOYSTICK)) {
        return false;
    }
    SdlEvents_AddListener(OnJoystickEvent); // once: the pump keeps each listener once
    return true;
}

int PlatJoy_Count() {
    int count = SDL_NumJoysticks();
    // SDL reports failure as a negative count, which callers see as no joysticks.
    return count > 0 ? count : 0;
}

PlatJoystick* PlatJoy_Open(int index) {
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    if (!handle) {
        return nullptr;
    }
    PlatJoystick* joystick = new PlatJoystick;
    joystick->handle = handle;
    joystick->instance = SDL_JoystickInstanceID(handle);
    joystick->guid = SDL_JoystickGetGUID(handle);
    g_openJoysticks.push_back(joystick);
    return joystick;
}

void PlatJoy_Close(PlatJoystick* joystick) {
    if (!joystick) {
        return;
    }
    // Leaves the list before it is deleted, because OnJoystickEvent follows every pointer in it.
    std::erase(g_openJoysticks, joystick);
    CloseHandle(joystick);
    delete joystick;
}

// Succeeds only with an attached device behind the joystick, reopening one through Reattach if
// needed. It must succeed before PlatJoy_Read returns any input.
bool PlatJoy_Acquire(PlatJoystick* joystick) {
    if (!joystick) {
        return false;
    }
    // The removal event may not have been pumped yet, so a stale handle is dropped here, which
    // lets Reattach run below.
    if (joystick->handle && !SDL_JoystickGetAttached(joystick->handle)) {
        CloseHandle(joystick);
    }
    if (!joystick->handle && !Reattach(joystick)) {
        joystick->acquired = false;
        return false;
    }
    joystick->acquired = true;
    return true;
}

void PlatJoy_Unacquire(PlatJoystick* joystick) {
    if (joystick) {
        joystick->acquired = false;
    }
}

// The state is reset first, so any result other than PLAT_JOY_OK leaves it at its defaults. A lost
// device is reported once as PLAT_JOY_LOST; later reads give PLAT_JOY_NOT_ACQUIRED until
// PlatJoy_Acquire succeeds.
PlatJoyResult PlatJoy_Read(PlatJoystick* joystick, PlatJoyState* out) {
    *out = PlatJoyState();
    if (!joystick || !joystick->acquired) {
        return PLAT_JOY_NOT_ACQUIRED;
    }
    // Refreshes SDL's joystick state, so the values below are current even if no events were
    // pumped.
    SDL_JoystickUpdate();
    if (!joystick->handle || !SDL_JoystickGetAttached(joystick->handle)) {
        CloseHandle(joystick);
        joystick->acquired = false;
        return PLAT_JOY_LOST;
    }
    out->x = SDL_JoystickGetAxis(joystick->handle, 0);
    out->y = SDL_JoystickGetAxis(joystick->handle, 1);
    int buttons = SDL_JoystickNumButtons(joystick->handle);
    for (int n = 0; n < buttons && n < 32; ++n) {
        if (SDL_JoystickGetButton(joystick->handle, n)) {
            // Button n becomes bit n: buttons 0 and 3 held give 1 | 8 = 9. The limit of 32 keeps
            // the shift within the mask.
            out->buttons |= 1u << n;
        }
    }
    return PLAT_JOY_OK;
}
