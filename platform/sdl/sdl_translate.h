// Turning SDL input into what the message queue carries: key codes, drops, wheel steps and texts.
// Nothing here calls SDL, so it is tested without a display.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// The Windows virtual-key code of a key, or 0 for keys that send no key message (Alt, F10 and every key
// outside the table).
int SdlKeys_ToVirtualKey(const SDL_Keysym& key);

// Collects the files of one drop: SDL sends a begin, one event per file and a complete.
class SdlDropCollector {
public:
    void Begin();
    // The paths to deliver now: none while a drop is open, the one path for a file outside a begin-complete
    // pair.
    std::vector<std::string> AddFile(const char* path);
    // The files collected since the begin (none when nothing was dropped).
    std::vector<std::string> Complete();

private:
    bool m_open = false;
    std::vector<std::string> m_paths;
};

// The wheel delta of a message's first parameter (120 a notch, positive away from the user), from an SDL
// wheel event's notches and direction.
int SdlWheel_Delta(int notches, Uint32 direction);

// The text with every byte that is not part of a valid UTF-8 sequence replaced by '?', for SDL's dialogs.
std::string SdlText_ValidUtf8(const char* text);
