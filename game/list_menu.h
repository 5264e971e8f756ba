// List menus: a list of keyed texts (Qvsl), a window of visible rows drawn as glyph lines (GlyphLine), a
// cursor moved by the touch pad with auto-repeat, a slide when the window scrolls, and an optional frame.
// A menu is read from "<name>.menu" of the language folder or built by code.
#pragma once

#include <cstdint>
#include <memory>

class TouchPad;

// One entry: key 0 marks a free entry.
struct QvslEntry {
    int32_t key = 0;
    const char* text = nullptr; // borrowed, when the list keeps no own buffers
    char* buffer = nullptr;     // the entry's own text buffer, or null
};

// A fixed-capacity list of keys and texts. With a text size above 0 every entry owns a buffer of that
// many bytes; with 0 the list keeps the pointers it is given.
class Qvsl {
public:
    Qvsl(int count, int textSize);
    ~Qvsl();
    Qvsl(const Qvsl&) = delete;
    Qvsl& operator=(const Qvsl&) = delete;

    // Copies the text (cut to textSize - 1 bytes, never inside a character) or keeps the pointer.
    bool SetAt(int i, const char* text, int key);
    // SetAt on the first free entry; false when none is free.
    bool Add(const char* text, int key);
    void SetAll(const char* text, int key);
    // Entries behind i move up one place; the last gets key 0 and the fill text.
    bool RemoveAt(int i, const char* fill);
    const char* TextAt(int i) const;
    char* OwnedTextAt(int i);
    int KeyAt(int i) const;
    int Count() const;
    int CountUsed() const;
    // Some entry has the key (0 asks for a free entry).
    bool HasKey(int key) const;
    bool IsFull() const;
    bool IsValid() const { return m_entries != nullptr; }

private:
    bool Has(int i) const { return m_entries && i >= 0 && i < m_count; }
    void Store(QvslEntry& entry, const char* text);

    int16_t m_count = 0;
    int16_t m_textSize = 0;
    std::unique_ptr<QvslEntry[]> m_entries;
    std::unique_ptr<char[]> m_buffers;
};

// One row of decoded glyphs, each able to shake and wave.
class GlyphLine {
public:
    GlyphLine() = default;
    GlyphLine(const GlyphLine&) = delete;
    GlyphLine& operator=(const GlyphLine&) = delete;

    bool Alloc(int capacity, int row);
    void Clear();
    // Arrays and length; false when the capacities differ or it is the same line.
    bool CopyFrom(const GlyphLine& other);
    bool PushGlyph(uint16_t code, uint8_t shake, uint8_t wave);
    // Decodes the text (1 UTF-8, else Shift-JIS) into the codes; the flags stay as they were.
    void SetText(const char* text, int encoding);
    // Queues the glyphs at x, on the row's baseline y + scroll + row * 20; returns x after the last.
    float Draw(float x, float y, float scroll, float shakeAmount, float waveAmount, int encoding);
    int GetEncoding() const { return m_encoding; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    int GetRow() const { return m_row; }
    uint16_t CodeAt(int i) const { return i >= 0 && i < m_length ? m_codes[(size_t)i] : 0; }
    bool ShakeAt(int i) const { return i >= 0 && i < m_length && m_shake[(size_t)i] != 0; }
    bool WaveAt(int i) const { return i >= 0 && i < m_length && m_wave[(size_t)i] != 0; }

private:
    uint16_t m_row = 0;
    uint16_t m_capacity = 0;
    std::unique_ptr<uint16_t[]> m_codes;
    std::unique_ptr<uint8_t[]> m_shake;
    std::unique_ptr<uint8_t[]> m_wave;
    int32_t m_length = 0;
    int32_t m_encoding = 0;
};

// The wave phase shared by every glyph line; it grows 0.05 with each line drawn.
extern float g_glyphWavePhase;

enum : int32_t {
    LIST_MENU_LIST = 0,   // cursor at the left
    LIST_MENU_GRID = 1,   // cursor on a column
    LIST_MENU_STATIC = 2, // no cursor movement
};

class ListMenu {
public:
    ListMenu() = default;
    ~ListMenu();
    ListMenu(const ListMenu&) = delete;
    ListMenu& operator=(const ListMenu&) = delete;

    // "<name>.menu" of the language folder; item i gets key i. True when the menu is valid.
    bool LoadFile(const char* name, bool framed);
    bool Create(int mode, bool borrowed, int columns, int rows, int itemCount, bool framed);
    bool CreateFixed(int mode, bool borrowed, int columns, int rows, bool framed);

    // One frame of input; true when the cursor moved.
    bool Update(const TouchPad* pad);
    void Draw(float x, float y);

    int SetCursor(int i);
    int SelectItem(int i);
    int GetCursor() const { return m_cursor; }
    int SelectedKey() const;

    bool SetItem(int i, const char* text, int key);
    void SetAllItems(const char* text, int key);
    bool RemoveItem(int i, const char* fill);
    const char* TextAt(int i) const;
    char* OwnedTextAt(int i);
    int KeyAt(int i) const;
    int CountUsed() const;
    bool ContainsKey(int key) const;
    bool IsFull() const;
    // itemCount := n; the capacity and false when n exceeds it.
    bool SetCount(int n);
    // Decodes the visible items into the lines again (the cursor operations do it after a change).
    void RefreshLines();

    bool IsValid() const { return m_valid != 0; }
    void SetActive(bool active) { m_active = active ? 1 : 0; }
    void SetWidth(int width) { m_width = width; }
    void ResetAnim();
    void CopyScroll(const ListMenu& other) { m_scroll = other.m_scroll; }

    // Operations the game itself does not use.
    void Clear();
    // The cursor on the first item and column whose character is `code` (one byte, or a byte pair read
    // with the second byte high); shows the cursor. False when no item has it.
    bool FindGlyph(int code);
    void SetCursorColumn(int column) { m_cursorColumn = (int16_t)column; }
    void CursorColumnToEnd() { m_cursorColumn = (int16_t)(m_itemBytes - 1); }
    void SetCursorShown(bool shown) { m_cursorShown = shown ? 1 : 0; }
    int GetCursorColumn() const { return m_cursorColumn; }
    int GetPreviousCursor() const { return m_previousCursor; }
    void SetHeight(int height) { m_height = height; }
    int Capacity() const;

    // State, for the owners' drawing and for tests.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    float GetScroll() const { return m_scroll; }
    int GetTop() const { return m_top; }
    int GetRows() const { return m_rows; }
    int GetItemBytes() const { return m_itemBytes; }
    int GetItemCount() const { return m_itemCount; }
    int GetMode() const { return m_mode; }
    bool IsActive() const { return m_active != 0; }
    bool IsScrolling() const { return m_scrolling != 0; }
    const GlyphLine* GetLine(int r) const {
        return r >= 0 && r < m_lineCount ? &m_lines[(size_t)r] : nullptr;
    }

private:
    void Reset(int mode, bool framed);
    bool Build(int mode, bool borrowed, int columns, int rows, int itemCount, bool framed);
    bool MakeLines(int rows, int capacity);
    bool MoveCursor(const TouchPad* pad);

    uint8_t m_valid = 0;
    int32_t m_width = 0, m_height = 0;
    float m_scroll = 0;
    int32_t m_top = 0;
    int32_t m_leftPad = 0;
    int16_t m_cursor = 0;
    int16_t m_cursorColumn = 0;
    int16_t m_previousCursor = 0;
    uint16_t m_rows = 0;
    uint16_t m_lineCount = 0;
    std::unique_ptr<GlyphLine[]> m_lines;
    uint16_t m_frameCounter = 0;
    int16_t m_repeat = 0;
    uint8_t m_active = 0;
    uint8_t m_framed = 0;
    uint8_t m_cursorShown = 0;
    uint16_t m_itemBytes = 0;
    std::unique_ptr<Qvsl> m_items;
    int16_t m_itemCount = 0;
    int32_t m_mode = 0;
    int32_t m_scrolling = 0;
    bool m_linesStale = true; // the items changed since the lines were decoded
};
