// stand-in: the floating message's frame, until it lands.
#include "units/float_msg.h"

void FloatMsg::Update() {}

void FloatMsg::Draw() {}
