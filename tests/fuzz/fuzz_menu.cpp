// A ".menu" file from arbitrary bytes: the reader, then the cursor over every item and the drawing.
#include "game/list_menu.h"
#include "harness.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    Fuzz_WriteResource("text_EN", "fuzz.menu", data, size);
    ListMenu menu;
    const bool framed = size > 0 && (data[0] & 1);
    if (menu.LoadFile("fuzz", framed)) {
        for (int i = -1; i <= menu.GetItemCount(); ++i) {
            Fuzz_UseQueueDraw();
            menu.SelectItem(i);
            menu.Update(nullptr);
            menu.Draw(16, 16);
            const char* text = menu.TextAt(menu.GetCursor());
            if (!text || (int)std::strlen(text) >= menu.GetItemBytes()) {
                __builtin_trap();
            }
        }
        menu.FindGlyph(size > 1 ? data[1] : 0);
    }
    return 0;
}
