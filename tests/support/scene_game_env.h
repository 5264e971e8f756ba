// The game started on the built sample Resource folder for tests of a scene in the game's own frames:
// upright at magnification 1 in the narrow layout with the pad on screen, input held through the pad
// script, the error record clear at the start.
#pragma once

#include "support/test_env.h"

#include <cstdint>

class SceneGameEnv : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override;
    void TearDown() override;

    // One game frame with these buttons held.
    static bool Frame(uint32_t held = 0);
    // Pressed for a frame, then released for one.
    static void Press(uint32_t mask);
};
