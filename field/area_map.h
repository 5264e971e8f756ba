// The area map: the overview grid of each area, one cell per screen of its fields, with the visited cells.
//
// Area packs "Area%02d.qvpack" (folder "field") have a field pack's header and map block; the map block is
// the grid, one byte a cell. Cell values: 0 empty; 1 to 15 always drawn; 16 and above drawn once visited,
// else as the cell of value 0. Names come from "area_name.txt" of the language folder, one a line.
// Visited bits: area a's cells follow those of the areas before it, row by row.
#pragma once

#include <cstdint>
#include <memory>

class BinaryFile;
class Map;
class QvFlag;

constexpr int32_t AREA_MAX = 256;
constexpr int32_t AREA_NAME_LIMIT = 32;   // a name holds 1 to 31 bytes
constexpr int32_t AREA_BIT_LIMIT = 65536; // the visited bits of all areas stay below this

struct AreaEntry {
    uint16_t width = 0, height = 0; // 0 x 0 when the pack is missing
    uint16_t firstBit = 0;
    char* name = nullptr; // owned; null for areas without a line
};

class AreaMap {
public:
    AreaMap();
    ~AreaMap();
    AreaMap(const AreaMap&) = delete;
    AreaMap& operator=(const AreaMap&) = delete;

    // The sizes of areas 0 to 255, the names, the visited bits (all clear) and an empty grid. Every game
    // start. False with "area.", "area name load", "area read(%d)" or "area count".
    bool Load();
    // Area pack n into the grid; false with "area no(%d)", and no grid is loaded then.
    bool LoadArea(int32_t n);
    // The field's area and its origin in the area grid. False when the area has no name, or its pack
    // fails to load; the pack is read only for another area or after a failed load.
    bool SetField(int32_t area, uint16_t originX, uint16_t originY);
    // Marks the cell (origin + dx, origin + dy) visited and puts the cursor there. False (nothing changes)
    // outside the area, and after a refused SetField until one succeeds.
    bool SetCursor(int32_t dx, int32_t dy);
    void Tick() { ++m_blink; }
    // The grid and the blinking cursor (texture slot 5), centred in the view.
    void DrawMap();
    // The name box and the coordinates box.
    void DrawCaption();
    // The visited cells: cleared for a new game, written to and read from a profile. False without
    // visited bits; a read with another byte count changes nothing.
    void ClearVisited();
    bool WriteVisited(BinaryFile& file) const;
    bool ReadVisited(BinaryFile& file);
    // The current area's name; "" when the area has none.
    const char* GetAreaName() const;

    int32_t GetArea() const { return m_area; }
    uint16_t GetOriginX() const { return m_originX; }
    uint16_t GetOriginY() const { return m_originY; }
    uint16_t GetCursorX() const { return m_cursorX; }
    uint16_t GetCursorY() const { return m_cursorY; }
    uint8_t GetBlink() const { return m_blink; }
    int32_t GetAreaCount() const { return m_areaCount; }
    bool IsGridLoaded() const { return m_gridLoaded != 0; }
    // Area packs LoadArea has opened, or tried to, since the object was made.
    int32_t GetPackLoads() const { return m_packLoads; }
    // Entry n, or null outside 0 to 255 or before Load.
    const AreaEntry* GetEntry(int32_t n) const;
    // The visited bits, or null when there are none.
    const QvFlag* GetVisited() const { return m_visited.get(); }
    int32_t GetBitCount() const { return m_bitCount; }
    // The visited bit of cell (x, y) of area n; false outside it.
    bool IsVisited(int32_t n, int32_t x, int32_t y) const;

private:
    void FreeEntries();

    uint8_t m_area = 0;
    uint8_t m_blink = 0;
    uint16_t m_originX = 0, m_originY = 0;
    uint16_t m_cursorX = 0, m_cursorY = 0;
    std::unique_ptr<QvFlag> m_visited;
    std::unique_ptr<Map> m_grid;
    std::unique_ptr<AreaEntry[]> m_entries;
    int32_t m_areaCount = 0;
    uint8_t m_gridLoaded = 0;
    uint8_t m_fieldAccepted = 0; // the last SetField succeeded: the cursor may mark cells
    int32_t m_bitCount = 0;
    int32_t m_packLoads = 0;
};

extern AreaMap* g_areaMap;
