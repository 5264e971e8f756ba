// The game started on the built sample Resource folder for tests of a scene in the game's own frames:
// upright at magnification 1 in the narrow layout with the pad on screen, input held through the pad
// script, the error record clear at the start.
#pragma once

#include "support/sound_util.h"
#include "support/test_env.h"

#include <cstdint>
#include <vector>

class SceneGameEnv : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    // The window magnification the game starts at.
    virtual int32_t Magnification() const { return 1; }
    void SetUp() override;
    void TearDown() override;

    // One game frame with these buttons held.
    static bool Frame(uint32_t held = 0);
    // Pressed for a frame, then released for one.
    static void Press(uint32_t mask);
    // The sound-effect slots played once since the last call.
    static std::vector<int> Played() { return SoundUtil_TakePlayed(); }
};
