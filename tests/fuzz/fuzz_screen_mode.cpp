// "main.screen_mode" from arbitrary bytes.
#include "app/main_window.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_WriteResource("profile", "main.screen_mode", data, size);
    g_magnification = 2;
    g_fullScreen = 0;
    MainWindow_LoadScreenMode();
    // Whatever the file held, the loaded magnification must lie between 1 and 5; the trap turns
    // another value into a crash.
    if (g_magnification < 1 || g_magnification > 5) {
        __builtin_trap();
    }
    return 0;
}
