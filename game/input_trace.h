// A trace of the game's input for the window tests. While the environment variable BRINNOCK_INPUT_TRACE
// is set, every frame in which the touch pad's masks change writes "input held %04x new %04x enabled
// %04x" to the daily log. A hexadecimal value other than 0 also enables those buttons while nothing
// else has enabled any (before a scene sets the pad's buttons).
#pragma once

void InputTrace_Frame();
