/*
 * Runs the window, clock, audio, joystick and video resets in turn, or empties just the window,
 * video and audio records while windows, clock and joysticks stay.
 */
#include "platform/headless/headless.h"

void Headless_ResetWindows();
void Headless_ResetTime();
void Headless_ResetAudio();
void Headless_ResetJoysticks();
void Headless_ResetVideo();
void Headless_ClearWindowRecords();
void Headless_ClearVideoRecords();

void Headless_Reset() {
    Headless_ResetWindows();
    Headless_ResetTime();
    Headless_ResetAudio();
    Headless_ResetJoysticks();
    Headless_ResetVideo();
}

void Headless_ClearRecords() {
    Headless_ClearWindowRecords();
    Headless_ClearVideoRecords();
    Headless_ClearAudioCalls();
}
