// "!playlist.txt" from arbitrary bytes: the reader, then frames of the sound test with the selector and
// the panel over the entries read (no players: the plays only change the scene's own record).
#include "game/scene_acts.h"
#include "harness.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    static const bool made = [] {
        SceneSouTest_Init();
        return true;
    }();
    (void)made;
    Fuzz_WriteResource("text_EN", "!playlist.txt", data, size);
    SceneSouTest_LoadPlaylist();
    const int32_t count = SceneSouTest_GetCount();
    if (count < 0 || count > PLAYLIST_ROWS) {
        __builtin_trap();
    }
    for (int32_t row = 0; row < count; ++row) {
        const char* file = SceneSouTest_GetFile(row);
        const char* ext = SceneSouTest_GetExt(row);
        const char* title = SceneSouTest_GetTitle(row);
        if (!file || !ext || !title || strnlen(file, 16) > 15 || strnlen(ext, 7) > 5 ||
            std::strlen(title) > 32) {
            __builtin_trap();
        }
    }
    for (int32_t frame = 0; frame < 4; ++frame) {
        Fuzz_UseQueueDraw();
        SceneSouTest_Act();
    }
    return 0;
}
