// "main.rect" from arbitrary bytes, placed on a headless window.
#include "app/main_window.h"
#include "engine/data_file.h"
#include "harness.h"

#include <cstdio>
#include <string>

namespace {

intptr_t NullProc(PlatWindow*, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PlatWindow* window = nullptr;
    // The class and window are made once per process. Fuzz_ResourceFolder comes first because it
    // sets g_tempFolder, used here and for the path below.
    if (!window) {
        Fuzz_ResourceFolder();
        Plat_RegisterClass("FuzzMain", NullProc);
        window = Plat_CreateWindow("FuzzMain", "fuzz", 640, 480);
        WindowRect_SetFolder(g_tempFolder);
    }
    std::string path = std::string(g_tempFolder) + "/main.rect";
    FILE* fp = std::fopen(path.c_str(), "wb");
    // Empty input still leaves an empty file, since "wb" has cut off the previous run's bytes.
    if (size) {
        std::fwrite(data, 1, size, fp);
    }
    std::fclose(fp);
    if (WindowRect_Load(window, "main.rect", size % 2 == 0)) {
        PlatRect r;
        Plat_GetWindowRect(window, &r);
    }
    PlatMsg m;
    // Empties the message queue so nothing carries over into the next run.
    while (Plat_PeekMessage(&m, true)) {
    }
    return 0;
}
