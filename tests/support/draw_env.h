// A drawing fixture: a headless main window with the screen made on it at magnification 1, the screen
// globals at their upright 320-wide values, and helpers to read the back buffer.
#pragma once

#include "support/test_env.h"

#include <cstdint>
#include <string>
#include <vector>

class DrawingTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a 24-bit picture to Resource/img/<name>.bmp.
    void WritePicture(const std::string& name, int32_t width, int32_t height,
                      const std::vector<uint32_t>& pixels);
    // A picture of one colour with a differently coloured top-left pixel (the key).
    void WriteSolidPicture(const std::string& name, int32_t width, int32_t height, uint32_t color,
                           uint32_t key);

    // Back-buffer device pixels.
    static uint32_t Pixel(int32_t x, int32_t y);
    static int32_t BufferWidth();
    static int32_t BufferHeight();
    // The bounding box (device pixels) of the pixels equal to `value`; false when there is none.
    static bool BoundsOf(uint32_t value, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
    static int32_t CountOf(uint32_t value);
    static void ClearBuffer(uint32_t value = 0);
};
