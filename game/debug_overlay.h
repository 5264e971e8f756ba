// The debug overlay: the held error on every frame, and one of six pages chosen with F1 (frame times,
// frames a second, an angle test, sprites queued per slot, field counters, touch points).
#pragma once

#include <cstdint>

// The page shown, 0 (the error only) to 6; it survives game restarts.
extern int8_t g_debugMode;

// Page 0 and every page's state as at program start.
void DebugOverlay_Reset();
// Once per game frame, after the scene and before the queues are flushed.
void DebugOverlay_Draw();
