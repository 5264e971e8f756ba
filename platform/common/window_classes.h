// The registered window classes, shared by both back ends.
#pragma once

#include "platform/plat_window.h"

// The procedure of a registered class, or null.
PlatWndProc PlatClasses_Find(const char* className);
void PlatClasses_Clear();
