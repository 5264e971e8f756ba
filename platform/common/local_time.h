// Local calendar time of a moment, for the back ends' Plat_GetLocalTime.
#pragma once

#include "platform/plat_time.h"

#include <ctime>

void PlatTime_Local(time_t seconds, int milliseconds, PlatLocalTime* out);
