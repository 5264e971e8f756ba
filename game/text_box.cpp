/*
 * Turns script text into rows of glyphs, one character at a time, and places the message window
 * and the two picture windows on the screen. PutChar decodes a character and leaves it in
 * m_pending, from where Update moves it into the current row; once m_full is set, Update scrolls
 * the rows up instead of committing. The draw methods of the three boxes find their corner through
 * Place, which reads one table with the same layout code. A picture has to be selected before it
 * is drawn, since PlaceWindow reports no window for a selection of -1.
 */
#include "game/text_box.h"

#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"

#include <cstring>
#include <new>

const char* const g_faceNames[FACE_NAME_COUNT] = {
    "", "NinG0", "NinG1", "Pinky", "Blacky", "Shop", "Tan1", "Tan2", "Houbou",
};

const char* const g_itemIconNames[ITEM_ICON_NAME_COUNT] = {
    "Coins", "Bbl1", "Stn1", "Lsr2", "BblW", "Lsr1", "Warm1", "Pendant", "Magnet", "Warm", "Bbl2", "Msl1",
};

namespace {

constexpr int32_t FONT_SLOT = 5;
constexpr int MAX_CHAR_BYTES = 4;
constexpr FRect WAIT_CURSOR[2] = {{224, 96, 232, 108}, {232, 96, 240, 108}};

enum BoxKind { BOX_TEXT = 0, BOX_FACE = 1, BOX_ITEM = 2 };

struct BoxPlace {
    int16_t x, y;
};

// Top-left corners by horizontal value (right, centre, left), vertical value (top, middle, bottom) and
// box, before the widescreen shift.
constexpr BoxPlace PLACES[3][3][3] = {
    {{{13, 44}, {248, 44}, {130, 126}}, {{13, 90}, {248, 90}, {130, 26}}, {{13, 172}, {248, 172}, {130, 90}}},
    {{{44, 44}, {72, 108}, {188, 108}},
     {{44, 90}, {72, 154}, {188, 154}},
     {{44, 172}, {72, 108}, {188, 108}}},
    {{{76, 44}, {12, 44}, {130, 126}}, {{76, 90}, {12, 90}, {130, 26}}, {{76, 172}, {12, 172}, {130, 90}}},
};

// Takes a single bit of the layout code; a mix such as 3, or 0, gives -1, which Place turns into
// PLACE_NONE before the table is indexed.
int HorizontalIndex(int value) {
    return value == 1 ? 0 : (value == 2 ? 1 : (value == 4 ? 2 : -1));
}

int VerticalIndex(int value) {
    return value == 8 ? 0 : (value == 16 ? 1 : (value == 32 ? 2 : -1));
}

enum PlaceResult { PLACE_NONE, PLACE_HIDDEN, PLACE_SHOWN };

// Where a box of the kind goes for the code (x before the widescreen shift). A code without a valid
// horizontal or vertical value has no place.
PlaceResult Place(uint8_t code, BoxKind kind, float* x, float* y, bool* framed) {
    // This test has to come first: 255 would decode to 7 and 56, which are no valid values, and
    // the box would count as misplaced instead of hidden.
    if (code == TEXT_BOX_HIDDEN) {
        return PLACE_HIDDEN;
    }
    const int h = HorizontalIndex(TextBox::DecodePosition(1, code));
    const int v = VerticalIndex(TextBox::DecodePosition(2, code));
    if (h < 0 || v < 0) {
        return PLACE_NONE;
    }
    *x = PLACES[h][v][kind].x;
    *y = PLACES[h][v][kind].y;
    *framed = TextBox::DecodePosition(3, code) != 64;
    return PLACE_SHOWN;
}

float WidescreenShift() {
    return (float)((g_screenWidths[1] - 320) / 2);
}

} // namespace

// --- TextBox ----------------------------------------------------------------------------------------------

TextBox::TextBox(int columns, int rows) {
    m_rowGlyphs = (int16_t)(columns * 9 / 6);
    m_width = columns * 9 - 1;
    m_height = rows * 20 - 8;
    if (rows > 0) {
        // If the allocation fails, m_rows and m_lineCount stay 0, so the loops over the rows do
        // nothing and GetLine returns null.
        m_lines.reset(new (std::nothrow) GlyphLine[(size_t)rows]);
    }
    if (m_lines) {
        m_rows = m_lineCount = rows;
        for (int i = 0; i < rows; ++i) {
            m_lines[(size_t)i].Alloc(m_rowGlyphs, i);
        }
    }
    Reset();
}

TextBox::~TextBox() = default;

void TextBox::Reset() {
    m_full = 0;
    m_scroll = 0;
    m_currentRow = 0;
    m_pending = 0;
    m_shakeOn = m_waveOn = 0;
    m_shakeAmount = m_waveAmount = 0;
    m_empty = 1;
    for (int i = 0; i < m_lineCount; ++i) {
        m_lines[(size_t)i].Clear();
    }
}

void TextBox::SetOpen(bool open) {
    m_boxFlags = open ? (m_boxFlags | 1u) : (m_boxFlags & ~1u);
}

// The flag goes with each glyph pushed from now on, while the amount is handed to every row in
// Draw. Switching the flag off therefore leaves the amount alone, and rows already holding shaken
// glyphs still get it until Reset.
void TextBox::SetShake(bool on) {
    m_shakeOn = on ? 1 : 0;
    if (on) {
        m_shakeAmount = 1.15f;
    }
}

void TextBox::SetWave(bool on) {
    m_waveOn = on ? 1 : 0;
    if (on) {
        m_waveAmount = 1.75f;
    }
}

int TextBox::PutChar(const char* p, int bytesLeft, bool immediate) {
    if (!p || bytesLeft <= 0 || *p == 0) {
        return 0;
    }
    // The 0 tells the caller to offer the same character again later, which limits normal text to
    // one glyph per Update.
    if (!immediate && m_pending != 0) {
        return 0;
    }
    if (immediate) {
        CommitGlyph();
    }
    SetOpen(true);
    // Decode from a copy of the bytes that are left, so that neither decoder looks past them: a
    // character cut by the end meets the copy's terminator and does not decode.
    char bytes[MAX_CHAR_BYTES + 1] = {};
    std::memcpy(bytes, p, (size_t)(bytesLeft < MAX_CHAR_BYTES ? bytesLeft : MAX_CHAR_BYTES));
    uint16_t code = 0;
    int32_t n = m_encoding == 1 ? QvDraw::DecodeUtf8(bytes, &code) : QvDraw::DecodeSjis(bytes, &code);
    // A failed decode still takes one byte, so a caller stepping by the result gets past bad input
    // instead of stalling on it.
    if (n <= 0 || n > bytesLeft) {
        code = 127;
        n = 1;
    }
    m_pending = code;
    if (immediate) {
        CommitGlyph();
    }
    return n;
}

void TextBox::CommitGlyph() {
    if (m_pending == 0) {
        return;
    }
    m_empty = 0;
    // m_currentRow can be -1 when there are no rows, because Update sets it to m_rows - 1; the
    // range test then also skips NewLine.
    if (m_currentRow >= 0 && m_currentRow < m_lineCount &&
        !m_lines[(size_t)m_currentRow].PushGlyph(m_pending, m_shakeOn, m_waveOn)) {
        // The row is full: the glyph is lost and the box moves on.
        NewLine();
    }
    m_pending = 0;
}

// On the last row the row number stays and m_full is set, and Update makes room. With 3 rows the
// calls go from row 0 to 1 to 2, then to full.
void TextBox::NewLine() {
    if (m_currentRow < m_rows - 1) {
        ++m_currentRow;
    } else {
        m_full = 1;
    }
}

void TextBox::Update() {
    ++m_frameCounter;
    if (m_full == 0) {
        CommitGlyph();
        return;
    }
    // At 4 pixels a frame the fifth call reaches -20, one row height. The rows then move up by one
    // and the offset returns to 0 in the same call, so the text does not jump. A pending glyph
    // waits until the call after that.
    m_scroll -= 4.0f;
    if (m_scroll <= -20.0f) {
        for (int i = 0; i + 1 < m_lineCount; ++i) {
            m_lines[(size_t)i].CopyFrom(m_lines[(size_t)i + 1]);
        }
        if (m_lineCount > 0) {
            m_lines[(size_t)m_lineCount - 1].Clear();
        }
        m_currentRow = m_rows - 1;
        m_scroll = 0;
        m_full = 0;
    }
}

bool TextBox::Draw(uint8_t code) {
    if (!IsOpen()) {
        return false;
    }
    float x = 0, y = 0;
    bool framed = false;
    const PlaceResult result = Place(code, BOX_TEXT, &x, &y, &framed);
    if (result != PLACE_SHOWN) {
        // A hidden box counts as drawn; a code without a place does not.
        return result == PLACE_HIDDEN;
    }
    x += WidescreenShift();
    if (framed && g_draw) {
        g_draw->PutFrame(FRect{x, y, x + (float)m_width + 16, y + 60});
    }
    m_textX = (uint8_t)(x + 8);
    m_textY = (uint8_t)(y + 4);
    float cursorX = m_textX;
    for (int i = 0; i < m_lineCount; ++i) {
        const float end =
            m_lines[(size_t)i].Draw(m_textX, m_textY, m_scroll, m_shakeAmount, m_waveAmount, m_encoding);
        if (i == m_currentRow) {
            cursorX = end + 4;
        }
    }
    if (m_waitCursor && m_full == 0 && g_draw) {
        const float cursorY = (float)m_textY + (float)m_currentRow * 20 + 6;
        // The two pictures alternate every 8 updates; the 16-bit counter wraps at 65536, a
        // multiple of 16, so the rhythm holds.
        g_draw->PutSprite(FONT_SLOT, cursorX, cursorY, WAIT_CURSOR[(m_frameCounter / 8) & 1]);
    }
    return true;
}

// Left, Bottom and framed give 4 + 32 + 128 = 164. The result is an int so that -1 stays apart
// from the codes of one byte.
int TextBox::PositionCode(const char* horizontal, const char* vertical, bool framed) {
    static const char* const H_WORDS[3] = {"Right", "Center", "Left"};
    static const char* const V_WORDS[3] = {"Top", "Middle", "Bottom"};
    if (!horizontal || !vertical) {
        return -1;
    }
    int code = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(horizontal, H_WORDS[i]) == 0) {
            code = 1 << i;
        }
    }
    int v = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(vertical, V_WORDS[i]) == 0) {
            v = 8 << i;
        }
    }
    if (code < 0 || v < 0) {
        return -1;
    }
    return code + v + (framed ? 128 : 64);
}

int TextBox::DecodePosition(int group, uint8_t code) {
    switch (group) {
    case 1:
        return code & 0x07;
    case 2:
        return code & 0x38;
    case 3:
        return code & 0xC0;
    default:
        return 0;
    }
}

// --- FaceBox and ItemBox ---------------------------------------------------------------------------------

PictureBox::PictureBox(int count, const char* const* names, const FRect& frame)
    : m_names(names), m_nameCount(names ? count : 0), m_frameRect(frame) {}

int PictureBox::Find(const char* name) const {
    for (int i = 0; i < m_nameCount; ++i) {
        if (m_names[i] && std::strcmp(m_names[i], name) == 0) {
            return i;
        }
    }
    return -1;
}

PictureBox::WindowPlace PictureBox::PlaceWindow(uint8_t code, int box, float* x, float* y) {
    if (m_selected == -1) {
        return WINDOW_NONE;
    }
    bool framed = false;
    const PlaceResult result = Place(code, (BoxKind)box, x, y, &framed);
    if (result != PLACE_SHOWN) {
        return result == PLACE_HIDDEN ? WINDOW_HIDDEN : WINDOW_NONE;
    }
    // The centre is kept in the 320-pixel layout, before the shift, while x and the frame
    // rectangle include it.
    m_centreX = *x + 30;
    m_centreY = *y + 30;
    *x += WidescreenShift();
    if (framed && g_draw) {
        m_frameRect = FRect{*x, *y, *x + 60, *y + 60};
        g_draw->PutFrame(m_frameRect);
    }
    return WINDOW_SHOWN;
}

bool FaceBox::SelectByName(const char* name) {
    if (!name) {
        m_selected = -1;
        return true;
    }
    const int i = Find(name);
    if (i < 0) {
        // An unknown name leaves the previous selection as it was.
        ErrorInfo_Set("inv-face:%s", name);
        return false;
    }
    m_selected = i;
    return true;
}

bool FaceBox::SelectByNumber(int n) {
    // Number 0 means none here, so the picture at index 0 can be selected by name alone.
    m_selected = n == 0 ? -1 : n;
    return true;
}

bool FaceBox::Draw(uint8_t code) {
    float x = 0, y = 0;
    const WindowPlace place = PlaceWindow(code, BOX_FACE, &x, &y);
    if (place == WINDOW_SHOWN && g_draw) {
        g_draw->PutIcon48(m_selected, x + 30, y + 30);
    }
    return place != WINDOW_NONE;
}

bool ItemBox::SelectByName(const char* name, bool dropIn) {
    if (!name || !name[0]) {
        m_selected = -1;
        return true;
    }
    const int i = Find(name);
    if (i < 0) {
        ErrorInfo_Set("inv-item:%s", name);
        return false;
    }
    m_selected = i;
    m_dropIn = dropIn ? 16.0f : 0.0f;
    return true;
}

bool ItemBox::SelectByNumber(int n, bool dropIn) {
    if (n == 0) {
        m_selected = -1;
        ErrorInfo_Set("inv-item:%d", n);
        return false;
    }
    m_selected = n;
    m_dropIn = dropIn ? 16.0f : 0.0f;
    return true;
}

void ItemBox::Update() {
    // The offset starts at 0 or 16 and falls in whole steps, which a float holds exactly, so it
    // meets 0 and stops there.
    if (m_dropIn != 0) {
        m_dropIn -= 1.0f;
    }
}

bool ItemBox::Draw(uint8_t code) {
    float x = 0, y = 0;
    const WindowPlace place = PlaceWindow(code, BOX_ITEM, &x, &y);
    if (place == WINDOW_SHOWN && g_draw) {
        g_draw->PutIcon40(m_selected, x + 30, y + 30 + m_dropIn);
    }
    return place != WINDOW_NONE;
}
