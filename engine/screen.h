// The screen front end: the back buffer's layouts (upright and turned) and the view modes that pick the
// part of the buffer the queued drawing goes to.
#pragma once

#include <cstdint>

// Screen width (upright buffer), screen height (480), view width, view height (240).
extern int32_t g_screenDims[4];

enum : int32_t {
    SCREEN_VIEW_TURNED_GAME = 0,
    SCREEN_VIEW_UPRIGHT_GAME = 1,
    SCREEN_VIEW_TURNED_PAD = 2,
    SCREEN_VIEW_UPRIGHT_PAD = 3,
};

// False when the back buffer cannot be made.
bool Screen_Create(int32_t screenWidth, int32_t screenHeight, int32_t viewWidth, int32_t viewHeight);
void Screen_Release();
bool Screen_SetFullScreen(uint8_t fullScreen);
void Screen_Clear(float red, float green, float blue);
bool Screen_Flip();
// Rebuilds the buffer for the layout and puts the window at the desktop's corner with the buffer's size;
// callers that size and place the window themselves right after pass placeWindow false.
void Screen_SetOrientation(uint8_t turned, bool placeWindow = true);
void Screen_SetViewMode(int32_t mode);
// After a change of layout: the buffer and every picture at the given magnification again, and the window
// sized to the whole magnified buffer at the desktop's top-left corner.
void Screen_ApplyMagnification(int32_t magnification);
