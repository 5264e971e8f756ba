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

// Tunes. Positions are the tune's own clocks. Each call is nonzero on success unless said otherwise.
// Reads the whole file; a failed load keeps the tune loaded before.
int vormel_Tune_Load(int option1, int option2, const char* path);
// Plays from the position (restarting a tune that streams), with a fade-in when fadeInMs is above 0.
int vormel_Tune_Start(int position, int fadeInMs, float volume);
// Stops at once and returns the position reached.
int vormel_Tune_Stop();
// Fades out over that time, then stops streaming.
int vormel_Tune_Fadeout(int milliseconds);
// 1: the tune repeats from its repeat clock at its last clock; 0: it ends there.
int vormel_Tune_SetLoop(int loop);
int vormel_Tune_SetVolume(float volume);
// Nonzero while a tune plays (fade-outs included).
int vormel_Tune_IsStreaming();
// The measure being played, counted from 1 (0 without a tune).
int vormel_Tune_GetPlayMeas();
// The name stored in the tune; null when it has none.
const char* vormel_Tune_GetName();

// Back to the state before vormel_Ready (tests).
void vormel_Reset();
