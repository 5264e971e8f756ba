// Pad input for game checks: buttons held as pointers at their centres on the touch pad, and a readable
// script of held buttons per frame, with key messages and dropped files between them.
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

enum class PadStepKind { BUTTONS, KEY, DROP };

// One line of a script; "#" starts a comment:
//   "<frames> <button+button|-> [@checkpoint]"  the buttons held for that many frames;
//   "<frames> key <code> down|up [@checkpoint]" a key message (virtual-key code, decimal or 0x hex) to the
//                                                window before the first frame, no button held;
//   "<frames> drop <path> [@checkpoint]"         a file dropped on the window before the first frame, no
//                                                button held (a relative path is taken from the run's
//                                                program folder);
//   "tap <button+button> [<times>] [@checkpoint]" the lines "1 <buttons>" and "1 -", that many times
//                                                (once when not given);
//   "tap key <code> [@checkpoint]"               the lines "1 key <code> down" and "1 key <code> up".
struct PadScriptStep {
    int frames = 1;
    uint32_t mask = 0;
    std::string checkpoint; // recorded after the step's last frame
    PadStepKind kind = PadStepKind::BUTTONS;
    int key = 0;          // KEY
    bool keyDown = false; // KEY
    std::string drop;     // DROP
};
// False with the line number in `error` for a line that does not read.
bool PadScript_Parse(const std::string& text, std::vector<PadScriptStep>* steps, std::string* error);

// Posts the step's key message or file drop to the window (nothing for a BUTTONS step); a relative drop
// path is taken from `folder`.
void PadScript_Send(const PadScriptStep& step, const std::string& folder);

// A hash of the back buffer's pixels (FNV-1a over its rows).
uint64_t PadScript_BackBufferHash();
