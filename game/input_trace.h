// A trace of the game's input for the window tests. While the environment variable BRINNOCK_INPUT_TRACE
// is set, every frame in which the touch pad's masks change writes "input held %04x new %04x enabled
// %04x" to the daily log. A hexadecimal value other than 0 also enables those buttons on a pad whose
// buttons nothing has set yet. Once anything else sets the enabled buttons (a scene does), the trace
// enables nothing more for the rest of the run and only writes.
#pragma once

void InputTrace_Frame();
// Reads the environment variable again and wakes the trace (for tests).
void InputTrace_Reset();
