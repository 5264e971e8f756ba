#include "platform/headless/headless.h"

void Headless_ResetWindows();
void Headless_ResetTime();
void Headless_ResetAudio();
void Headless_ResetJoysticks();
void Headless_ResetVideo();

void Headless_Reset() {
    Headless_ResetWindows();
    Headless_ResetTime();
    Headless_ResetAudio();
    Headless_ResetJoysticks();
    Headless_ResetVideo();
}
