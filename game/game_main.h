// The game's top level: its objects, the steps the main loop calls, and one game frame.
#pragma once

#include <cstdint>

extern uint8_t g_rotated; // the turned layout is in use

bool Game_InitSystem();
bool Game_ShowLoading();
bool Game_Start();
bool Game_Frame();
// Draws the queued sprites and rectangles into the back buffer in the frame's fixed order.
void Game_FlushQueues();
void Game_End();
void Game_CreateObjects();
void Game_FreeObjects();
bool Game_IsRotated();
void Game_LoadTextures();
bool Game_StartFromFile(const char* name);
// The current field's name.
const char* Game_FieldName();
// True from the first Game_Start until Game_End: the objects that clicks, commands and drops reach exist.
bool Game_ObjectsExist();
