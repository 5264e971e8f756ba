// Frame capture: pixels saved as an RGB PNG file, written safely through a temporary file.
#include "platform/plat_files.h"
#include "platform/plat_surface.h"

#include <csetjmp>
#include <png.h>

namespace {

bool WritePng(FILE* fp, const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp so that a jump back from a libpng error does not skip its destructor.
    std::vector<png_byte> row((size_t)width * 3);
    // With no error handler given, libpng reports failures by jumping back here, where setjmp then
    // returns nonzero. The calls below therefore need no checks of their own.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
        // The pitch counts pixels, not bytes, and may exceed the width; the extra pixels are
        // skipped.
        const uint32_t* s = pixels + (size_t)y * (size_t)pitch;
        for (int32_t x = 0; x < width; ++x) {
            // Splits XRGB into three bytes and drops the top one: 0x00336699 is stored as 0x33,
            // 0x66, 0x99.
            row[3 * (size_t)x] = (png_byte)(s[x] >> 16);
            row[3 * (size_t)x + 1] = (png_byte)(s[x] >> 8);
            row[3 * (size_t)x + 2] = (png_byte)s[x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool Plat_SavePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                  int32_t pitchPixels) {
    if (!pixels || width < 1 || height < 1 || pitchPixels < width) {
        return false;
    }
    PlatSafeWriter writer;
    if (!writer.Open(path)) {
        return false;
    }
    // Commit is reached only once the whole image has been encoded.
    if (!WritePng(writer.Fp(), pixels, width, height, pitchPixels)) {
        return false;
    }
    return writer.Commit();
}

// A null surface gives null pixels, which Plat_SavePng rejects before it opens the file.
bool Plat_SaveSurfacePng(const std::string& path, const PlatSurface* surface) {
    int32_t pitch = 0;
    const uint32_t* pixels = Plat_LockSurfaceRead(surface, &pitch);
    bool ok = Plat_SavePng(path, pixels, Plat_SurfaceWidth(surface), Plat_SurfaceHeight(surface), pitch);
    Plat_UnlockSurface(surface);
    return ok;
}
