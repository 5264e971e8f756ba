// The game started on the built sample Resource folder for tests of the field in the game's own frames:
// upright at magnification 1 in the narrow layout, the kind tables and the player block cleared around
// each test, with a field frame as the game runs it and the back buffer's pixels.
#pragma once

#include "support/test_env.h"

#include <cstdint>
#include <string>

struct FldUnit;

class FieldGameEnv : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override;
    void TearDown() override;

    // One field frame in the game frame's order: input, field, camera, drawing, the flush. With
    // `pollButtons` the key emulation's buttons are read after the pad.
    static void FieldFrame(bool pollButtons = false);
    static uint32_t BackPixel(int32_t x, int32_t y);
    // n game frames.
    static void Frames(int32_t n);
    // The first active NPC of that name, or null.
    static FldUnit* Named(const char* name);
    // With BRINNOCK_SHOT set, the back buffer is saved as "<value>_<what>.png" for a look.
    static void SaveShot(const std::string& what);
};
