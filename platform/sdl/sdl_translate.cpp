/*
 * Converts single SDL input values into the forms the window messages use, without touching
 * windows or the queue. Key codes, wheel deltas and text come from plain functions of their
 * arguments. The drop collector is the one piece with state: between a begin and a complete it
 * holds paths back, so that one drop is handed over as one list.
 */
#include "platform/sdl/sdl_translate.h"

namespace {

struct KeyMapping {
    SDL_Scancode scancode;
    int virtualKey;
};

// Keys taken by position; letters are taken by their key code first, so they follow the keyboard layout.
constexpr KeyMapping KEY_TABLE[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_LSHIFT, 0x10},
    {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11},
    {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_1, 0x31},
    {SDL_SCANCODE_2, 0x32},
    {SDL_SCANCODE_3, 0x33},
    {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_5, 0x35},
    {SDL_SCANCODE_6, 0x36},
    {SDL_SCANCODE_7, 0x37},
    {SDL_SCANCODE_8, 0x38},
    {SDL_SCANCODE_9, 0x39},
    {SDL_SCANCODE_KP_0, 0x60},
    {SDL_SCANCODE_KP_1, 0x61},
    {SDL_SCANCODE_KP_2, 0x62},
    {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66},
    {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_F1, 0x70},
    {SDL_SCANCODE_F2, 0x71},
    {SDL_SCANCODE_F3, 0x72},
    {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74},
    {SDL_SCANCODE_F6, 0x75},
    {SDL_SCANCODE_F7, 0x76},
    {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78},
    {SDL_SCANCODE_F11, 0x7A},
    {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
};

} // namespace

// Tries the excluded keys first, then the letter of the layout, then the letter by position, then
// the table. The first match wins.
int SdlKeys_ToVirtualKey(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_F10 || key.scancode == SDL_SCANCODE_LALT ||
        key.scancode == SDL_SCANCODE_RALT) {
        return 0;
    }
    // On a French layout the key in the US Q position reports SDLK_a and so gives 0x41, the letter
    // printed on it.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return 0x41 + (int)(key.sym - SDLK_a);
    }
    // Reached when the layout gives no Latin letter, as a Cyrillic one does; the physical position
    // then decides, so letter shortcuts still work.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return 0x41 + (int)(key.scancode - SDL_SCANCODE_A);
    }
    for (const KeyMapping& m : KEY_TABLE) {
        if (m.scancode == key.scancode) {
            return m.virtualKey;
        }
    }
    return 0;
}

void SdlDropCollector::Begin() {
    // Clearing here also discards files left over from a drop that never got its complete event.
    m_open = true;
    m_paths.clear();
}

std::vector<std::string> SdlDropCollector::AddFile(const char* path) {
    if (!path) {
        return {};
    }
    if (!m_open) {
        return {std::string(path)};
    }
    // The path is copied, so the caller may free SDL's string straight after the call.
    m_paths.emplace_back(path);
    return {};
}

std::vector<std::string> SdlDropCollector::Complete() {
    m_open = false;
    std::vector<std::string> paths;
    // The swap leaves the member empty, so a second complete without a new begin returns no paths.
    paths.swap(m_paths);
    return paths;
}

int SdlWheel_Delta(int notches, Uint32 direction) {
    if (direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    // The delta travels in 16 signed bits.
    constexpr int LIMIT = 32767 / 120;
    // LIMIT is 273, since 273 * 120 = 32760 still fits and 274 * 120 = 32880 does not. Without the
    // clamp a large count would change sign in the 16-bit field.
    notches = notches > LIMIT ? LIMIT : notches < -LIMIT ? -LIMIT : notches;
    return notches * 120;
}

std::string SdlText_ValidUtf8(const char* text) {
    std::string out;
    if (!text) {
        return out;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char c = *p;
        // The leading bits of the first byte give the sequence length. A stray continuation byte
        // such as 0xA9 matches none and gets 0, which marks it invalid.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0;
        uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1Fu) : length == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (int i = 1; valid && i < length; ++i) {
            // The terminating zero fails this test too, so a sequence cut off at the end of the
            // text is not read past its end.
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6
                // | 0x29 = 0xE9.
                code = (code << 6) | (p[i] & 0x3Fu);
            }
        }
        // Overlong forms, surrogates and values past the last code point are refused too.
        if (valid &&
            ((length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
             (length == 4 && (code < 0x10000 || code > 0x10FFFF)) || (code >= 0xD800 && code <= 0xDFFF))) {
            valid = false;
        }
        if (valid) {
            out.append(reinterpret_cast<const char*>(p), (size_t)length);
            p += length;
        } else {
            out.push_back('?');
            ++p;
        }
    }
    return out;
}
