// While the environment variable BRINNOCK_INPUT_TRACE is set, each change of the touch pad's masks is
// written to the daily log ("input held %04x new %04x enabled %04x"): the window tests read it.
#pragma once

void InputTrace_Frame();
