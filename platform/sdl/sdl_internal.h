// Shared by the SDL back end's parts (window, video, audio, joystick). Not for the game's code.
#pragma once

#include <SDL.h>

struct PlatWindow;

// The SDL window behind a PlatWindow (null when there is none).
SDL_Window* SdlWindow_Handle(PlatWindow* window);
// The first window the program made (the game has one).
PlatWindow* SdlWindow_Main();

// Each part that needs SDL events (renderer resets, joystick arrival and removal, ...) registers a
// listener; the message pump hands every SDL event to all listeners before it turns it into messages,
// and so do the modal loops of the pop-up menu and the window drag.
// Mouse messages carry window pixels as SDL reports them, so the main window's renderer must not be given
// a logical size or a scale (SDL would rewrite the mouse events); draw to a destination rectangle instead.
using SdlEventListener = void (*)(const SDL_Event& event);
void SdlEvents_AddListener(SdlEventListener listener);

// Makes the renderer of a new window before it is first shown: a renderer that needs another kind of
// system window makes the window anew, which must not happen to a window on the screen.
void SdlVideo_PrepareWindow(SDL_Window* window);

// Initialises one SDL subsystem once (SDL_INIT_VIDEO, SDL_INIT_AUDIO, SDL_INIT_JOYSTICK, ...).
bool Sdl_InitSubsystem(Uint32 flags);
