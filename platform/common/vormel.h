// The music library: sets up the sound output and streams tunes from "vmtune" and "vmgdp" files.
//
// This stand-in follows each tune's own timing from its header (tempo, beats, repeat and last clock)
// on the sound output's clock, with fades and looping, but produces no sound of its own.
#pragma once

#include "platform/plat_audio.h"

#include <cstdint>

struct PlatWindow;

// Opens the sound output once. Nonzero when the library is ready (also without an output device).
int vormel_Ready(PlatWindow* window, int channels, int rate, int bits, float latency, int option1,
                 int option2);
// The device on which sound buffers are made; null before vormel_Ready.
PlatAudioDevice* vormel_GetDirectSound();
// A text describing the last failure; never null.
const char* vormel_GetLastError();

// Back to the state before vormel_Ready (tests).
void vormel_Reset();
