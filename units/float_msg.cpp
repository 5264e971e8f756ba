#include "units/float_msg.h"

FloatMsg* g_floatMsg = nullptr;
