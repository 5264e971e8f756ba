// The game on the headless back end, started as the program starts it.
#pragma once

#include "support/test_env.h"

#include <cstdint>

// A test whose game is started from the sample Resource folder with the screen globals given: the main
// window, system set-up, the loading step and the start step, then the screen mode applied. The glyph
// map is read afresh, as at program start. `language` sets the language folder when it is not null.
struct TestGameMode {
    int8_t magnification = 1;
    uint8_t widescreen = 0;
    const char* language = nullptr;
};
bool TestGame_Start(const TestGameMode& mode);
// Ends the game and puts the screen globals back to the program's defaults.
void TestGame_End();

// A fixture with the text folder "text_EN" chosen and an empty resource folder.
class LanguageFolderTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
