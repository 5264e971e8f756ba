/*
 * Keeps the sizes and names of the areas, the visited cells of all of them and the tile grid of
 * the current one, and draws that grid. Load takes only sizes from the packs; tiles arrive one
 * area at a time, when SetField calls LoadArea. All areas share one bit array, in which a cell's
 * bit is firstBit + y * width + x; marking, testing and drawing must compute it alike. The order
 * of calls is Load, SetField, then SetCursor, which refuses to mark anything before a field was
 * accepted.
 */
#include "field/area_map.h"

#include "app/main_window.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/format_check.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/text_token.h"
#include "engine/word_table.h"
#include "field/map.h"
#include "field/qvpack.h"

#include <cstdio>
#include <cstring>
#include <new>

AreaMap* g_areaMap = nullptr;

namespace {

constexpr int32_t FONT_SLOT = 5;
constexpr int32_t NAME_LINE_CAPACITY = 35; // a line is read with at most 34 bytes
constexpr int32_t SYSTEM_WORD_POSITION = 7;
constexpr const char* DEFAULT_POSITION_FORMAT = "%d,%d";

// "Area%02d.qvpack"; false when it does not fit.
bool PackName(int32_t n, char out[32]) {
    // snprintf returns the length it would have needed, so a cut name is noticed too. Two digits
    // are only the minimum: 7 gives "Area07.qvpack" and 100 gives "Area100.qvpack".
    const int length = std::snprintf(out, 32, "Area%02d.qvpack", n);
    return length > 0 && length < 32;
}

// The name of one line: a UTF-8 line by whole characters, another by the Shift-JIS walk. Null when the
// line is empty or the name would reach AREA_NAME_LIMIT bytes.
char* CutName(const char* line) {
    char* name = nullptr;
    const size_t length = std::strcspn(line, "\r\n");
    if (Text_IsUtf8(line, (int)length)) {
        if (length > 0 && length < (size_t)AREA_NAME_LIMIT) {
            Text_AllocTokenUtf8(line, &name, 0);
        }
    } else {
        Text_AllocToken(line, &name, AREA_NAME_LIMIT, 0);
    }
    return name;
}

int32_t ViewWidth() {
    return g_screenWidths[2];
}

} // namespace

AreaMap::AreaMap() = default;

// The array's own release would not free the names, which are plain pointers in the entries.
AreaMap::~AreaMap() {
    FreeEntries();
}

void AreaMap::FreeEntries() {
    if (m_entries) {
        for (int32_t n = 0; n < AREA_MAX; ++n) {
            Text_Free(&m_entries[n].name);
        }
    }
    m_entries.reset();
}

bool AreaMap::Load() {
    // Everything is reset before the first possible failure, so a failed Load leaves no bits or
    // grid of an earlier game behind. The area and cursor numbers stay, but nothing can be marked
    // with them while m_fieldAccepted is 0.
    FreeEntries();
    m_visited.reset();
    m_grid.reset();
    m_areaCount = 0;
    m_gridLoaded = 0;
    m_fieldAccepted = 0;
    m_bitCount = 0;

    m_entries.reset(new (std::nothrow) AreaEntry[AREA_MAX]());
    if (!m_entries) {
        return false;
    }
    // Summed wide, so that no header can wrap the 16-bit first bits into another area's cells.
    int64_t total = 0;
    for (int32_t n = 0; n < AREA_MAX; ++n) {
        AreaEntry& entry = m_entries[n];
        // Set before the pack is opened, so a missing area gets a valid first bit too. If area 0
        // is 20 x 10 and area 1 is missing, areas 1 and 2 both start at bit 200.
        entry.firstBit = (uint16_t)total;
        char name[32];
        if (!PackName(n, name)) {
            continue;
        }
        InputFile file("field", name, "rb");
        if (!file.IsOpen()) {
            continue; // no such area: 0 x 0
        }
        QvpackHeader header;
        uint16_t width = 0, height = 0;
        if (!Qvpack_ReadHeader(file, &header) || !File_ReadU16(file.GetFp(), &width) ||
            !File_ReadU16(file.GetFp(), &height)) {
            ErrorInfo_Set("area.");
            return false;
        }
        total += (int64_t)width * height;
        // Keeping the total at 65535 or less is what makes the cast to 16 bits above lossless for
        // the next area.
        if (total >= AREA_BIT_LIMIT) {
            ErrorInfo_Set("area.");
            return false;
        }
        entry.width = width;
        entry.height = height;
    }

    const char* folder = g_langSetting ? g_langSetting->GetFolder() : "";
    InputFile names(folder, "area_name.txt", "rt");
    if (!names.IsOpen()) {
        ErrorInfo_Set("area name load");
        return false;
    }
    char line[NAME_LINE_CAPACITY];
    int32_t count = 0;
    // Lines past the 256th have no entry and are not read.
    while (count < AREA_MAX && names.ReadLine(line, sizeof line)) {
        const char* text = line;
        if (count == 0 && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) {
            text += 3; // a byte-order mark is not part of the first name
        }
        char* areaName = CutName(text);
        if (!areaName) {
            // An empty line is an error and not an unnamed area. The number counts from 0: an
            // empty third line gives "area read(2)".
            ErrorInfo_Set("area read(%d)", count);
            return false;
        }
        m_entries[count++].name = areaName;
    }
    if (count == 0) {
        ErrorInfo_Set("area count");
        return false;
    }
    // This counts names, not packs. It stays 0 until all names are read, so SetField refuses every
    // area after a failure further up.
    m_areaCount = count;

    m_bitCount = (int32_t)total;
    m_visited.reset(new (std::nothrow) QvFlag(m_bitCount, 0));
    m_grid.reset(new (std::nothrow) Map());
    return m_visited && m_grid;
}

bool AreaMap::LoadArea(int32_t n) {
    // Cleared first, so a failed read leaves no grid to draw. After a good read it is still 0:
    // SetField raises it together with m_area.
    m_gridLoaded = 0;
    char name[32];
    bool ok = false;
    if (m_grid && n >= 0 && n < AREA_MAX && PackName(n, name)) {
        ++m_packLoads;
        InputFile file("field", name, "rb");
        QvpackHeader header;
        ok = file.IsOpen() && Qvpack_ReadHeader(file, &header) && m_grid->Load(file, nullptr);
    }
    if (!ok) {
        ErrorInfo_Set("area no(%d)", n);
    }
    return ok;
}

bool AreaMap::SetField(int32_t area, uint16_t originX, uint16_t originY) {
    m_fieldAccepted = 0;
    if (area < 0 || area >= m_areaCount) {
        return false;
    }
    // The number alone is not enough: m_area starts as 0, so area 0 would pass for loaded before
    // its pack was ever read.
    if (!m_gridLoaded || area != m_area) {
        if (!LoadArea(area)) {
            return false;
        }
        m_gridLoaded = 1;
    }
    m_area = (uint8_t)area;
    m_originX = originX;
    m_originY = originY;
    m_blink = 0;
    m_fieldAccepted = 1;
    return true;
}

bool AreaMap::SetCursor(int32_t dx, int32_t dy) {
    if (!m_fieldAccepted || !m_visited || !m_entries) {
        return false;
    }
    const AreaEntry& entry = m_entries[m_area];
    // Added in 64 bits, because origin plus offset could overflow 32 bits. For a missing pack the
    // size is 0 x 0, so the test below refuses every cell.
    const int64_t x = (int64_t)m_originX + dx, y = (int64_t)m_originY + dy;
    if (x < 0 || y < 0 || x >= entry.width || y >= entry.height) {
        return false;
    }
    m_visited->Set(entry.firstBit + (int32_t)(y * entry.width + x));
    m_cursorX = (uint16_t)x;
    m_cursorY = (uint16_t)y;
    return true;
}

bool AreaMap::IsVisited(int32_t n, int32_t x, int32_t y) const {
    const AreaEntry* entry = GetEntry(n);
    if (!entry || !m_visited || x < 0 || y < 0 || x >= entry->width || y >= entry->height) {
        return false;
    }
    return m_visited->Test(entry->firstBit + y * entry->width + x);
}

// The pointer is good until the next Load, which frees the entries.
const AreaEntry* AreaMap::GetEntry(int32_t n) const {
    return m_entries && n >= 0 && n < AREA_MAX ? &m_entries[n] : nullptr;
}

void AreaMap::DrawMap() {
    if (!g_draw || !m_gridLoaded || !m_grid || !m_entries) {
        return;
    }
    const AreaEntry& entry = m_entries[m_area];
    // The + 4 leads to the middle of an 8-pixel cell, the point where both the cells and the
    // larger cursor are put. A grid 20 cells wide in a 320-pixel view gives (320 - 160) / 2 + 4 =
    // 84.
    const int32_t bx = (ViewWidth() - entry.width * 8) / 2 + 4;
    const int32_t by = (240 - entry.height * 8) / 2 + 4;
    // Each of the four pictures lasts 8 ticks; a blink count of 20 gives step 2, so 1328. A cycle
    // is 32 ticks, which divides 256, so the wrap of the 8-bit counter causes no jump.
    const float frame = (float)(1296 + 16 * ((m_blink / 8) % 4));
    g_draw->PutSprite(FONT_SLOT, (float)(bx + m_cursorX * 8), (float)(by + m_cursorY * 8),
                      FRect{frame, 8, frame + 16, 24});
    for (int32_t y = 0; y < entry.height; ++y) {
        for (int32_t x = 0; x < entry.width; ++x) {
            int32_t v = m_grid->GetTile(x, y);
            if (v == 0) {
                // A truly empty cell gets no sprite. An unvisited one becomes 0 only after this
                // test, so it still gets the sprite of value 0.
                continue;
            }
            if (v >= 16 && !(m_visited && m_visited->Test(entry.firstBit + y * entry.width + x))) {
                v = 0;
            }
            // The cell pictures stand 16 to a row: value 35 is column 3, row 2, so left is 1016
            // and top is 160.
            const float left = (float)(992 + (v % 16) * 8), top = (float)(144 + (v / 16) * 8);
            g_draw->PutSprite(FONT_SLOT, (float)(bx + 8 * x), (float)(by + 8 * y),
                              FRect{left, top, left + 8, top + 8});
        }
    }
}

void AreaMap::DrawCaption() {
    if (!g_draw) {
        return;
    }
    const float x0 = (float)((g_screenWidths[1] - 320) / 2);
    const char* name = GetAreaName();
    const int32_t encoding = QvDraw::IsUtf8(name, (int32_t)std::strlen(name));
    g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    g_draw->PrintText(x0 + 24, 10, encoding, "%s", name);

    const char* format = g_systemWords ? g_systemWords->GetSystemWord(SYSTEM_WORD_POSITION) : nullptr;
    if (!Format_Check(format, "ii")) {
        format = DEFAULT_POSITION_FORMAT; // the word comes from data: only two integers are passed
    }
    // Room for a word of 127 bytes and two numbers of up to five digits; snprintf cuts anything a
    // wide format adds beyond that.
    char position[WORD_ENTRY_MAX + 32];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(position, sizeof position, format, (int)m_cursorX, (int)m_cursorY);
#pragma GCC diagnostic pop
    g_draw->PutFrame(FRect{x0 + 216, 8, x0 + 304, 24});
    g_draw->PrintText(x0 + 224, 10, encoding, "%s", position);
}

void AreaMap::ClearVisited() {
    if (m_visited) {
        m_visited->ClearAll();
    }
}

bool AreaMap::WriteVisited(BinaryFile& file) const {
    return m_visited && file.GetFp() && m_visited->Write(file.GetFp());
}

bool AreaMap::ReadVisited(BinaryFile& file) {
    return m_visited && file.GetFp() && m_visited->Read(file.GetFp());
}

const char* AreaMap::GetAreaName() const {
    // Before a successful Load the count is 0, so this gives "" and DrawCaption can measure the
    // result without a null test.
    if (!m_entries || m_area >= m_areaCount || !m_entries[m_area].name) {
        return "";
    }
    return m_entries[m_area].name;
}
