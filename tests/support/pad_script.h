// Pad input for game checks: buttons held as pointers at their centres on the touch pad, and a readable
// script of held buttons per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "Left", "Up", "Right", "Down", "Swim", "Shot", "Item", "Pause", "Rotate", "Debug", "Menu", "Map"; 0 for
// another name.
uint32_t PadScript_Mask(const std::string& name);
// Holds exactly the buttons of `mask`: a pointer goes down at the centre of each newly held button and up
// for each button let go. Buttons the pad does not show are skipped.
void PadScript_Hold(uint32_t mask);
// Lets every held button go and forgets them (a new pad or pointer list).
void PadScript_Reset();

// One line of a script: "<frames> <button+button|-> [@checkpoint]"; "#" starts a comment.
struct PadScriptStep {
    int frames = 1;
    uint32_t mask = 0;
    std::string checkpoint; // recorded after the step's last frame
};
// False with the line number in `error` for a line that does not read.
bool PadScript_Parse(const std::string& text, std::vector<PadScriptStep>* steps, std::string* error);

// A hash of the back buffer's pixels (FNV-1a over its rows).
uint64_t PadScript_BackBufferHash();
