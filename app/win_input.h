// Key and mouse-button states fed by the window procedure and read by polling.
#pragma once

#include "platform/plat_window.h"

#include <cstdint>

void WinInput_Reset();
void WinInput_OnMessage(PlatWindow* window, uint32_t message, uintptr_t keyCode);
void WinInput_Update();
bool WinInput_IsKeyDown(int code);
bool WinInput_IsKeyTriggered(int code);
void WinInput_OnWheel(PlatWindow* window, uintptr_t wParam);
bool WinInput_IsLeftDown();
bool WinInput_IsLeftTriggered();
bool WinInput_IsRightDown();
bool WinInput_IsRightTriggered();
int WinInput_GetWheel();
