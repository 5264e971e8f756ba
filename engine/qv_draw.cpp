/*
 * Directs drawing calls, by slot or list number, to the sprite queues and rectangle lists that
 * this class owns. The constructor makes only arrays of empty places; CreateTexture and
 * CreateRectList must fill a place before anything can be loaded into it or pushed to it. After
 * that, the Put and Push calls queue work, the Flush calls draw one queue, and ClearQueues empties
 * them all. Calls on a place that is out of range or not yet made do nothing and return false,
 * zero or null. Window boxes and most icons share the picture in the font slot.
 */
#include "engine/qv_draw.h"

#include "engine/error_info.h"
#include "engine/screen.h"

#include <cstring>
#include <new>

QvDraw* g_draw = nullptr;
float g_bgColor[3] = {0.0f, 0.0f, 0.0f};
uint8_t g_frameColor[3] = {0, 0, 0};

namespace {

// The position in this table is the slot number: slot 2 wants "fuFixChar" and slot 7
// "fuFixOption".
const char* const DEFAULT_SLOT_NAMES[QVDRAW_TEXTURE_SLOTS] = {
    "", "title", "fuFixChar", "fuFixPtcle", "", "font", "button", "fuFixOption", "keycode", "",
};

// Slots whose default picture the title and retry scenes put back.
const int32_t RELOADED_SLOTS[] = {2, 3, 5, 6, 7, 8};

} // namespace

QvDraw::QvDraw(int32_t textureCount, int32_t rectListCount) {
    for (int i = 0; i < QVDRAW_TEXTURE_SLOTS; ++i) {
        m_slotNames[i] = DEFAULT_SLOT_NAMES[i];
    }
    // A count of zero or less leaves the array null, so it is reported in the same way as a failed
    // allocation.
    if (textureCount > 0) {
        m_textures.reset(new (std::nothrow) std::unique_ptr<Tex>[(size_t)textureCount]);
    }
    if (!m_textures) {
        ErrorInfo_Set("qv draw tex.");
        return;
    }
    // The count is stored only once its array exists. After an early return it is still 0, so the
    // range checks refuse every number and the null array is not touched.
    m_textureCount = textureCount;
    if (rectListCount > 0) {
        m_rectLists.reset(new (std::nothrow) std::unique_ptr<RectList>[(size_t)rectListCount]);
    }
    if (!m_rectLists) {
        ErrorInfo_Set("qv draw rcan.");
        return;
    }
    m_rectListCount = rectListCount;
}

QvDraw::~QvDraw() = default;

void QvDraw::CreateTexture(int32_t slot, int32_t capacity, float areaWidth, float areaHeight) {
    if (slot < 0 || slot >= m_textureCount) {
        return;
    }
    // A queue already in this slot is destroyed along with its contents, so a pointer obtained
    // earlier from GetTexture must not be used afterwards.
    m_textures[slot].reset(new Tex(capacity));
    m_textures[slot]->SetSize(areaWidth, areaHeight);
}

bool QvDraw::LoadTexture(int32_t slot, int32_t surface, const char* folder, const char* name, bool report) {
    return HasSlot(slot) && m_textures[slot]->Load(surface, folder, name, report);
}

bool QvDraw::SetGrid(int32_t slot, float cellWidth, float cellHeight) {
    if (!HasSlot(slot)) {
        return false;
    }
    m_textures[slot]->SetCellSize(cellWidth, cellHeight);
    return true;
}

// The slot is stored unchecked, since each later draw checks it. PutFrame, PutIcon48 and PutIcon40
// use it as well as the text, and until this call they draw from slot 0.
void QvDraw::SetFont(int32_t fontSlot, int32_t fullAdvance, int32_t halfAdvance) {
    m_fontSlot = fontSlot;
    m_fullAdvance = fullAdvance;
    m_halfAdvance = halfAdvance;
}

const char* QvDraw::GetSlotName(int32_t slot) const {
    // The limit is the size of the name table, not the number of textures, so a slot has a name
    // even when no queue was made for it.
    return slot >= 0 && slot < QVDRAW_TEXTURE_SLOTS ? m_slotNames[slot] : nullptr;
}

const char* QvDraw::GetLoadedName(int32_t slot) const {
    return HasSlot(slot) ? m_textures[slot]->GetName() : nullptr;
}

void QvDraw::ReloadChangedSlots() {
    for (int32_t slot : RELOADED_SLOTS) {
        const char* loaded = GetLoadedName(slot);
        const char* wanted = GetSlotName(slot);
        // A missing loaded name counts as changed. `wanted` cannot be null, because every listed
        // slot lies inside the name table that the constructor filled.
        if (!loaded || std::strcmp(loaded, wanted) != 0) {
            // The slot number also serves as the surface number.
            LoadTexture(slot, slot, "img", wanted, true);
        }
    }
}

bool QvDraw::SetOffset(int32_t slot, float x, float y) {
    if (!HasSlot(slot)) {
        return false;
    }
    m_textures[slot]->SetOffset(x, y);
    return true;
}

void QvDraw::ResetOffsets() {
    // Slots without a queue are passed over, because SetOffset refuses them.
    for (int32_t i = 0; i < m_textureCount; ++i) {
        SetOffset(i, 0.0f, 0.0f);
    }
}

bool QvDraw::PutSprite(int32_t slot, float x, float y, const FRect& src) {
    return HasSlot(slot) && m_textures[slot]->PushRect(x, y, src);
}

bool QvDraw::PutCell(int32_t slot, float x, float y, int32_t column, int32_t row) {
    return HasSlot(slot) && m_textures[slot]->PushCell(x, y, column, row);
}

bool QvDraw::PutCellPart(int32_t slot, float x, float y, int32_t column, int32_t row, float dx, float dy) {
    return HasSlot(slot) && m_textures[slot]->PushCellOffset(x, y, column, row, dx, dy);
}

int32_t QvDraw::GetQueuedCount(int32_t slot) const {
    return HasSlot(slot) ? m_textures[slot]->GetCount() : 0;
}

bool QvDraw::FlushTexture(int32_t slot) {
    if (!HasSlot(slot)) {
        return false;
    }
    m_textures[slot]->Draw();
    return true;
}

Tex* QvDraw::GetTexture(int32_t slot) const {
    return HasSlot(slot) ? m_textures[slot].get() : nullptr;
}

bool QvDraw::CreateRectList(int32_t list, int32_t capacity, uint8_t red, uint8_t green, uint8_t blue,
                            uint8_t amount) {
    if (list < 0 || list >= m_rectListCount) {
        return false;
    }
    // As with textures, an existing list is destroyed here, and pointers from GetRectList to it
    // become invalid.
    m_rectLists[list].reset(new RectList(capacity, red, green, blue, amount));
    return true;
}

bool QvDraw::PushRectColor(int32_t list, const FRect& r, uint8_t red, uint8_t green, uint8_t blue,
                           uint8_t amount) {
    return HasList(list) && m_rectLists[list]->PushRectColor(r, red, green, blue, amount);
}

bool QvDraw::PushRect(int32_t list, float x, float y, float width, float height, uint8_t red, uint8_t green,
                      uint8_t blue, uint8_t amount) {
    return HasList(list) && m_rectLists[list]->Push(x, y, width, height, red, green, blue, amount);
}

bool QvDraw::PushRectDefault(int32_t list, const FRect& r) {
    return HasList(list) && m_rectLists[list]->PushRect(r);
}

bool QvDraw::SetRectOffset(int32_t list, float x, float y) {
    if (!HasList(list)) {
        return false;
    }
    m_rectLists[list]->SetOffset(x, y);
    return true;
}

bool QvDraw::SetRectColor(int32_t list, int32_t component, uint8_t value) {
    return HasList(list) && m_rectLists[list]->SetDefaultColor(component, value);
}

int32_t QvDraw::GetRectCount(int32_t list) const {
    return HasList(list) ? m_rectLists[list]->GetCount() : 0;
}

bool QvDraw::FlushRectList(int32_t list) {
    if (!HasList(list)) {
        return false;
    }
    m_rectLists[list]->Draw();
    return true;
}

RectList* QvDraw::GetRectList(int32_t list) const {
    return HasList(list) ? m_rectLists[list].get() : nullptr;
}

void QvDraw::ClearQueues() {
    for (int32_t i = 0; i < m_textureCount; ++i) {
        // A place inside the array may still be null when its queue was never created.
        if (m_textures[i]) {
            m_textures[i]->Clear();
        }
    }
    for (int32_t i = 0; i < m_rectListCount; ++i) {
        if (m_rectLists[i]) {
            m_rectLists[i]->Clear();
        }
    }
}

void QvDraw::ClearScreen(float red, float green, float blue) {
    Screen_Clear(red, green, blue);
}

void QvDraw::SetBackColor(float red, float green, float blue) {
    // Components come in as 0 to 255 and are kept as 0 to 1, so 51 becomes 0.2. The colour is
    // global and applies to every QvDraw.
    g_bgColor[0] = red / 255.0f;
    g_bgColor[1] = green / 255.0f;
    g_bgColor[2] = blue / 255.0f;
}

void QvDraw::SetFrameColor(uint8_t red, uint8_t green, uint8_t blue) {
    g_frameColor[0] = red;
    g_frameColor[1] = green;
    g_frameColor[2] = blue;
}

// The body goes to rectangle list 0 in that list's default colour, and four strips 8 units thick
// go to the font slot. Each strip is placed at the middle of its edge, 4 units outside. For a box
// from (100, 50) to (200, 90), the top strip is placed at (150, 46) and takes x 992 to 1092 of the
// picture. Strip lengths follow the box size.
void QvDraw::PutFrame(const FRect& r) {
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    PushRectDefault(0, r);
    PutSprite(m_fontSlot, r.left + w / 2, r.top - 4, FRect{992, 464, 992 + w, 472});
    PutSprite(m_fontSlot, r.left + w / 2, r.bottom + 4, FRect{992, 472, 992 + w, 480});
    PutSprite(m_fontSlot, r.left - 4, r.top + h / 2, FRect{496, 0, 504, h});
    PutSprite(m_fontSlot, r.right + 4, r.top + h / 2, FRect{504, 0, 512, h});
}

void QvDraw::PutIcon48(int32_t index, float x, float y) {
    // Icons lie ten to a row from x 512. Index 23 is column 3 of row 2, so its corner is (656,
    // 96).
    const float left = (float)(512 + 48 * (index % 10));
    const float top = (float)(48 * (index / 10));
    PutSprite(m_fontSlot, x, y, FRect{left, top, left + 48, top + 48});
}

void QvDraw::PutIcon40(int32_t index, float x, float y) {
    // A negative index draws nothing, so callers can pass one for "no icon".
    if (index < 0) {
        return;
    }
    const float left = (float)(256 + 40 * (index % 6));
    // Six icons to a row from x 256: index 8 has its corner at (336, 40). A row ends at x 496,
    // where the side strips of PutFrame begin.
    const float top = (float)(40 * (index / 6));
    PutSprite(m_fontSlot, x, y, FRect{left, top, left + 40, top + 40});
}

void QvDraw::PutOptionIcon(int32_t index, float x, float y) {
    if (index < 0) {
        return;
    }
    // The same layout with 48-unit cells from x 128, but taken from slot 7 whatever the font slot
    // is. Index 7 has its corner at (176, 48).
    const float left = (float)(128 + 48 * (index % 6));
    const float top = (float)(48 * (index / 6));
    PutSprite(7, x, y, FRect{left, top, left + 48, top + 48});
}

int32_t QvDraw::GetFontQueuedCount() const {
    return GetQueuedCount(m_fontSlot);
}

bool QvDraw::IsTextureIndex(int32_t index) const {
    return index < m_textureCount;
}
