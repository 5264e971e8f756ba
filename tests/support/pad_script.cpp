/*
 * Reads a text of timed button, key and file-drop lines into steps, plays steps into the game's
 * input and hashes the picture that results. PadScript_Parse hands each line to the parser for its
 * kind. Button masks are played by PadScript_Hold, which presses the touch pad where the buttons
 * lie, while PadScript_Send posts keys and drops. The held buttons are kept between calls, so
 * PadScript_Reset is needed before an unrelated run.
 */
#include "support/pad_script.h"

#include "engine/pointer_list.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "platform/headless/headless.h"
#include "platform/plat_surface.h"

#include <sstream>

namespace {

struct Named {
    const char* name;
    uint32_t mask;
};
// Names match exactly, case included. PadScript_Hold also walks this table, so its order is the
// order of the presses.
constexpr Named BUTTONS[] = {
    {"Left", KEY_LEFT},     {"Up", KEY_UP},       {"Right", KEY_RIGHT}, {"Down", KEY_DOWN},
    {"Swim", KEY_SWIM},     {"Shot", KEY_SHOT},   {"Item", KEY_ITEM},   {"Pause", KEY_PAUSE},
    {"Rotate", KEY_ROTATE}, {"Debug", KEY_DEBUG}, {"Menu", KEY_MENU},   {"Map", KEY_MAP},
};

// A pointer that is down, with the position it was pressed at: the release has to name the same
// place, even if the layout has changed since.
struct Held {
    uint32_t mask = 0;
    float x = 0, y = 0;
};
std::vector<Held> g_held;
constexpr float PAD_HEIGHT = 480; // the game makes its pad 480 tall

// Compares the whole mask, so a button that carries further bits is not found by one of them. Null
// without a pad or a match.
const TouchButton* ButtonOf(uint32_t mask) {
    if (!g_touchPad) {
        return nullptr;
    }
    for (int32_t i = 0; i < TOUCH_PAD_CAPACITY; ++i) {
        const TouchButton* b = g_touchPad->GetButton(i);
        if (b && b->mask == mask) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

uint32_t PadScript_Mask(const std::string& name) {
    for (const Named& b : BUTTONS) {
        if (name == b.name) {
            return b.mask;
        }
    }
    return 0;
}

// The mask is the full set to hold, not a change: going from Left to Left and Shot keeps Left's
// pointer down and presses just Shot, and 0 lets go of everything.
void PadScript_Hold(uint32_t mask) {
    if (!g_pointerList) {
        g_held.clear();
        return;
    }
    for (size_t i = 0; i < g_held.size();) {
        if (!(mask & g_held[i].mask)) {
            g_pointerList->Release(g_held[i].x, g_held[i].y);
            // Erasing moves the next entry to this index, so i advances only past an entry that
            // stays.
            g_held.erase(g_held.begin() + (long)i);
        } else {
            ++i;
        }
    }
    for (const Named& n : BUTTONS) {
        if (!(mask & n.mask)) {
            continue;
        }
        bool already = false;
        for (const Held& h : g_held) {
            already |= h.mask == n.mask;
        }
        const TouchButton* b = already ? nullptr : ButtonOf(n.mask);
        if (!b) {
            continue;
        }
        // The middle of its hit box, in pointer coordinates (the turned layout swaps them).
        const float px = (b->hit.left + b->hit.right) / 2, py = (b->hit.top + b->hit.bottom) / 2;
        const float x = g_rotated ? py : px;
        // A hit box with its middle at (100, 400) is pressed at (400, 380) in the turned layout.
        const float y = g_rotated ? PAD_HEIGHT - px : py;
        // Only an accepted press is remembered, so a refused one is tried again on the next call
        // with that mask.
        if (g_pointerList->Press(x, y)) {
            g_held.push_back(Held{n.mask, x, y});
        }
    }
}

void PadScript_Reset() {
    PadScript_Hold(0);
    g_held.clear();
}

namespace {

// The words after the frame count of a key line: "<code> down|up".
bool ParseKey(std::istringstream& words, PadScriptStep* step) {
    std::string code, direction;
    if (!(words >> code >> direction) || (direction != "down" && direction != "up")) {
        return false;
    }
    size_t used = 0;
    try {
        // Base 0 takes decimal, hexadecimal and octal, so 37 and 0x25 are the same key. The count
        // of characters used must cover the whole word, which rejects "37x".
        step->key = std::stoi(code, &used, 0);
    } catch (...) {
        return false;
    }
    step->keyDown = direction == "down";
    return used == code.size() && step->key > 0 && step->key < 256;
}

bool ParseButtons(const std::string& buttons, PadScriptStep* step, std::string* missing) {
    // A lone dash leaves the mask at 0, a step with nothing held.
    if (buttons == "-") {
        return true;
    }
    std::istringstream names(buttons);
    for (std::string name; std::getline(names, name, '+');) {
        const uint32_t m = PadScript_Mask(name);
        if (!m) {
            *missing = name;
            return false;
        }
        step->mask |= m;
    }
    return true;
}

// The words after "tap": its steps added to `steps`; false (with a name that is no button in `missing`)
// when they do not read.
bool ParseTap(std::istringstream& words, std::vector<PadScriptStep>* steps, std::string* missing) {
    std::vector<std::string> rest;
    for (std::string word; words >> word;) {
        rest.push_back(word);
    }
    std::string checkpoint;
    // The checkpoint is taken off the end first, so the word counts below see just the key or the
    // buttons with their repeat.
    if (!rest.empty() && rest.back()[0] == '@') {
        checkpoint = rest.back().substr(1);
        rest.pop_back();
        if (checkpoint.empty()) {
            return false;
        }
    }
    PadScriptStep press, release;
    int times = 1;
    if (rest.size() == 2 && rest[0] == "key") {
        press.kind = release.kind = PadStepKind::KEY;
        std::istringstream down(rest[1] + " down"), up(rest[1] + " up");
        if (!ParseKey(down, &press) || !ParseKey(up, &release)) {
            return false;
        }
    } else if (rest.size() == 1 || rest.size() == 2) {
        // "tap -" reads as buttons but presses nothing, so the zero mask is refused here.
        if (!ParseButtons(rest[0], &press, missing) || press.mask == 0) {
            return false;
        }
        if (rest.size() == 2) {
            size_t used = 0;
            try {
                times = std::stoi(rest[1], &used);
            } catch (...) {
                return false;
            }
            if (used != rest[1].size() || times < 1) {
                return false;
            }
        }
    } else {
        return false;
    }
    // "tap Shot 3" becomes six steps, a press and a release three times over. The release of a
    // button tap is a step with an empty mask. Neither step sets its frames, so both keep the
    // default of PadScriptStep.
    for (int i = 0; i < times; ++i) {
        steps->push_back(press);
        steps->push_back(release);
    }
    // Just the final release carries the checkpoint, so it is reached once, after all the repeats.
    // There is such a step because times is at least 1.
    steps->back().checkpoint = checkpoint;
    return true;
}

} // namespace

// Appends to steps and stops at the first bad line. The steps of the lines before it stay in the
// list, so the result is of use only when this returns true.
bool PadScript_Parse(const std::string& text, std::vector<PadScriptStep>* steps, std::string* error) {
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // A '#' starts a remark anywhere in the line, so the path of a drop cannot contain one.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream words(line);
        std::string frames, what, checkpoint;
        if (!(words >> frames)) {
            continue; // blank
        }
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (frames == "tap") {
            std::string missing;
            if (!ParseTap(words, steps, &missing)) {
                *error = where + (missing.empty() ? line : "no button " + missing);
                return false;
            }
            continue;
        }
        PadScriptStep step;
        try {
            step.frames = std::stoi(frames);
        } catch (...) {
            // A word that is no number becomes -1 and fails the test for at least one frame below,
            // so it is reported like any other bad line.
            step.frames = -1;
        }
        bool good = step.frames >= 1 && (words >> what);
        std::string missing;
        if (good && what == "key") {
            step.kind = PadStepKind::KEY;
            good = ParseKey(words, &step);
        } else if (good && what == "drop") {
            step.kind = PadStepKind::DROP;
            good = (bool)(words >> step.drop);
        } else if (good && !ParseButtons(what, &step, &missing)) {
            *error = where + "no button " + missing;
            return false;
        }
        // An optional last word: "30 Left+Shot @start" holds both buttons for 30 frames with the
        // checkpoint "start". A bare "@" is an error.
        if (good && (words >> checkpoint)) {
            good = checkpoint[0] == '@' && checkpoint.size() > 1;
            step.checkpoint = checkpoint.substr(1);
        }
        if (!good) {
            *error = where + line;
            return false;
        }
        steps->push_back(step);
    }
    return true;
}

// A button step does nothing here; its mask is for PadScript_Hold. A drop path that starts with
// '/' is used as it stands, another one is taken below the folder.
void PadScript_Send(const PadScriptStep& step, const std::string& folder) {
    if (step.kind == PadStepKind::KEY) {
        Headless_PostInput(step.keyDown ? PLAT_MSG_KEYDOWN : PLAT_MSG_KEYUP, (uintptr_t)step.key, 0);
    } else if (step.kind == PadStepKind::DROP) {
        Headless_DropFiles({step.drop[0] == '/' ? step.drop : folder + "/" + step.drop});
    }
}

uint64_t PadScript_BackBufferHash() {
    const PlatSurface* s = g_backBuffer.get();
    if (!s) {
        return 0;
    }
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurfaceRead(s, &pitch);
    const int32_t w = Plat_SurfaceWidth(s), h = Plat_SurfaceHeight(s);
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; p && y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Each pixel is mixed in before the multiplication, so its place counts as well as its
            // value. Rows are read only up to the width, which keeps the padding within the pitch
            // out of the hash.
            hash = (hash ^ p[(size_t)y * (size_t)pitch + (size_t)x]) * 1099511628211ull;
        }
    }
    if (p) {
        Plat_UnlockSurface(s);
    }
    return hash;
}
