// The game started on the built sample Resource folder in the language folder of the test's parameter:
// upright at magnification 1 in the narrow layout with the pad on screen, the glyph map read afresh, the
// kind tables and the player block cleared around each test.
#pragma once

#include "support/test_env.h"

#include <gtest/gtest.h>

class LangGameEnv : public HeadlessTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override;
    void TearDown() override;
};
