// Field packs: the header block that opens every field and area pack.
// stand-in: only the header of the field packs, until the field object and its loader land here.
#pragma once

#include <cstdint>

class InputFile;

struct QvpackHeader {
    char title[32];
    char tileset[16];
    char neighbours[4][16]; // left, right, up, down
    uint16_t gridX, gridY;
    uint8_t area;
    uint8_t colour[3];
};

// Reads the header block; false on a short read or a name too long for its field.
bool Qvpack_ReadHeader(InputFile& file, QvpackHeader* header);
