// Controls of the headless back end, for tests: a clock the test advances, a message queue the test
// fills, and records of what would have been shown.
#pragma once

#include "platform/plat_audio.h"
#include "platform/plat_surface.h"
#include "platform/plat_time.h"
#include "platform/plat_window.h"

#include <string>
#include <vector>

struct HeadlessMessageBox {
    std::string text;
    std::string caption;
    uint32_t flags;
};

// Back to the start state: no windows, empty queue, clock at 0, nothing recorded.
void Headless_Reset();
// Empties every record (buffer calls, message boxes, launches, menu openings, drags, presented frames,
// display-mode changes) and keeps everything else: windows, clock, buffers, devices and settings.
void Headless_ClearRecords();

// The clock. Plat_Sleep advances it by the time slept.
void Headless_SetTick(uint32_t tick);
void Headless_AdvanceTick(uint32_t milliseconds);
// Each read of the clock moves it on by this much afterwards (0: it stands still between sleeps).
void Headless_SetTickStep(uint32_t milliseconds);
// Called on every Plat_Sleep after the clock moved; lets a test act "while the program waits".
void Headless_SetSleepHook(void (*hook)(uint32_t tick));
// A fixed local time (until cleared); otherwise the machine's local time.
void Headless_SetLocalTime(const PlatLocalTime& time);
void Headless_ClearLocalTime();

// Input as the system would deliver it: queued for the first window.
void Headless_PostInput(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a drop of the given files.
void Headless_DropFiles(const std::vector<std::string>& paths);

// The command the next pop-up menu returns (0: dismissed). The positions menus were opened at are kept.
void Headless_SetMenuChoice(int id);
int Headless_MenuOpenCount();

const std::vector<HeadlessMessageBox>& Headless_MessageBoxes();
const std::vector<std::vector<std::string>>& Headless_Launches();
// Programs Plat_HasProgram finds.
void Headless_SetAvailablePrograms(const std::vector<std::string>& programs);

void Headless_SetWorkArea(const PlatRect& area);
void Headless_SetMetrics(const PlatMetrics& metrics);
// Makes Plat_CreateWindow fail.
void Headless_FailWindowCreation(bool fail);
// Makes Plat_Init fail (no display).
void Headless_FailInit(bool fail);
// Makes every Plat_MessageBox fail to show (nothing is recorded).
void Headless_FailMessageBoxes(bool fail);
// Makes Plat_GetWorkArea fail.
void Headless_FailWorkArea(bool fail);
// Where each window was whenever it went from hidden to shown, in order.
const std::vector<PlatRect>& Headless_ShownRects();
// A window drag started by the default handling (the count of drags so far).
int Headless_DragCount();
PlatWindow* Headless_FirstWindow();

// --- Sound ----------------------------------------------------------------------------------------------
// There is no output device: Plat_AudioOpen answers false and the mixer runs only when a test pulls.
struct HeadlessAudioCall {
    int kind; // AudioCallKind
    int slot;
    int32_t value;
};
// Every buffer call since the last reset or clear, in order.
const std::vector<HeadlessAudioCall>& Headless_AudioCalls();
void Headless_ClearAudioCalls();
// Mixes that many frames and returns them (2 samples a frame); the mixer's clock advances.
std::vector<int16_t> Headless_PullAudio(int frames);

// --- Message boxes --------------------------------------------------------------------------------------
// Called while a box is "open", after it was recorded (null: none). Reset clears it.
void Headless_SetMessageBoxHook(void (*hook)(const HeadlessMessageBox& box));

// --- Joysticks ------------------------------------------------------------------------------------------
// Plugs in a new device (at rest, no button down) and returns its number. Devices are listed to the game
// in the order they were attached, skipping unplugged ones.
int Headless_AttachJoystick();
// Unplugs a device or plugs the same device back in.
void Headless_PlugJoystick(int device, bool plugged);
// Axis positions, -32768 to 32767.
void Headless_SetJoystickAxes(int device, int32_t x, int32_t y);
// Bit n: button n down.
void Headless_SetJoystickButtons(int device, uint32_t buttons);
// Makes PlatJoy_Init fail (no joystick subsystem).
void Headless_FailJoystickInit(bool fail);
// Devices opened and not yet closed.
int Headless_OpenJoystickCount();

// --- Drawing: presented frames and display modes ---------------------------------------------------------
struct HeadlessFrame {
    int32_t width = 0, height = 0; // the presented surface
    int32_t x = 0, y = 0;          // where its top-left corner went in the client area
    int32_t clientWidth = 0, clientHeight = 0;
    std::vector<uint32_t> pixels; // width x height, row after row
};

// Every Plat_Present is counted; the last frame is kept.
int Headless_PresentCount();
const HeadlessFrame& Headless_LastFrame();
// The pixel the client area showed at (x, y) in the last frame: black outside the presented surface,
// -1 outside the client area or before any frame.
int64_t Headless_ClientPixel(int32_t x, int32_t y);
// Writes the last frame as PNG (for people looking at a failed test). False without a frame.
bool Headless_SaveLastFrame(const std::string& path);

// The display's listed modes (default: 1920 x 1080 at 32 bits only) and its desktop mode (the first listed).
void Headless_SetDisplayModes(const std::vector<PlatDisplayMode>& modes);
// Makes Plat_EnterFullScreen fail (as a driver that refuses the mode).
void Headless_FailFullScreen(bool fail);
// The mode the display is in now, and every mode set on it so far (entering and leaving full screen).
PlatDisplayMode Headless_CurrentDisplayMode();
const std::vector<PlatDisplayMode>& Headless_DisplayModeChanges();
