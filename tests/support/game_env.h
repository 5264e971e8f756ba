// The whole game on the headless back end, started as the program starts it.
#pragma once

#include <cstdint>
#include <string>

// The layout the game fixtures start in: upright at magnification `mag`, narrow, not full screen, the pad
// on screen; and the test default it goes back to (wide, no pad, upright).
void GameEnv_NarrowLayout(int8_t mag = 1);
void GameEnv_DefaultLayout();

// Makes the main window, runs the system initialisation and the start-up's language check (after
// choosing `language` when it is given), then the loading and start steps and the screen mode.
// The game makes its own error record: the fixture's is freed first. False when no window was made.
bool GameEnv_Start(const char* language = nullptr);
// Ends the game and frees the main window.
void GameEnv_End();
// After a start: the sample folder does not hold every slot's default picture yet, so the error record
// may hold "load tex: <name>" (cleared); anything else is a test failure.
void GameEnv_ExpectCleanStart();

// The event section the reader's position is in: the one with the greatest offset at or before it; empty
// without a reader.
std::string GameEnv_RunningSection();

// The back buffer's pixel at view position (x, y), `mag` device pixels to a view pixel.
uint32_t GameEnv_BackPixel(int32_t x, int32_t y, int32_t mag = 1);
// Pixels of the font sheet's (slot 5) rectangle that are not the key and do not show at view position
// (x, y); the rectangle must hold a picture.
int32_t GameEnv_SheetMismatches(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                                int32_t y, int32_t mag = 1);
