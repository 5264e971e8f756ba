// The area map: the overview grid of each area and the visited cells.
//
// Stand-in: takes the field's area and grid origin from the field loader; loads and draws nothing yet.
#pragma once

#include <cstdint>

class BinaryFile;

class AreaMap {
public:
    AreaMap() = default;
    // The field's area and its origin in the area grid.
    bool SetField(int32_t area, uint16_t originX, uint16_t originY);
    int32_t GetArea() const { return m_area; }
    uint16_t GetOriginX() const { return m_originX; }
    uint16_t GetOriginY() const { return m_originY; }
    // The area sizes and names, the visited bits and the grid; every game start.
    bool Load();
    // The cell (origin + dx, origin + dy) is visited and under the cursor; false outside the area.
    bool SetCursor(int32_t dx, int32_t dy);
    void Tick();
    void DrawMap();
    void DrawCaption();
    // The visited cells: cleared for a new game, written to and read from a profile.
    void ClearVisited();
    bool WriteVisited(BinaryFile& file) const;
    bool ReadVisited(BinaryFile& file);

private:
    int32_t m_area = 0;
    uint16_t m_originX = 0, m_originY = 0;
};

extern AreaMap* g_areaMap;
