// "rcLoading.rcan" from arbitrary bytes, read and drawn on a screen at magnification 2.
#include "app/main_window.h"
#include "engine/rcan_file.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_WriteResource("img", "rcLoading.rcan", data, size);
    static bool made = false;
    if (!made) {
        Screen_Create(320, 480, 320, 240);
        Surface_SetMagnification(2);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD);
        made = true;
    }
    RcanFile rcan;
    rcan.ShowLoading();
    return 0;
}
