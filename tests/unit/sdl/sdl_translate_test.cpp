/*
 * Checks the conversions from SDL input to the forms the program works with: key events to Windows
 * virtual-key codes, dropped files to lists of paths, wheel notches to signed deltas, and text to
 * valid UTF-8. Keys, wheel and text are checked as plain calls with a result per input. The drop
 * collector is the one with state: Begin opens a burst, AddFile gathers into it, and Complete
 * hands the list over and empties it.
 */
#include "platform/sdl/sdl_translate.h"

#include <gtest/gtest.h>

namespace {

// The value initialisation leaves the modifier field at zero, so the keys below are translated as
// if no modifier or lock were on.
SDL_Keysym Key(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = scancode;
    return k;
}

TEST(SdlKeysTest, TranslatesToWindowsVirtualKeys) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0x41},
        {SDLK_z, SDL_SCANCODE_Z, 0x5A},
        // Letters follow the layout: the key in the US "Q" place that types "a".
        {SDLK_a, SDL_SCANCODE_Q, 0x41},
        {SDLK_0, SDL_SCANCODE_0, 0x30},
        {SDLK_9, SDL_SCANCODE_9, 0x39},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F9, SDL_SCANCODE_F9, 0x78},
        {SDLK_F11, SDL_SCANCODE_F11, 0x7A},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
        {SDLK_UP, SDL_SCANCODE_UP, 0x26},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 0x2D},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
        {SDLK_END, SDL_SCANCODE_END, 0x23},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        // Keypad digits with Num Lock off still send the digit codes.
        {SDLK_END, SDL_SCANCODE_KP_1, 0x61},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
        // Keys that send no key message.
        {SDLK_LALT, SDL_SCANCODE_LALT, 0},
        {SDLK_RALT, SDL_SCANCODE_RALT, 0},
        {SDLK_F10, SDL_SCANCODE_F10, 0},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    // Neither field is enough alone. SDLK_a at the Q scancode must give 0x41, which comes from the
    // key code, while SDLK_END at keypad 1 must give 0x61 and not the 0x23 of the End key, which
    // takes the scancode. Left and right Shift share one code, as do left and right Ctrl. A result
    // of 0 means there is no key to send.
    for (const Case& c : cases) {
        EXPECT_EQ(SdlKeys_ToVirtualKey(Key(c.sym, c.scancode)), c.vk)
            << "scancode " << (int)c.scancode << ", key code " << c.sym;
    }
}

TEST(SdlDropTest, CollectsOneDropFromABurst) {
    SdlDropCollector drop;
    drop.Begin();
    EXPECT_TRUE(drop.AddFile("/a/one.zuk").empty());
    EXPECT_TRUE(drop.AddFile("/b/two.vmtune").empty());
    // A null path adds no entry: the completed list below holds just the two real paths, in the
    // order they came.
    EXPECT_TRUE(drop.AddFile(nullptr).empty());
    EXPECT_EQ(drop.Complete(), (std::vector<std::string>{"/a/one.zuk", "/b/two.vmtune"}));
    // The next burst starts empty.
    drop.Begin();
    EXPECT_TRUE(drop.Complete().empty());
    // A file outside a burst is a drop of its own; a stray complete delivers nothing.
    EXPECT_EQ(drop.AddFile("/c/three"), (std::vector<std::string>{"/c/three"}));
    EXPECT_TRUE(drop.Complete().empty());
    // A begin without complete is replaced by the next begin.
    drop.Begin();
    drop.AddFile("/lost");
    drop.Begin();
    drop.AddFile("/kept");
    // The path from the abandoned burst is dropped, not merged into the new one.
    EXPECT_EQ(drop.Complete(), (std::vector<std::string>{"/kept"}));
}

TEST(SdlWheelTest, NotchesBecomeSignedDeltasThatFitSixteenBits) {
    // One notch is worth 120, so -2 gives -240. The flipped direction reverses the sign.
    EXPECT_EQ(SdlWheel_Delta(1, SDL_MOUSEWHEEL_NORMAL), 120);
    EXPECT_EQ(SdlWheel_Delta(-2, SDL_MOUSEWHEEL_NORMAL), -240);
    EXPECT_EQ(SdlWheel_Delta(1, SDL_MOUSEWHEEL_FLIPPED), -120);
    EXPECT_EQ(SdlWheel_Delta(0, SDL_MOUSEWHEEL_NORMAL), 0);
    // 100000 notches would be 12,000,000, far beyond a signed 16-bit value, so the result has to
    // stay within 32767 either way.
    EXPECT_LE(SdlWheel_Delta(100000, SDL_MOUSEWHEEL_NORMAL), 32767);
    EXPECT_GE(SdlWheel_Delta(-100000, SDL_MOUSEWHEEL_NORMAL), -32767);
}

TEST(SdlTextTest, InvalidUtf8BytesBecomeQuestionMarks) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"},
        // Shift-JIS bytes, a cut sequence at the end, an overlong form, a surrogate, a value past the last.
        {"\x83\x74\x83\x48", "?t?H"},
        {"ab\xE2\x82", "ab??"},
        {"\xC0\xAF", "??"},
        {"\xED\xA0\x80", "???"},
        {"\xF4\x90\x80\x80", "????"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each bad byte gives its own question mark and scanning goes on with the next byte. In
        // "\x83\x74\x83\x48" the bytes 0x74 and 0x48 are plain ASCII and survive as "t" and "H",
        // while a cut three-byte sequence with two bytes left gives two marks. Valid sequences of
        // two, three and four bytes pass unchanged.
        EXPECT_EQ(SdlText_ValidUtf8(c.in), c.out);
    }
    // Null is accepted and gives an empty string.
    EXPECT_EQ(SdlText_ValidUtf8(nullptr), "");
}

} // namespace
