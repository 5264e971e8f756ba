// The whole game on the headless back end, started as the program starts it.
#pragma once

// Makes the main window, runs the system initialisation and the start-up's language check (after
// choosing `language` when it is given), then the loading and start steps and the screen mode.
// The game makes its own error record: the fixture's is freed first. False when no window was made.
bool GameEnv_Start(const char* language = nullptr);
// Ends the game and frees the main window.
void GameEnv_End();
