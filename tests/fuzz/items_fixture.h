// The item catalogue the item fuzzers read against.
#pragma once

#include "game/items.h"
#include "harness.h"

#include <cstring>

// The program folder, the language setting and the drawing front end of the harness, and a catalogue made
// once from `text` (written as "text_EN/item.master" by the first call).
inline ItemMaster* FuzzItems_Master(const char* text) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    static ItemMaster* master = [text] {
        Fuzz_WriteResource("text_EN", "item.master", (const uint8_t*)text, std::strlen(text));
        return new ItemMaster;
    }();
    return master;
}
