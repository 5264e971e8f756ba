// stand-in: the visited cells, until their owner lands.
#include "engine/data_file.h"
#include "field/area_map.h"

void AreaMap::ClearVisited() {}

bool AreaMap::WriteVisited(BinaryFile& file) const {
    return File_WriteS32(file.GetFp(), 0);
}

bool AreaMap::ReadVisited(BinaryFile& file) {
    int32_t count = 0;
    return File_ReadS32(file.GetFp(), &count) && count == 0;
}
