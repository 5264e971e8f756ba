// Field packs ("<field>.qvpack" in the folder "field"; area packs "Area%02d.qvpack" have the same header
// and map block and no NPC list), and the field section of a save profile.
//
// Pack: header, map block (field/map.h), NPC list; little-endian. Strings are a length byte and that many
// bytes. Header: title (< 32), tileset (< 16), left, right, up and down neighbours (< 16 each), uint16
// grid x, uint16 grid y, area byte, red, green and blue bytes of the background colour. NPC list: int16
// count (negative: none), then per entry spawn flags, kind row, param (bytes), int16 tile x, int16 tile
// y, uint16 flag number, own name (< 12).
#pragma once

#include <cstdint>

class InputFile;

constexpr int QVPACK_TITLE_SIZE = 32;
constexpr int QVPACK_NAME_SIZE = 16;

struct QvpackHeader {
    char title[QVPACK_TITLE_SIZE];
    char tileset[QVPACK_NAME_SIZE];
    char neighbours[4][QVPACK_NAME_SIZE]; // left, right, up, down
    uint16_t gridX, gridY;
    uint8_t area;
    uint8_t colour[3];
};

// Reads the header block; false on a short read or a string length out of bounds.
bool Qvpack_ReadHeader(InputFile& file, QvpackHeader* header);
// A length byte L and L bytes, terminated; false when L >= max or the read is short.
bool Field_ReadShortString(char* buf, InputFile& file, int max);

constexpr int FIELD_SAVE_BYTES = 48;

// The field section of a save profile, 48 bytes.
struct FieldSaveRecord {
    float x, y;
    int32_t dir;
    int16_t life, lifeMax;
    int16_t money; // the low 16 bits of the money
    int16_t meal;
    int32_t playerWeapon, partnerWeapon;
    char name[QVPACK_NAME_SIZE];
    uint8_t toggles; // bit i: item toggle i
    uint8_t mealLevel;
    uint8_t jewels;
    uint8_t partner;
};

void FieldSaveRecord_Encode(const FieldSaveRecord& record, uint8_t out[FIELD_SAVE_BYTES]);
void FieldSaveRecord_Decode(const uint8_t in[FIELD_SAVE_BYTES], FieldSaveRecord* record);
