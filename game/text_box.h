// The boxes the event scripts speak through: the message window (TextBox), the speaker's portrait
// (FaceBox) and the item picture (ItemBox). One layout code places all three: the sum of a horizontal
// value (1 right, 2 centre, 4 left: the side of the face), a vertical one (8 top, 16 middle, 32 bottom)
// and a frame value (64 frameless, 128 framed); 255 hides them.
#pragma once

#include "engine/sprite_queue.h"
#include "game/list_menu.h"

#include <cstdint>
#include <memory>

constexpr uint8_t TEXT_BOX_HIDDEN = 255;
constexpr uint8_t TEXT_BOX_DEFAULT_CODE = 164; // framed, bottom, left

constexpr int FACE_NAME_COUNT = 9;
constexpr int ITEM_ICON_NAME_COUNT = 12;
extern const char* const g_faceNames[FACE_NAME_COUNT];
extern const char* const g_itemIconNames[ITEM_ICON_NAME_COUNT];

class TextBox {
public:
    // The game's box is 24 columns by 3 rows: 36 glyphs a row, 215 x 52 pixels.
    TextBox(int columns, int rows);
    ~TextBox();
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    // Rows emptied, effects off, nothing pending; the open bit and the wait cursor stay.
    void Reset();
    // Takes one character of the bytesLeft bytes at p (decoded in the box's encoding; a character cut
    // short by the end decodes as 127 of 1 byte). Returns the bytes taken, 0 while a glyph is pending
    // (unless immediate) or at the end of the text.
    int PutChar(const char* p, int bytesLeft, bool immediate);
    // Once per frame while an event runs: commits the pending glyph, or scrolls a full box up.
    void Update();
    void NewLine();
    // False when the box is closed or the code has no valid place.
    bool Draw(uint8_t code);
    void SetOpen(bool open);
    bool IsOpen() const { return (m_boxFlags & 1) != 0; }
    void SetWaitCursor(bool on) { m_waitCursor = on ? 1 : 0; }
    void SetEncoding(int encoding) { m_encoding = encoding; }
    int GetEncoding() const { return m_encoding; }
    void SetShake(bool on);
    void SetWave(bool on);
    bool IsEmpty() const { return m_empty != 0; }

    // The layout code of the tBox words, or -1 when a word is none of the six.
    static int PositionCode(const char* horizontal, const char* vertical, bool framed);
    // The code's horizontal (group 1), vertical (group 2) or frame (group 3) value.
    static int DecodePosition(int group, uint8_t code);

    // The text origin of the last Draw; the event reader puts its choice menu 20 pixels below it.
    int GetTextX() const { return m_textX; }
    int GetTextY() const { return m_textY; }
    int GetRowGlyphs() const { return m_rowGlyphs; }
    int GetRows() const { return m_rows; }
    int GetCurrentRow() const { return m_currentRow; }
    uint16_t GetPending() const { return m_pending; }
    bool IsFull() const { return m_full != 0; }
    float GetScroll() const { return m_scroll; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const GlyphLine* GetLine(int r) const {
        return r >= 0 && r < m_lineCount ? &m_lines[(size_t)r] : nullptr;
    }

private:
    void CommitGlyph();

    uint32_t m_boxFlags = 0;
    int16_t m_rowGlyphs = 0;
    float m_scroll = 0;
    int32_t m_rows = 0;
    int32_t m_lineCount = 0;
    std::unique_ptr<GlyphLine[]> m_lines;
    int32_t m_currentRow = 0;
    uint16_t m_pending = 0; // 0: none
    uint16_t m_frameCounter = 0;
    uint8_t m_waitCursor = 0;
    int32_t m_full = 0;
    uint8_t m_empty = 1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_shakeOn = 0, m_waveOn = 0;
    float m_shakeAmount = 0, m_waveAmount = 0;
    uint8_t m_textX = 0, m_textY = 0;
    int32_t m_encoding = 0;
};

// What the face box and the item box share: a table of names (not owned) whose index is the picture's
// number, the selection (-1 none), and the last drawn frame and centre.
class PictureBox {
public:
    int GetSelected() const { return m_selected; }
    const FRect& GetFrameRect() const { return m_frameRect; }
    float GetCentreX() const { return m_centreX; }
    float GetCentreY() const { return m_centreY; }

protected:
    PictureBox(int count, const char* const* names, const FRect& frame);
    // The index of the name in the table, or -1.
    int Find(const char* name) const;
    enum WindowPlace { WINDOW_NONE, WINDOW_HIDDEN, WINDOW_SHOWN };
    // Places the 60 x 60 window of the selected picture for the code and queues its frame; the shifted
    // top-left corner goes to x and y. NONE: nothing selected, or a code without a place.
    WindowPlace PlaceWindow(uint8_t code, int box, float* x, float* y);

    const char* const* m_names;
    int32_t m_nameCount;
    FRect m_frameRect;
    int32_t m_selected = -1;
    float m_centreX = 0, m_centreY = 0;
};

// A 60 x 60 window with a 48 x 48 portrait: face n is cell n of the font sheet's face area.
class FaceBox : public PictureBox {
public:
    FaceBox(int count, const char* const* names, const FRect& frame) : PictureBox(count, names, frame) {}

    // Null selects none; a name of the table selects it; any other is reported ("inv-face:%s").
    bool SelectByName(const char* name);
    // 0 selects none; any other number is taken as it is.
    bool SelectByNumber(int n);
    bool Draw(uint8_t code);
};

// A 60 x 60 window with a 40 x 40 item picture that can rise into place from 16 pixels below.
class ItemBox : public PictureBox {
public:
    ItemBox(int count, const char* const* names, const FRect& frame) : PictureBox(count, names, frame) {}

    // Null or empty selects none; a name of the table selects it; any other is reported ("inv-item:%s").
    bool SelectByName(const char* name, bool dropIn);
    // Any number but 0 is taken as it is; 0 selects none and is reported ("inv-item:%d").
    bool SelectByNumber(int n, bool dropIn);
    // Once per frame: the rising picture moves up one pixel.
    void Update();
    bool Draw(uint8_t code);
    float GetDropIn() const { return m_dropIn; }

private:
    float m_dropIn = 0;
};
