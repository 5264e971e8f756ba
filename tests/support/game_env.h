// A fixture that starts the game on the sample Resource folder, as the program does before its first
// frame (the language folder as the start-up's check leaves it), in the upright layout at magnification 1.
#pragma once

#include "support/test_env.h"

class GameStartTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override;
    void TearDown() override;
    // Whether the window shows the touch pad below the view.
    virtual bool MobileUi() const { return false; }
};
