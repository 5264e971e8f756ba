// stand-in: the field pack's header reader, until the field loader lands here.
#include "engine/data_file.h"
#include "field/field.h"

bool Qvpack_ReadHeader(InputFile& file, QvpackHeader* header) {
    if (!header || !file.ReadString(header->title, sizeof header->title) ||
        !file.ReadString(header->tileset, sizeof header->tileset)) {
        return false;
    }
    for (char* name : header->neighbours) {
        if (!file.ReadString(name, sizeof header->neighbours[0])) {
            return false;
        }
    }
    FILE* fp = file.GetFp();
    return fp && File_ReadU16(fp, &header->gridX) && File_ReadU16(fp, &header->gridY) &&
           File_ReadU8(fp, &header->area) && File_ReadU8(fp, &header->colour[0]) &&
           File_ReadU8(fp, &header->colour[1]) && File_ReadU8(fp, &header->colour[2]);
}
