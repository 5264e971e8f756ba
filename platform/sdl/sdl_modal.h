// Shared by the window part's message pump and its modal loops (the pop-up menu, the window drag).
#pragma once

#include <SDL.h>

struct PlatWindow;

// Every listener hears the event; keyboard and mouse input except key releases is then left to the modal
// loop (true), everything else is turned into queued messages as the pump would (false). Key releases
// still reach the game, so no key stays held in its key table.
bool SdlEvents_PassModal(const SDL_Event& event);

// Gives the mouse capture back to what the game asked for, after a modal loop captured it.
void SdlWindow_RestoreCapture();

// Gives the keyboard back to the window when a window of a modal loop took it and left it nowhere (as
// happens without a window manager).
void SdlWindow_ReclaimFocus(PlatWindow* window);

// Screen position of a mouse event (motion or button), from the window it was reported in.
void SdlEvents_MouseToScreen(const SDL_Event& event, int* x, int* y);
