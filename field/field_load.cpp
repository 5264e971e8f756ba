/*
 * Loads a field from its qvpack by name, and writes and reads the save record that leads back to
 * one. Load goes through the pack twice: CheckPack reads header, map size and NPC list without
 * changing the field, then RunLoad reads the same parts again and replaces background, map and
 * units. A damaged pack is thus refused while the old field still stands. CheckSave uses the first
 * pass alone, while ReadSave sets the player's position and goes through Load. Both passes must
 * agree on the pack's layout.
 */
#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "field/area_map.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/field_bg.h"
#include "field/map.h"
#include "field/qvpack.h"
#include "field/req_unit.h"
#include "game/items.h"
#include "game/status_bar.h"
#include "platform/plat_files.h"
#include "units/float_msg.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// CheckPack and RunLoad return one of these texts on failure and null on success; Load puts the
// text into its error message.
constexpr const char* LOAD_INVALID_FILE = "invalid file";
constexpr const char* LOAD_EVENT = "eveLoad fail";
constexpr const char* LOAD_HEADER = "prm read fail";
constexpr const char* LOAD_MAP = "map oversize";
constexpr const char* LOAD_NPCS = "npc oversize";

// One NPC record of the pack: nine bytes of numbers, then the unit's own name. x and y count map
// tiles, not pixels.
struct NpcEntry {
    uint8_t spawnFlags = 0;
    uint8_t row = 0;
    uint8_t param = 0;
    int16_t x = 0, y = 0;
    uint16_t flagNo = 0;
    char name[UNIT_NAME_SIZE] = {};
};

// The order of the reads is the layout of the record. After a false the entry is half filled and
// the file stands inside a record, so both callers give up the whole list.
bool ReadNpcEntry(InputFile& file, NpcEntry* e) {
    FILE* fp = file.GetFp();
    return File_ReadU8(fp, &e->spawnFlags) && File_ReadU8(fp, &e->row) && File_ReadU8(fp, &e->param) &&
           File_ReadS16(fp, &e->x) && File_ReadS16(fp, &e->y) && File_ReadU16(fp, &e->flagNo) &&
           Field_ReadShortString(e->name, file, UNIT_NAME_SIZE);
}

// True when the tileset picture of that name could be loaded into texture slot 4.
bool TilesetPictureOpens(const char* tileset) {
    char file[32];
    const int n = std::snprintf(file, sizeof file, "%s.bmp", tileset);
    // snprintf returns the length the full text needs, so a cut name shows as n of 32 or more: 27
    // letters plus ".bmp" fit, 28 do not.
    if (!g_draw || !g_draw->GetTexture(MAP_TEXTURE_SLOT) || n <= 0 || n >= (int)sizeof file) {
        return false;
    }
    DataStream* stream = DataFile_Open("field", file, "rb");
    return DataFile_Close(stream);
}

// Without a flag store every flag reads as clear, so units that wait for a set flag stay out and
// those that need a clear one are placed.
bool FlagTest(int32_t flag) {
    return g_gameFlags && g_gameFlags->Test(flag);
}

} // namespace

// A name of just 'l', 'r', 'u' or 'd' means that neighbour of the current field. Errors quote the
// name as given, so a failed step to the left reports "l", not the neighbour's name.
bool Field::Load(const char* fieldName, const char* startUnit, const char* section) {
    const char* given = fieldName ? fieldName : "";
    const char* target = given;
    if (given[0] && !given[1] && std::strchr("lrud", given[0]) && bg) {
        target = bg->GetNeighbour(given[0]);
    }
    // The header read below replaces the neighbour names: keep the target's own copy.
    char targetName[FIELD_NAME_SIZE] = {};
    char file[32] = {};
    // Stays in force when there is no player driver, the name is empty or too long, or the pack
    // does not open.
    const char* failure = LOAD_INVALID_FILE;
    if (playerDriver && target[0] && std::strlen(target) < sizeof targetName) {
        std::memcpy(targetName, target, std::strlen(target) + 1);
        std::snprintf(file, sizeof file, "%s.qvpack", targetName);
        InputFile in("field", file, "rb");
        if (in.IsOpen()) {
            failure = CheckPack(in);
            if (!failure) {
                // CheckPack has moved the file past the NPC list, and RunLoad must start again at
                // the header.
                failure = in.Seek(0, 0) ? RunLoad(in, targetName, startUnit, section) : LOAD_HEADER;
            }
        }
    }
    if (failure) {
        ErrorInfo_Set("field load field(%s)-> %s", given, failure);
        return false;
    }
    return true;
}

const char* Field::CheckPack(InputFile& file) const {
    QvpackHeader header;
    if (!Qvpack_ReadHeader(file, &header)) {
        return LOAD_HEADER;
    }
    FILE* fp = file.GetFp();
    uint16_t w = 0, h = 0;
    if (!File_ReadU16(fp, &w) || w > MAP_MAX_WIDTH || !File_ReadU16(fp, &h) || h > MAP_MAX_HEIGHT) {
        return LOAD_MAP;
    }
    const long at = std::ftell(fp);
    const int64_t tiles = (int64_t)w * h;
    // fseek may move past the end of a file without failing, so the size is compared first: tiles
    // from byte 200 for a 20 by 15 map need a file of at least 500 bytes.
    if (at < 0 || (int64_t)at + tiles > (int64_t)file.GetSize() ||
        std::fseek(fp, (long)tiles, SEEK_CUR) != 0) {
        return LOAD_MAP;
    }
    // An empty name keeps the present tileset, and one equal to the loaded set needs no test. Any
    // other must have a readable attribute file and a picture.
    if (header.tileset[0] && std::strcmp(header.tileset, map->GetPartsName()) != 0) {
        uint8_t table[MAP_ATTR_BYTES];
        uint16_t aw = 0, ah = 0;
        if (!Map_ReadAttrFile(header.tileset, table, &aw, &ah) || !TilesetPictureOpens(header.tileset)) {
            return LOAD_MAP;
        }
    }
    int16_t count = 0;
    // The limit counts every entry, including those whose flags will keep them out of the field.
    if (!File_ReadS16(fp, &count) || count > npcCount) {
        return LOAD_NPCS;
    }
    for (int32_t i = 0; i < count; ++i) {
        NpcEntry e;
        if (!ReadNpcEntry(file, &e)) {
            return LOAD_NPCS;
        }
    }
    return nullptr;
}

const char* Field::RunLoad(InputFile& file, const char* target, const char* startUnit, const char* section) {
    // CheckPack does not cover the event file, so it is loaded before anything of the old field is
    // replaced.
    if (!g_eveReader || !g_eveReader->Load(target, false)) {
        return LOAD_EVENT;
    }
    triggerMode = FIELD_TRIGGER_NONE;
    bg->SetMode(nullptr, 0);
    requests->Clear();
    uint8_t area = 0;
    uint16_t gridX = 0, gridY = 0;
    if (!bg->ReadHeader(file, &area, &gridX, &gridY)) {
        return LOAD_HEADER;
    }
    const char* tileset = bg->GetTilesetName();
    if (!map->Load(file, tileset[0] ? tileset : nullptr)) {
        return LOAD_MAP;
    }
    if (!LoadNpcList(file)) {
        return LOAD_NPCS;
    }
    if (g_areaMap) {
        g_areaMap->SetField(area, gridX, gridY);
    }
    SetView(rotated);
    std::memcpy(name, target, std::strlen(target) + 1);

    // With no start unit, or none active by that name, the player stays at its present
    // coordinates; ReadSave depends on this. ctx must hold the position before UNIT_MSG_WARP is
    // sent.
    const FldUnit* start = startUnit ? FindActiveByName(npcs.data(), npcEnd, startUnit) : nullptr;
    ctx.x = start ? start->x : player.x;
    ctx.y = start ? start->y : player.y;
    g_mpcState = MPC_NORMAL;
    FldUnit_Send(&player, UNIT_MSG_WARP, 0, &ctx);
    FldUnit_Send(&player, UNIT_MSG_RESET, 0, nullptr);
    if (g_partner) {
        FldUnit_Send(&partner, UNIT_MSG_WARP, 0, &ctx);
        FldUnit_Send(&partner, UNIT_MSG_RESET, 0, nullptr);
    } else {
        FldUnit_Send(&partner, UNIT_MSG_VANISH, 0, nullptr);
    }
    if (section && section[0] && g_eveReader) {
        g_eveReader->StartSection(section, 4);
    }
    if (g_camera) {
        float w = 0, h = 0;
        map->Extent(&w, &h);
        g_camera->SetField(viewW, viewH, rotated, w, h);
        g_camera->SetTarget(&g_cameraFocusX, &g_cameraFocusY, 1);
    }
    captionTimer = 0;
    if (g_floatMsg) {
        g_floatMsg->Hide();
    }
    return nullptr;
}

bool Field::LoadNpcList(InputFile& file) {
    if (g_statusBar) {
        g_statusBar->BindBoss(nullptr, nullptr);
    }
    // Looping sounds are stopped while npcEnd still covers the old units; it is set to 0 just
    // below.
    for (int32_t i = 0; i < npcEnd; ++i) {
        SoundEmitter_StopLoop(&npcs[(size_t)i]);
    }
    FldUnitDriver_DeactivateAll(npcDrivers.data(), npcEnd);
    npcEnd = 0;
    FldUnitDriver_DeactivateAll(shotDrivers.data(), shotCount);
    FldUnitDriver_DeactivateAll(effectDrivers.data(), effectCount);
    int16_t count = 0;
    if (!File_ReadS16(file.GetFp(), &count) || count > npcCount) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        NpcEntry e;
        if (!ReadNpcEntry(file, &e)) {
            return false;
        }
        // A condition counts only when its bit is set. Flags 0x80 need the game flag set, 0x40
        // need it clear, 0 places the unit regardless, and 0xC0 asks for both and so never places
        // it.
        const bool placed = (!(e.spawnFlags & UNIT_IF_FLAG_SET) || FlagTest(e.flagNo)) &&
                            (!(e.spawnFlags & UNIT_IF_FLAG_CLEAR) || !FlagTest(e.flagNo));
        if (!placed) {
            continue;
        }
        // An unknown kind costs just this unit: the error is noted and the list goes on.
        if (e.row >= NPC_ROW_COUNT) {
            ErrorInfo_Set("inv-npc:%d", e.row);
            continue;
        }
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.x = (float)(e.x * MAP_TILE_SIZE);
        r.y = (float)(e.y * MAP_TILE_SIZE);
        r.row = e.row;
        r.param = e.param;
        std::memcpy(r.name, e.name, sizeof r.name);
        r.flagNo = e.flagNo;
        r.spawnFlags = e.spawnFlags;
        if (!FldUnitDriver_SpawnFirstFree(npcDrivers.data(), npcCount, r)) {
            return false;
        }
    }
    return true;
}

FldUnit* Field::FindActiveByName(FldUnit* units, int32_t count, const char* unitName) {
    for (int32_t i = 0; unitName && i < count; ++i) {
        // The active test comes first because a freed slot may still hold its old name.
        if ((units[i].flags & UNIT_ACTIVE) && std::strcmp(units[i].name, unitName) == 0) {
            return &units[i];
        }
    }
    return nullptr;
}

void Field::SetToggleFromBits(uint8_t bits, int32_t i) {
    if (i >= 0 && i < TOGGLE_COUNT) {
        g_toggleFlags[i] = (uint8_t)((bits >> i) & 1);
    }
}

bool Field::WriteSave(BinaryFile& file) const {
    FieldSaveRecord r{};
    r.x = player.x;
    r.y = player.y;
    r.dir = player.dir;
    r.life = g_mpcLife;
    r.lifeMax = g_mpcLifeMax;
    r.money = (int16_t)(uint16_t)(g_money & 0xFFFF);
    r.meal = g_meal;
    r.playerWeapon = player.value;
    r.partnerWeapon = partner.value;
    std::memcpy(r.name, name, sizeof r.name);
    for (int32_t i = 0; i < TOGGLE_COUNT; ++i) {
        // Toggle i goes to bit i, the order SetToggleFromBits reads back; a value other than 0
        // counts as 1.
        r.toggles |= (uint8_t)((g_toggleFlags[i] ? 1 : 0) << i);
    }
    r.mealLevel = g_mealLevel;
    r.jewels = g_jewels;
    r.partner = g_partner;
    uint8_t bytes[FIELD_SAVE_BYTES];
    FieldSaveRecord_Encode(r, bytes);
    return file.Write(bytes, 1, sizeof bytes);
}

namespace {

bool SaveRecordIsReadable(const FieldSaveRecord& r) {
    const bool weaponsOk = r.playerWeapon >= 0 && r.playerWeapon < WEAPON_COUNT && r.partnerWeapon >= 0 &&
                           r.partnerWeapon < WEAPON_COUNT;
    // The name is used as a C string later, so its terminator must lie inside the field.
    return weaponsOk && std::memchr(r.name, 0, sizeof r.name);
}

} // namespace

// Tests a record without touching the running field, down to a first pass through the pack it
// names.
bool Field::CheckSave(const uint8_t* record) const {
    FieldSaveRecord r;
    FieldSaveRecord_Decode(record, &r);
    if (!playerDriver || !SaveRecordIsReadable(r) || !r.name[0] || !Plat_IsPlainName(r.name) ||
        !std::isfinite(r.x) || !std::isfinite(r.y) || r.mealLevel >= MEAL_LEVEL_COUNT) {
        return false;
    }
    char file[32];
    std::snprintf(file, sizeof file, "%s.qvpack", r.name);
    InputFile in("field", file, "rb");
    return in.IsOpen() && CheckPack(in) == nullptr;
}

bool Field::ReadSave(BinaryFile& file) {
    uint8_t bytes[FIELD_SAVE_BYTES];
    if (!playerDriver || !file.Read(bytes, 1, sizeof bytes)) {
        return false;
    }
    FieldSaveRecord r;
    FieldSaveRecord_Decode(bytes, &r);
    if (!SaveRecordIsReadable(r)) {
        return false;
    }
    // From here on a failure no longer leaves the field as it was. The position goes in after
    // Reset and before Load, which warps the player to it.
    Reset();
    player.x = r.x;
    player.y = r.y;
    player.dir = r.dir;
    if (!Load(r.name, nullptr, nullptr)) {
        return false;
    }
    g_mpcLife = r.life;
    g_mpcLifeMax = r.lifeMax;
    g_money = r.money;
    g_jewels = r.jewels;
    g_mealLevel = r.mealLevel;
    g_mealNext = Mpc_MealThreshold(r.mealLevel);
    g_meal = r.meal;
    g_partner = r.partner;
    for (int32_t i = 0; i < TOGGLE_COUNT; ++i) {
        SetToggleFromBits(r.toggles, i);
        if (g_itemPlayer) {
            g_itemPlayer->SetToggleMarks(i, g_toggleFlags[i] != 0);
        }
    }
    // RunLoad placed or hid the partner by the earlier g_partner, so the saved choice is applied
    // after it.
    SetPartner(r.partner);
    Equip(r.playerWeapon, r.partnerWeapon);
    return true;
}
