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

// The option pages' shared pieces. Blink is bit 0x08 of the page's frame counter.
// The window box (x0 + 16, 8, x0 + 200, 24) with the page's title at (x0 + 24, 10).
void Scene_PageTitle(float x0, const char* title);
// The cursor of slot 5.
void Scene_Cursor(float x, float y, bool blink);
// The left and right arrows of slot 7.
void Scene_LeftArrow(float x, float y, bool blink);
void Scene_RightArrow(float x, float y, bool blink);
// The in-use mark of slot 7.
void Scene_InUseMark(float x, float y, bool on);
// Prints the text right-aligned to end at x.
void Scene_PrintRight(float x, float y, const char* text);
const char* Scene_OptionWord(int32_t number);
// The raw pixel at column x of the option sheet's (slot 7) first row, split into red, green and blue;
// white when the sheet or the pixel is missing.
void Scene_OptionSheetColour(int32_t x, uint8_t* red, uint8_t* green, uint8_t* blue);
// A frame colour component as list 0's default; "inv-color (%1.0f)" when the list refuses it.
bool Scene_SetFrameComponent(int32_t component, uint8_t value);

constexpr int32_t SE_VALUE = 55;
