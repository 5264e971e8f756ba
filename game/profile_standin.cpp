// stand-in: the catalogue and the inventory's profile bytes, until their owners land.
#include "engine/data_file.h"
#include "game/items.h"

ItemMaster* g_itemMaster = nullptr;

const char* ItemMaster::Name(int32_t item) const {
    return item == 0 ? "" : nullptr;
}

void ItemPlayer::Reset() {}

bool ItemPlayer::Load(BinaryFile& file) {
    uint16_t rows = 0, item = 0;
    if (!File_ReadU16(file.GetFp(), &rows)) {
        return false;
    }
    for (int32_t i = 0; i < rows + 2; ++i) {
        if (!File_ReadU16(file.GetFp(), &item)) {
            return false;
        }
    }
    return true;
}

bool ItemPlayer::Save(BinaryFile& file) const {
    return File_WriteU16(file.GetFp(), 0) && File_WriteU16(file.GetFp(), 0) && File_WriteU16(file.GetFp(), 0);
}
