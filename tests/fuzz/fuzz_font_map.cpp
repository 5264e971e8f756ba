// "font.txt" from arbitrary bytes: the glyph map reader, then text printed through the map.
#include "engine/qv_draw.h"
#include "harness.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_WriteResource("img", "font.txt", data, size);
    std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
    g_glyphSection = 0;
    static QvDraw draw(10, 3);
    draw.CreateTexture(5, 128, 320, 240);
    draw.SetGrid(5, 8, 12);
    draw.SetFont(5, 8, 5);
    draw.LoadUnicodeMap(1);
    // The same bytes as text, in both encodings.
    char text[128];
    const size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data, n);
    text[n] = 0;
    draw.PrintText(0, 0, 1, "%s", text);
    draw.PrintText(0, 0, 0, "%s", text);
    draw.GetTextWidth(text);
    return 0;
}
