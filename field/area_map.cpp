#include "field/area_map.h"

AreaMap* g_areaMap = nullptr;

// Stand-in: see the header.
bool AreaMap::SetField(int32_t area, uint16_t originX, uint16_t originY) {
    m_area = area;
    m_originX = originX;
    m_originY = originY;
    return true;
}
