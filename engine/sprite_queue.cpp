/*
 * Collects drawing requests in arrays of fixed capacity and sends them in the order they were
 * pushed to the surface module's view functions, so later items cover earlier ones. A push
 * subtracts the queue's current offset and stores whole source edges, which means SetOffset and
 * SetCellSize affect later pushes and leave queued items as they are. Drawing does not empty a
 * queue: the same items are drawn again until Clear resets the count. Tex keeps the slot number of
 * one picture for all its items, while each RectList item carries its own colour.
 */
#include "engine/sprite_queue.h"

#include "engine/error_info.h"
#include "engine/surface.h"

#include <cstring>
#include <new>

namespace {

// The items start zeroed because of the trailing parentheses. The capacity test keeps a negative
// number from turning into a huge size_t.
template <typename T>
T* AllocItems(int32_t capacity) {
    if (capacity < 1) {
        return nullptr;
    }
    return new (std::nothrow) T[(size_t)capacity]();
}

} // namespace

Tex::Tex(int32_t capacity) {
    m_items = AllocItems<TexItem>(capacity);
    if (!m_items) {
        ErrorInfo_Set("qvwr tex(mem)");
        return;
    }
    // Set after the allocation has succeeded. Otherwise the capacity stays 0, and each push is
    // refused before it can touch the null array.
    m_capacity = capacity;
}

Tex::~Tex() {
    delete[] m_items;
}

bool Tex::Load(int32_t surface, const char* folder, const char* name, bool report) {
    if (!name) {
        return false;
    }
    if (std::strcmp(name, m_name) == 0) {
        return true;
    }
    // The name field holds 15 characters; a longer name is refused like a missing picture.
    const bool fits = std::strlen(name) < (size_t)TEX_NAME_SIZE;
    // The loader returns the slot number on success and 0 on failure, so a picture for a Tex has
    // to go to a slot above 0.
    m_surface = fits ? Surface_LoadBmp(surface, folder, name) : 0;
    if (m_surface == 0) {
        if (report) {
            ErrorInfo_Set("load tex: %s", name);
        }
        // With the name cleared, another Load of the same name tries the file again instead of
        // matching above and reporting success.
        m_name[0] = 0;
        return false;
    }
    // A load goes back to the whole-number cell size: 16.5 set before it becomes 16.0, while 16.5
    // set after it stays.
    m_cellWidth = (float)m_cellWidthInt;
    m_cellHeight = (float)m_cellHeightInt;
    std::memcpy(m_name, name, std::strlen(name) + 1);
    return true;
}

const char* Tex::GetName() const {
    return m_surface == 0 ? nullptr : m_name;
}

void Tex::SetCellSize(float width, float height) {
    m_cellWidth = width;
    m_cellHeight = height;
    m_cellWidthInt = (int32_t)width;
    m_cellHeightInt = (int32_t)height;
}

void Tex::SetSize(float width, float height) {
    m_areaWidth = width;
    m_areaHeight = height;
}

void Tex::SetOffset(float x, float y) {
    m_offsetX = x;
    m_offsetY = y;
}

bool Tex::Queue(const TexItem& item) {
    if (m_count >= m_capacity) {
        return false;
    }
    m_items[m_count++] = item;
    return true;
}

// Here x and y are the centre of the picture. The half size is cut to a whole pixel first: a
// source 33 wide at x 100 with no offset starts at 100 - 16 = 84.
bool Tex::PushRect(float x, float y, const FRect& src) {
    const float w = src.right - src.left;
    const float h = src.bottom - src.top;
    const TexItem item{x - m_offsetX - (float)(int32_t)(w / 2),
                       y - m_offsetY - (float)(int32_t)(h / 2),
                       (int32_t)src.left,
                       (int32_t)src.top,
                       (int32_t)src.right,
                       (int32_t)src.bottom};
    if (!Queue(item)) {
        ErrorInfo_Set("over tex rc:%s", m_name);
        return false;
    }
    return true;
}

// Unlike PushRect, x and y are the top-left corner. With cells of 16 x 24, column 3 and row 2 give
// the source 48, 48, 64, 72.
bool Tex::PushCell(float x, float y, int32_t column, int32_t row) {
    const int32_t left = (int32_t)((float)column * m_cellWidth);
    const int32_t top = (int32_t)((float)row * m_cellHeight);
    const TexItem item{x - m_offsetX,
                       y - m_offsetY,
                       left,
                       top,
                       (int32_t)((float)left + m_cellWidth),
                       (int32_t)((float)top + m_cellHeight)};
    if (!Queue(item)) {
        ErrorInfo_Set("over rc tex grid");
        return false;
    }
    return true;
}

// Shifts the source within its cell and cuts it at the cell's right and bottom edges, so the next
// cell does not show. With cells 32 wide, column 1 and dx 10 give left 42 and right 74, cut to 64,
// so 22 pixels remain. The left and top are not clamped, so dx and dy have to lie between 0 and
// the cell size.
bool Tex::PushCellOffset(float x, float y, int32_t column, int32_t row, float dx, float dy) {
    const int32_t left = (int32_t)((float)column * m_cellWidth + dx);
    const int32_t top = (int32_t)((float)row * m_cellHeight + dy);
    int32_t right = (int32_t)((float)left + m_cellWidth);
    int32_t bottom = (int32_t)((float)top + m_cellHeight);
    const float cellRight = (float)(column + 1) * m_cellWidth;
    const float cellBottom = (float)(row + 1) * m_cellHeight;
    if ((float)right > cellRight) {
        right = (int32_t)cellRight;
    }
    if ((float)bottom > cellBottom) {
        bottom = (int32_t)cellBottom;
    }
    if (!Queue(TexItem{x - m_offsetX, y - m_offsetY, left, top, right, bottom})) {
        ErrorInfo_Set("over rc tex grid offset");
        return false;
    }
    return true;
}

void Tex::Draw() const {
    // Without a picture (none loaded, or its load failed) there is nothing to draw: slot 0 is the
    // surface module's scratch surface, never a picture.
    if (m_surface == 0) {
        return;
    }
    for (int32_t i = 0; i < m_count; ++i) {
        const TexItem& it = m_items[i];
        Surface_BlitView(it.x, it.y, PlatRect{it.left, it.top, it.right, it.bottom}, m_surface);
    }
}

void Tex::PushFullPanel() {
    if (m_surface == 0) {
        return;
    }
    Clear();
    SetOffset(160.0f, 0.0f);
    // The centre at 160 less the offset of 160 less half of 304 puts the left edge at -152, and
    // the top lands at 120 - 112 = 8. The offset stays at 160, 0 for later pushes.
    PushRect(160.0f, 120.0f, FRect{0.0f, 0.0f, 304.0f, 224.0f});
}

RectList::RectList(int32_t capacity, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount)
    : m_default{red, green, blue, amount} {
    m_items = AllocItems<RectItem>(capacity);
    if (!m_items) {
        ErrorInfo_Set("qvm rectangle( mem )");
        return;
    }
    m_capacity = capacity;
}

RectList::~RectList() {
    delete[] m_items;
}

bool RectList::Push(float x, float y, float width, float height, uint8_t red, uint8_t green, uint8_t blue,
                    uint8_t amount) {
    if (m_count >= m_capacity) {
        ErrorInfo_Set("over rect rcan");
        return false;
    }
    const float left = x - m_offsetX;
    const float top = y - m_offsetY;
    // Each edge is cut to a whole pixel by itself, so the size can differ from the width passed
    // in: left 10.6 and width 5.6 give 10 to 16, six pixels.
    m_items[m_count++] =
        RectItem{(int32_t)left, (int32_t)top, (int32_t)(left + width), (int32_t)(top + height), red, green,
                 blue,          amount};
    return true;
}

bool RectList::PushRect(const FRect& r) {
    return PushRectColor(r, m_default[0], m_default[1], m_default[2], m_default[3]);
}

bool RectList::PushRectColor(const FRect& r, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount) {
    return Push(r.left, r.top, r.right - r.left, r.bottom - r.top, red, green, blue, amount);
}

// Components 0 to 2 are red, green and blue. The fourth default, the amount, is refused here and
// keeps the value given to the constructor.
bool RectList::SetDefaultColor(int32_t component, uint8_t value) {
    if (component < 0 || component > 2) {
        return false;
    }
    m_default[component] = value;
    return true;
}

void RectList::SetOffset(float x, float y) {
    m_offsetX = x;
    m_offsetY = y;
}

void RectList::Draw() const {
    for (int32_t i = 0; i < m_count; ++i) {
        const RectItem& it = m_items[i];
        const uint32_t pixel = (uint32_t)Surface_ColorToPixel((uint32_t)it.red | (uint32_t)it.green << 8 |
                                                              (uint32_t)it.blue << 16);
        // A full amount is filled in one go because the halves below round down: two strips of 30
        // would leave one row open in a height of 61.
        if (it.amount == 255) {
            Surface_FillRectView(PlatRect{it.left, it.top, it.right, it.bottom}, pixel);
            continue;
        }
        // The amount sets how far the four edge strips reach towards the middle. A rectangle 100 x
        // 60 with amount 128 gets strips 30 * 128 / 255 = 15 high and 50 * 128 / 255 = 25 wide.
        // Multiplying before dividing matters, since 128 / 255 alone is 0 in whole numbers.
        const int32_t kv = (it.bottom - it.top) / 2 * it.amount / 255;
        const int32_t kh = (it.right - it.left) / 2 * it.amount / 255;
        Surface_FillRectView(PlatRect{it.left, it.top, it.right, it.top + kv}, pixel);
        Surface_FillRectView(PlatRect{it.left, it.bottom - kv, it.right, it.bottom}, pixel);
        Surface_FillRectView(PlatRect{it.left, it.top, it.left + kh, it.bottom}, pixel);
        Surface_FillRectView(PlatRect{it.right - kh, it.top, it.right, it.bottom}, pixel);
    }
}
