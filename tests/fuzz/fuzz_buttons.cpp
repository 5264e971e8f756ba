// "buttons.bin": the record reader, and the key emulation that reads the file on every frame with a
// joystick that holds every input.
#include "engine/joystick.h"
#include "engine/pointer_list.h"
#include "game/buttons.h"
#include "harness.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PointerList* list = [] {
        Fuzz_ResourceFolder();
        int device = Headless_AttachJoystick();
        Headless_SetJoystickAxes(device, -32768, 32767);
        Headless_SetJoystickButtons(device, 0xFFFFFFFFu);
        Joy_Init(nullptr, nullptr);
        return new PointerList(320, 480);
    }();
    Fuzz_WriteResource("profile", "buttons.bin", data, size);
    ButtonsRecord record;
    Buttons_Read(&record);
    Buttons_Load();
    for (int frame = 0; frame < 10; ++frame) {
        list->EmulateKeys(frame & 1);
    }
    return 0;
}
