// stand-in: the area map's loading and drawing, until the area map lands.
#include "field/area_map.h"

bool AreaMap::Load() {
    return false;
}

bool AreaMap::SetCursor(int32_t, int32_t) {
    return false;
}

void AreaMap::Tick() {}

void AreaMap::DrawMap() {}

void AreaMap::DrawCaption() {}
