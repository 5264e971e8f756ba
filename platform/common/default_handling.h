// The default handling both back ends give to closing and to system commands.
#pragma once

#include "platform/plat_window.h"

// A close destroys the window; minimise, maximise, restore and close commands act on it.
void PlatDefault_Handle(PlatWindow* window, uint32_t message, uintptr_t wParam);
