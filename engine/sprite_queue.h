// Sprite queues over one picture (Tex) and queues of coloured rectangles (RectList), drawn all at once when
// the frame flushes them. Positions are view coordinates in logical pixels.
#pragma once

#include <cstdint>

// A rectangle of a drawing request: left, top, right, bottom (right and bottom exclusive).
struct FRect {
    float left, top, right, bottom;
};

struct TexItem {
    float x, y;                       // top-left corner of the destination
    int32_t left, top, right, bottom; // source, logical pixels of the picture
};

constexpr int TEX_NAME_SIZE = 16;

class Tex {
public:
    explicit Tex(int32_t capacity);
    ~Tex();
    Tex(const Tex&) = delete;
    Tex& operator=(const Tex&) = delete;

    bool Load(int32_t surface, const char* folder, const char* name, bool report);
    const char* GetName() const;
    void SetCellSize(float width, float height);
    void SetSize(float width, float height);
    void SetOffset(float x, float y);
    int32_t GetCount() const { return m_count; }
    void Clear() { m_count = 0; }
    bool PushRect(float x, float y, const FRect& src);
    bool PushCell(float x, float y, int32_t column, int32_t row);
    bool PushCellOffset(float x, float y, int32_t column, int32_t row, float dx, float dy);
    void Draw() const;
    void PushFullPanel();
    int32_t GetSurface() const { return m_surface; }
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    const TexItem* GetItems() const { return m_items; }

private:
    bool Queue(const TexItem& item);

    TexItem* m_items = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    float m_cellWidth = 0, m_cellHeight = 0;
    int32_t m_surface = 0;
    int32_t m_reserved[2] = {0, 0};
    float m_areaWidth = 0, m_areaHeight = 0;
    float m_offsetX = 0, m_offsetY = 0;
    int32_t m_cellWidthInt = 0, m_cellHeightInt = 0;
    char m_name[TEX_NAME_SIZE] = {};
};

struct RectItem {
    int32_t left, top, right, bottom;
    uint8_t red, green, blue, amount;
};

class RectList {
public:
    RectList(int32_t capacity, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount);
    ~RectList();
    RectList(const RectList&) = delete;
    RectList& operator=(const RectList&) = delete;

    bool Push(float x, float y, float width, float height, uint8_t red, uint8_t green, uint8_t blue,
              uint8_t amount);
    bool PushRect(const FRect& r);
    bool PushRectColor(const FRect& r, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount);
    bool SetDefaultColor(int32_t component, uint8_t value);
    void SetOffset(float x, float y);
    int32_t GetCount() const { return m_count; }
    void Clear() { m_count = 0; }
    void Draw() const;
    const RectItem* GetItems() const { return m_items; }

private:
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    uint8_t m_default[4] = {0, 0, 0, 0};
    RectItem* m_items = nullptr;
    float m_offsetX = 0, m_offsetY = 0;
};
