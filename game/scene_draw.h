// Small drawing and sound steps the scenes share.
#pragma once

#include <cstdint>

// (g_screenWidths entry 1 - 320) / 2: 0, or 80 in widescreen.
int32_t Scene_X0();
// The back buffer in the background colour.
void Scene_ClearBack();
// Prints a word with its encoding tested; nothing for a null text.
void Scene_Print(float x, float y, const char* text);
// A sound effect of the bank, when there is one.
void Scene_Sound(int32_t slot);
// Words of the three tables; null when the table is missing.
const char* Scene_Word(int32_t number);
const char* Scene_SystemWord(int32_t number);

// Sound-effect slots the scenes play.
constexpr int32_t SE_DLG_OK = 26;
constexpr int32_t SE_DLG_CANCEL = 27;
constexpr int32_t SE_DLG_QUEST = 28;
constexpr int32_t SE_DLG_ERROR = 29;
constexpr int32_t SE_DLG_SELECT = 30;
constexpr int32_t SE_TAIL = 33;
