/*
 * Reads the header of a field pack and turns a FieldSaveRecord into its 48 save bytes and back.
 * Qvpack_ReadHeader takes the strings and numbers in file order and hands over the header only
 * when all of it was read. The record goes through the Put and Get helpers byte by byte, low byte
 * first, so neither struct padding nor the machine's byte order reaches the file. Encode and
 * Decode must keep the same offsets.
 */
#include "field/qvpack.h"

#include "engine/data_file.h"

#include <cstring>

bool Field_ReadShortString(char* buf, InputFile& file, int max) {
    return file.ReadString(buf, max);
}

bool Qvpack_ReadHeader(InputFile& file, QvpackHeader* header) {
    // Filled locally, so a failed read leaves the caller's header as it was.
    QvpackHeader h{};
    FILE* fp = file.GetFp();
    bool ok = Field_ReadShortString(h.title, file, QVPACK_TITLE_SIZE) &&
              Field_ReadShortString(h.tileset, file, QVPACK_NAME_SIZE);
    // Once ok is false nothing more is read, here or in the chain below.
    for (int i = 0; ok && i < 4; ++i) {
        ok = Field_ReadShortString(h.neighbours[i], file, QVPACK_NAME_SIZE);
    }
    ok = ok && File_ReadU16(fp, &h.gridX) && File_ReadU16(fp, &h.gridY) && File_ReadU8(fp, &h.area) &&
         File_ReadU8(fp, &h.colour[0]) && File_ReadU8(fp, &h.colour[1]) && File_ReadU8(fp, &h.colour[2]);
    if (ok) {
        *header = h;
    }
    return ok;
}

namespace {

void PutU16(uint8_t* out, uint16_t v) {
    out[0] = (uint8_t)v;
    out[1] = (uint8_t)(v >> 8);
}

void PutU32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = (uint8_t)(v >> (8 * i));
    }
}

void PutF32(uint8_t* out, float v) {
    uint32_t bits;
    // Copies the bit pattern, not the value: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    PutU32(out, bits);
}

uint16_t GetU16(const uint8_t* in) {
    return (uint16_t)(in[0] | in[1] << 8);
}

uint32_t GetU32(const uint8_t* in) {
    // Each byte is widened first; as an int, a top byte of 128 or more would be shifted into the
    // sign bit.
    return (uint32_t)in[0] | (uint32_t)in[1] << 8 | (uint32_t)in[2] << 16 | (uint32_t)in[3] << 24;
}

float GetF32(const uint8_t* in) {
    const uint32_t bits = GetU32(in);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

} // namespace

void FieldSaveRecord_Encode(const FieldSaveRecord& r, uint8_t out[FIELD_SAVE_BYTES]) {
    PutF32(out, r.x);
    PutF32(out + 4, r.y);
    PutU32(out + 8, (uint32_t)r.dir);
    PutU16(out + 12, (uint16_t)r.life);
    PutU16(out + 14, (uint16_t)r.lifeMax);
    PutU16(out + 16, (uint16_t)r.money);
    PutU16(out + 18, (uint16_t)r.meal);
    PutU32(out + 20, (uint32_t)r.playerWeapon);
    PutU32(out + 24, (uint32_t)r.partnerWeapon);
    std::memcpy(out + 28, r.name, QVPACK_NAME_SIZE);
    out[44] = r.toggles;
    out[45] = r.mealLevel;
    out[46] = r.jewels;
    out[47] = r.partner;
}

void FieldSaveRecord_Decode(const uint8_t in[FIELD_SAVE_BYTES], FieldSaveRecord* r) {
    r->x = GetF32(in);
    r->y = GetF32(in + 4);
    r->dir = (int32_t)GetU32(in + 8);
    // The cast brings the sign back: -2 was stored as FE FF, reads as 65534 and becomes -2 again.
    r->life = (int16_t)GetU16(in + 12);
    r->lifeMax = (int16_t)GetU16(in + 14);
    r->money = (int16_t)GetU16(in + 16);
    r->meal = (int16_t)GetU16(in + 18);
    r->playerWeapon = (int32_t)GetU32(in + 20);
    r->partnerWeapon = (int32_t)GetU32(in + 24);
    std::memcpy(r->name, in + 28, QVPACK_NAME_SIZE);
    r->toggles = in[44];
    r->mealLevel = in[45];
    r->jewels = in[46];
    r->partner = in[47];
}
