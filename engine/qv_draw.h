// The drawing front end: ten numbered sprite queues (texture slots), three rectangle lists, window boxes,
// icons and the text drawn from the font picture. Game code draws in view coordinates.
#pragma once

#include "engine/sprite_queue.h"

#include <cstdint>
#include <memory>

constexpr int QVDRAW_TEXTURE_SLOTS = 10;
constexpr int QVDRAW_RECT_LISTS = 3;
// The font picture's grid: 8 x 12 cells, 32 to a row.
constexpr int QVDRAW_FONT_CELL_W = 8;
constexpr int QVDRAW_FONT_CELL_H = 12;
constexpr int QVDRAW_FONT_COLUMNS = 32;

// Glyph index of every code point of the Basic Multilingual Plane, from "font.txt"; 0 when unlisted.
extern int16_t g_unicodeGlyph[65536];
// Sections of "font.txt" met so far (the first three "-" lines).
extern int32_t g_glyphSection;

// Clear colour of the scenes (0 to 1) and colour of window boxes.
extern float g_bgColor[3];
extern uint8_t g_frameColor[3];

class QvDraw {
public:
    QvDraw(int32_t textureCount, int32_t rectListCount);
    ~QvDraw();
    QvDraw(const QvDraw&) = delete;
    QvDraw& operator=(const QvDraw&) = delete;

    // --- Texture slots ---
    void CreateTexture(int32_t slot, int32_t capacity, float areaWidth, float areaHeight);
    bool LoadTexture(int32_t slot, int32_t surface, const char* folder, const char* name, bool report);
    bool SetGrid(int32_t slot, float cellWidth, float cellHeight);
    void SetFont(int32_t fontSlot, int32_t fullAdvance, int32_t halfAdvance);
    const char* GetSlotName(int32_t slot) const;
    const char* GetLoadedName(int32_t slot) const;
    void ReloadChangedSlots();
    bool SetOffset(int32_t slot, float x, float y);
    void ResetOffsets();
    bool PutSprite(int32_t slot, float x, float y, const FRect& src);
    bool PutCell(int32_t slot, float x, float y, int32_t column, int32_t row);
    bool PutCellPart(int32_t slot, float x, float y, int32_t column, int32_t row, float dx, float dy);
    int32_t GetQueuedCount(int32_t slot) const;
    bool FlushTexture(int32_t slot);
    // The queue itself (null when not made), for layers that draw on their own.
    Tex* GetTexture(int32_t slot) const;

    // --- Rectangle lists ---
    bool CreateRectList(int32_t list, int32_t capacity, uint8_t red, uint8_t green, uint8_t blue,
                        uint8_t amount);
    bool PushRectColor(int32_t list, const FRect& r, uint8_t red, uint8_t green, uint8_t blue,
                       uint8_t amount);
    bool PushRect(int32_t list, float x, float y, float width, float height, uint8_t red, uint8_t green,
                  uint8_t blue, uint8_t amount);
    bool PushRectDefault(int32_t list, const FRect& r);
    bool SetRectOffset(int32_t list, float x, float y);
    bool SetRectColor(int32_t list, int32_t component, uint8_t value);
    int32_t GetRectCount(int32_t list) const;
    bool FlushRectList(int32_t list);
    RectList* GetRectList(int32_t list) const;

    // --- Frame-wide ---
    void ClearQueues();
    void ClearScreen(float red, float green, float blue);
    void SetBackColor(float red, float green, float blue);
    void SetFrameColor(uint8_t red, uint8_t green, uint8_t blue);
    void PutFrame(const FRect& r);
    void PutIcon48(int32_t index, float x, float y);
    void PutIcon40(int32_t index, float x, float y);
    void PutOptionIcon(int32_t index, float x, float y);
    int32_t GetFontQueuedCount() const;
    bool IsTextureIndex(int32_t index) const;

    // --- Text ---
    // Reads "font.txt" into g_unicodeGlyph. The argument is not used.
    void LoadUnicodeMap(int32_t unused = 0);
    static int32_t IsUtf8(const char* text, int32_t length);
    static int32_t DecodeSjis(const char* p, uint16_t* code);
    static int32_t DecodeUtf8(const char* p, uint16_t* code);
    // The font picture's cell of a code (encoding 1 UTF-8, else Shift-JIS), -1 for none; `full` tells
    // whether it takes the full advance.
    static int32_t FontCell(uint16_t code, int32_t encoding, bool* full);
    int32_t GetFontSlot() const { return m_fontSlot; }
    int32_t GetAdvance(bool full) const { return full ? m_fullAdvance : m_halfAdvance; }
    int32_t PutCharSjis(float x, float y, uint16_t code);
    int32_t PutCharUnicode(float x, float y, uint16_t code);
    int32_t GetTextWidth(const char* text) const;
    bool PrintText(float x, float y, int32_t encoding, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    bool PutNumber(float x, float y, int32_t value, bool plus);

private:
    bool HasSlot(int32_t slot) const { return slot >= 0 && slot < m_textureCount && m_textures[slot]; }
    bool HasList(int32_t list) const { return list >= 0 && list < m_rectListCount && m_rectLists[list]; }
    int32_t PutFontCell(float x, float y, int32_t cell, bool full);
    int32_t AdvanceOf(uint16_t code) const;

    int32_t m_textureCount = 0;
    std::unique_ptr<std::unique_ptr<Tex>[]> m_textures;
    int32_t m_rectListCount = 0;
    std::unique_ptr<std::unique_ptr<RectList>[]> m_rectLists;
    int32_t m_fullAdvance = 0;
    int32_t m_halfAdvance = 0;
    int32_t m_fontSlot = 0;
    const char* m_slotNames[QVDRAW_TEXTURE_SLOTS] = {};
};

extern QvDraw* g_draw;
