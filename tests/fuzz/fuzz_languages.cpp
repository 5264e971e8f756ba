// "languages.txt" from arbitrary bytes, with the "lang" byte taken from the input's first byte: the
// list's reader, then frames of the list page.
#include "engine/lang_setting.h"
#include "game/scene_acts.h"
#include "harness.h"

#include <cstring>

// Splits the input in two: the first byte becomes the saved "lang" and the rest the list file,
// both written before SceneLanguage_Enter. Init runs once per process, while Enter runs for every
// input. An empty input writes an empty list and leaves "lang" alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    static const bool made = [] {
        SceneLanguage_Init();
        return true;
    }();
    (void)made;
    if (size > 0) {
        Fuzz_WriteResource("profile", "lang", data, 1);
    }
    Fuzz_WriteResource(".", "languages.txt", size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    SceneLanguage_Enter(0);
    const int32_t count = SceneLanguage_GetCount();
    if (count < 0 || count > LANGUAGE_ROWS) {
        __builtin_trap();
    }
    for (int32_t row = 0; row < count; ++row) {
        const char* folder = SceneLanguage_GetFolder(row);
        const char* item = SceneLanguage_GetItem(row);
        // strnlen stops at the buffer size, so a folder without a terminator traps here instead of
        // being read past its end.
        if (!folder || strnlen(folder, LANGUAGE_FOLDER_SIZE) >= (size_t)LANGUAGE_FOLDER_SIZE || !item ||
            std::strlen(item) > 36) {
            __builtin_trap();
        }
    }
    for (int32_t frame = 0; frame < 3; ++frame) {
        Fuzz_UseQueueDraw();
        SceneLanguage_Act();
    }
    return 0;
}
