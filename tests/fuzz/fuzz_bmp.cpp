// The BMP decoder on arbitrary bytes, and drawing what it decodes.
#include "platform/plat_surface.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatBitmap bitmap;
    // As for a picture drawn at magnification 4: a sixteenth of the limit, so every input stays quick.
    if (!Plat_DecodeBmp(data, size, &bitmap, 4)) {
        return 0;
    }
    if (bitmap.pixels.size() != (size_t)bitmap.width * (size_t)bitmap.height) {
        std::abort();
    }
    PlatSurfacePtr surface(Plat_CreateSurface(64, 64));
    Plat_DrawBitmap(surface.get(), -3, 5, bitmap, PlatRect{-2, 1, bitmap.width + 4, bitmap.height}, 2);
    return 0;
}
