/*
 * Holds the three kind tables and turns their rows into live units. The act routines are fixed
 * here, and FldUnitTable_Load fills in the numbers and NPC names from the tbl files, so it has to
 * run before spawned units get useful sizes or life. FldUnit_Spawn clears a slot, copies the
 * request, applies the row and sends UNIT_MSG_INIT; FldUnit_ChangeKind applies another NPC row to
 * a living unit. The player and partner have no row: they are cleared, given their routine and
 * sent the same message.
 */
#include "field/fld_unit.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "field/req_unit.h"
#include "units/effect.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/partner.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <cstring>

// The NPC rows point into this array and units copy the pointer, so text loaded later shows
// through both without any relinking.
char g_npcNames[NPC_ROW_COUNT][NPC_NAME_SIZE] = {};
uint8_t g_unitSerial = 1;

namespace {

// Leaves every number at 0 until the table is loaded. A row made without a name keeps null, which
// FldUnit_ApplyRow passes on as the unit's kindName.
constexpr FldUnitTableRow KindRow(FldUnitAct act, const char* name = nullptr) {
    return FldUnitTableRow{act, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, name};
}

} // namespace

// The act routine of every kind row, fixed in the program; the numbers arrive with FldUnitTable_Load.
FldUnitTableRow g_npcTable[NPC_ROW_COUNT] = {
    KindRow(NpcAct_BounceHealer, g_npcNames[0]),
    KindRow(NpcAct_None, g_npcNames[1]),
    KindRow(NpcAct_Hopper, g_npcNames[2]),
    KindRow(NpcAct_Follower, g_npcNames[3]),
    KindRow(NpcAct_CameraAnchor, g_npcNames[4]),
    KindRow(NpcAct_TileChanger, g_npcNames[5]),
    KindRow(NpcAct_Ally, g_npcNames[6]),
    KindRow(NpcAct_TouchMarker, g_npcNames[7]),
    KindRow(NpcAct_BubbleRock, g_npcNames[8]),
    KindRow(NpcAct_Worm, g_npcNames[9]),
    KindRow(NpcAct_Breakable, g_npcNames[10]),
    KindRow(NpcAct_Weed, g_npcNames[11]),
    KindRow(NpcAct_Sleeper, g_npcNames[12]),
    KindRow(NpcAct_Collectible, g_npcNames[13]),
    KindRow(NpcAct_PushBlock, g_npcNames[14]),
    KindRow(NpcAct_Decor15, g_npcNames[15]),
    KindRow(NpcAct_RisingProp, g_npcNames[16]),
    KindRow(NpcAct_Static17, g_npcNames[17]),
    KindRow(NpcAct_PushBlockRaised, g_npcNames[18]),
    KindRow(NpcAct_SolidProp, g_npcNames[19]),
    KindRow(NpcAct_Watcher, g_npcNames[20]),
    KindRow(NpcAct_Coin, g_npcNames[21]),
    KindRow(NpcAct_Sparkler, g_npcNames[22]),
    KindRow(NpcAct_Walker, g_npcNames[23]),
    KindRow(NpcAct_Leaper, g_npcNames[24]),
    KindRow(NpcAct_Idler, g_npcNames[25]),
    KindRow(NpcAct_FallingBlock, g_npcNames[26]),
    KindRow(NpcAct_Floater, g_npcNames[27]),
    KindRow(NpcAct_Jetter, g_npcNames[28]),
    KindRow(NpcAct_FlagProp, g_npcNames[29]),
    KindRow(NpcAct_Gate, g_npcNames[30]),
    KindRow(NpcAct_Ambusher, g_npcNames[31]),
    KindRow(NpcAct_Destructible, g_npcNames[32]),
    KindRow(NpcAct_WallHopper, g_npcNames[33]),
    KindRow(NpcAct_BreakBlock, g_npcNames[34]),
    KindRow(NpcAct_Stomper, g_npcNames[35]),
    KindRow(NpcAct_HomingTurret, g_npcNames[36]),
    KindRow(NpcAct_Dasher, g_npcNames[37]),
    KindRow(NpcAct_DropWorm, g_npcNames[38]),
    KindRow(NpcAct_Boss39, g_npcNames[39]),
    KindRow(NpcAct_Boss40, g_npcNames[40]),
    KindRow(NpcAct_AimedShot, g_npcNames[41]),
    KindRow(NpcAct_SineFlyer, g_npcNames[42]),
    KindRow(NpcAct_FallingDrop, g_npcNames[43]),
    KindRow(NpcAct_Boss44, g_npcNames[44]),
    KindRow(NpcAct_SlowShot, g_npcNames[45]),
    KindRow(NpcAct_AimedBolt, g_npcNames[46]),
    KindRow(NpcAct_SpreadShot, g_npcNames[47]),
    KindRow(NpcAct_HomingShot, g_npcNames[48]),
    KindRow(NpcAct_BubbleVent, g_npcNames[49]),
    KindRow(NpcAct_Decor50, g_npcNames[50]),
    KindRow(NpcAct_Static51, g_npcNames[51]),
    KindRow(NpcAct_Blinker52, g_npcNames[52]),
    KindRow(NpcAct_Emitter53, g_npcNames[53]),
    KindRow(NpcAct_Spawner54, g_npcNames[54]),
    KindRow(NpcAct_Blinker55, g_npcNames[55]),
    KindRow(NpcAct_TwoFrame, g_npcNames[56]),
    KindRow(NpcAct_JewelDisplay, g_npcNames[57]),
    KindRow(NpcAct_Drifter, g_npcNames[58]),
    KindRow(NpcAct_Bobber, g_npcNames[59]),
    KindRow(NpcAct_FlagGate, g_npcNames[60]),
    KindRow(NpcAct_StreamHealer, g_npcNames[61]),
    KindRow(NpcAct_VerticalDasher, g_npcNames[62]),
    KindRow(NpcAct_Rock, g_npcNames[63]),
    KindRow(NpcAct_Chaser64, g_npcNames[64]),
    KindRow(NpcAct_FloatProp, g_npcNames[65]),
    KindRow(NpcAct_Decor66, g_npcNames[66]),
    KindRow(NpcAct_Chaser67, g_npcNames[67]),
    KindRow(NpcAct_Pod, g_npcNames[68]),
    KindRow(NpcAct_Shaker, g_npcNames[69]),
    KindRow(NpcAct_SoundEmitter, g_npcNames[70]),
    KindRow(NpcAct_LifeWatch, g_npcNames[71]),
    KindRow(NpcAct_UnitTrigger, g_npcNames[72]),
    KindRow(NpcAct_EffectEmitter, g_npcNames[73]),
    KindRow(NpcAct_BreakSpread, g_npcNames[74]),
    KindRow(NpcAct_Armored, g_npcNames[75]),
    KindRow(NpcAct_Lamp, g_npcNames[76]),
    KindRow(NpcAct_Actor, g_npcNames[77]),
};

// The position in the list is the row number, used by spawn requests and by the order of records
// in bllt.tbl, so rows must not be moved. Too few entries would still compile and leave null
// routines at the end.
FldUnitTableRow g_blltTable[BLLT_ROW_COUNT] = {
    KindRow(BlltAct_Spread3),  KindRow(BlltAct_Stone),       KindRow(BlltAct_Gun),
    KindRow(BlltAct_Straight), KindRow(BlltAct_Spread5),     KindRow(BlltAct_Blast),
    KindRow(BlltAct_Accel),    KindRow(BlltAct_Accel2),      KindRow(BlltAct_Diagonal),
    KindRow(BlltAct_Cloud),    KindRow(BlltAct_Directional), KindRow(BlltAct_Spread3b),
    KindRow(BlltAct_Bomb),     KindRow(BlltAct_Dash),        KindRow(BlltAct_ChargedDash),
};

// As with the shots, the order here must match the records of srt.tbl, since nothing in the file
// says which routine a record belongs to.
FldUnitTableRow g_srtTable[SRT_ROW_COUNT] = {
    KindRow(SrtAct_Puff),         KindRow(SrtAct_Pop),           KindRow(SrtAct_Burst),
    KindRow(SrtAct_SlowRise),     KindRow(SrtAct_Flash),         KindRow(SrtAct_Spark),
    KindRow(SrtAct_StrokeBubble), KindRow(SrtAct_TailBubble),    KindRow(SrtAct_Strip4),
    KindRow(SrtAct_Debris),       KindRow(SrtAct_AmbientBubble), KindRow(SrtAct_Strip3),
    KindRow(SrtAct_RiseAndHold),  KindRow(SrtAct_GunFlash),      KindRow(SrtAct_Sparkle),
    KindRow(SrtAct_Drift),        KindRow(SrtAct_Blinker),       KindRow(SrtAct_Explosion),
    KindRow(SrtAct_PlayerMark),
};

// rowCount may be null. For an unknown kind it receives 0, so a caller that checks a row against
// it refuses every row.
FldUnitTableRow* FldUnitTable_Of(int32_t pool, int32_t* rowCount) {
    FldUnitTableRow* table = nullptr;
    int32_t count = 0;
    switch (pool) {
    case UNIT_KIND_NPC:
        table = g_npcTable;
        count = NPC_ROW_COUNT;
        break;
    case UNIT_KIND_BLLT:
        table = g_blltTable;
        count = BLLT_ROW_COUNT;
        break;
    case UNIT_KIND_SRT:
        table = g_srtTable;
        count = SRT_ROW_COUNT;
        break;
    default:
        break;
    }
    if (rowCount) {
        *rowCount = count;
    }
    return table;
}

namespace {

// One record of a "tbl" file: the numbers of a row, then a name length and, in the npc file, the name.
// The row and its name change only when the whole record was read.
bool ReadRecord(FILE* fp, FldUnitTableRow* row, char* name) {
    // Starting from a copy keeps act and name, which the record does not hold, and lets a failed
    // read leave the real row alone.
    FldUnitTableRow r = *row;
    uint8_t length = 0;
    // The order of the reads is the record layout: 17 bytes of numbers, the last being the name
    // length.
    const bool numbers = File_ReadU8(fp, &r.surface) && File_ReadS16(fp, &r.sheetX) &&
                         File_ReadS16(fp, &r.sheetY) && File_ReadU8(fp, &r.cellW) &&
                         File_ReadU8(fp, &r.cellH) && File_ReadU8(fp, &r.soundRow) &&
                         File_ReadU8(fp, &r.lockLevel) && File_ReadU8(fp, &r.touchW) &&
                         File_ReadU8(fp, &r.touchH) && File_ReadU8(fp, &r.hitW) && File_ReadU8(fp, &r.hitH) &&
                         File_ReadS16(fp, &r.life) && File_ReadU8(fp, &r.value) && File_ReadU8(fp, &length);
    if (!numbers) {
        return false;
    }
    // A length of 0 leaves the name as it was. Shot and effect records pass no name buffer, so
    // their length byte is read and no text is expected after it.
    if (name && length > 0) {
        char text[NPC_NAME_SIZE];
        // The longest name is 31 bytes, to leave room for the terminator. For a length of 5, five
        // bytes are read, text[5] becomes 0 and six bytes are copied.
        if (length >= NPC_NAME_SIZE || std::fread(text, 1, length, fp) != length) {
            return false;
        }
        text[length] = 0;
        std::memcpy(name, text, (size_t)length + 1);
    }
    *row = r;
    return true;
}

} // namespace

bool FldUnitTable_Load() {
    BinaryFile npc("field", "npc.tbl", "rb");
    BinaryFile bllt("field", "bllt.tbl", "rb");
    BinaryFile srt("field", "srt.tbl", "rb");
    struct Part {
        BinaryFile* file;
        FldUnitTableRow* rows;
        int32_t count;
        bool named;
    };
    const Part parts[3] = {{&npc, g_npcTable, NPC_ROW_COUNT, true},
                           {&bllt, g_blltTable, BLLT_ROW_COUNT, false},
                           {&srt, g_srtTable, SRT_ROW_COUNT, false}};
    // The files are taken in the order npc, bllt, srt, and records are matched to rows by position
    // alone.
    for (const Part& part : parts) {
        FILE* fp = part.file->GetFp();
        for (int32_t i = 0; i < part.count; ++i) {
            // A file that did not open fails here at its first row, after the files before it have
            // already been taken over.
            if (!fp || !ReadRecord(fp, &part.rows[i], part.named ? g_npcNames[i] : nullptr)) {
                ErrorInfo_Set("fldunittable(mem)");
                return false;
            }
        }
    }
    return true;
}

uint16_t FldUnitTable_FindNpc(const char* name) {
    if (!name) {
        ErrorInfo_Set("npc chg()");
        return 0;
    }
    // The search starts at row 1 because 0 is the answer for "not found". Row 0 can therefore be
    // spawned by number but not reached by name.
    for (uint16_t row = 1; row < NPC_ROW_COUNT; ++row) {
        if (std::strcmp(g_npcNames[row], name) == 0) {
            return row;
        }
    }
    ErrorInfo_Set("inv-npc_name:%s", name);
    return 0;
}

const char* FldUnitTable_NpcName(int32_t row) {
    // Row 0 is left out here as well, which keeps this in step with FldUnitTable_FindNpc.
    return row >= 1 && row < NPC_ROW_COUNT ? g_npcTable[row].name : nullptr;
}

// Unlike FldUnitTable_FindNpc this includes row 0 and sets no error text, so a caller may use it
// to ask whether a name exists.
FldUnitAct FldUnitTable_NpcAct(const char* name) {
    if (!name) {
        return nullptr;
    }
    for (const FldUnitTableRow& row : g_npcTable) {
        if (row.name && std::strcmp(row.name, name) == 0) {
            return row.act;
        }
    }
    return nullptr;
}

void FldUnit_Clear(FldUnit* unit) {
    // The parts array belongs to the unit's driver and lasts longer than the unit in the slot.
    // Wiping the pointer would leave the slot with nothing to draw into, so both fields are
    // carried across the memset.
    const uint8_t partCount = unit->partCount;
    FldUnitPart* parts = unit->parts;
    std::memset(unit, 0, sizeof *unit);
    unit->partCount = partCount;
    unit->parts = parts;
}

// Both life and lifeMax take the row's value, so a unit that changes kind starts again at full
// life.
void FldUnit_ApplyRow(FldUnit* unit, const FldUnitTableRow& row) {
    unit->act = row.act;
    unit->surface = row.surface;
    unit->touchW = row.touchW;
    unit->touchH = row.touchH;
    unit->hitW = row.hitW;
    unit->hitH = row.hitH;
    unit->sheetX = row.sheetX;
    unit->sheetY = row.sheetY;
    unit->cellW = row.cellW;
    unit->cellH = row.cellH;
    unit->life = row.life;
    unit->lifeMax = row.life;
    unit->value = row.value;
    unit->soundRow = row.soundRow;
    unit->kindName = row.name;
    // The sum is cut to 8 bits: a row value of 3 gives 5, while 254 gives 0 and 255 gives 1.
    unit->lockLevel = (uint8_t)(row.lockLevel + 2);
}

bool FldUnit_Spawn(FldUnit* unit, const UnitRequest& request) {
    int32_t rowCount = 0;
    const FldUnitTableRow* table = FldUnitTable_Of(request.pool, &rowCount);
    // All refusals come before the first write, so a slot is not cleared for a request that cannot
    // be met.
    if (!unit || !table || request.row >= rowCount) {
        return false;
    }
    FldUnit_Clear(unit);
    // Clearing kept the count of the slot's previous unit. A new unit starts with one part, or
    // none if the slot has no parts array; its routine may raise the count.
    unit->partCount = unit->parts ? 1 : 0;
    unit->serial = g_unitSerial ? g_unitSerial : 1;
    // Serials run 1 to 255 and then start again at 1, so 0 stays free for the player and the
    // partner. A number comes round again after 255 spawns and is unique only among recent units.
    g_unitSerial = unit->serial == 255 ? 1 : (uint8_t)(unit->serial + 1);
    unit->x = request.x;
    unit->y = request.y;
    unit->dir = request.dir;
    unit->param = request.param;
    unit->owner = request.owner;
    unit->kindName = request.kindName;
    unit->flagNo = request.flagNo;
    std::memcpy(unit->name, request.name, sizeof unit->name);
    // The copy takes all 12 bytes as they are, so the last one is forced to 0 to keep the name a
    // valid string.
    unit->name[UNIT_NAME_SIZE - 1] = 0;
    if (unit->parts) {
        // Clearing the unit does not reach the parts array, so the first part would otherwise keep
        // the previous unit's picture and animation state.
        std::memset(&unit->parts[0], 0, sizeof unit->parts[0]);
    }
    // FldUnit_ChangeKind sets the same three NPC values again; a change to one place belongs in
    // the other too.
    if (request.pool == UNIT_KIND_NPC) {
        unit->mapMask = 2;
        unit->contactBits = UNIT_CONTACT_HITS;
        unit->stateBits = UNIT_STATE_NUMBERS;
    } else {
        unit->mapMask = request.pool == UNIT_KIND_BLLT ? 1 : 0;
    }
    unit->pool = (uint8_t)request.pool;
    // Spawn flags and live flags share one byte: a request with 0x84 becomes 0x85, and the slot
    // counts as taken from here on.
    unit->flags = (uint8_t)(request.spawnFlags | UNIT_ACTIVE);
    FldUnit_ApplyRow(unit, table[request.row]);
    // The flag wins over the direction in the request.
    if (request.spawnFlags & UNIT_FACE_RIGHT) {
        unit->dir = 1;
    }
    // Sent last, so the routine finds position, name, flags and row numbers in place and can
    // override them. It gets a null ctx and must not count on the field's services here.
    FldUnit_Send(unit, UNIT_MSG_INIT, 0, nullptr);
    return true;
}

// The name is looked up before anything is written. Position, direction, own name, flags, game
// flag, serial and parts stay, so events and other units still find the same unit; motion, mode
// and the contact and drawing bits start afresh.
bool FldUnit_ChangeKind(FldUnit* unit, const char* name) {
    const uint16_t row = FldUnitTable_FindNpc(name);
    if (row == 0) {
        return false;
    }
    unit->mode = 0;
    unit->count2 = 0;
    unit->vx = unit->vy = 0;
    unit->mapMask = 2;
    unit->contactBits = UNIT_CONTACT_HITS;
    unit->stateBits = UNIT_STATE_NUMBERS;
    unit->drawBits = 0;
    FldUnit_ApplyRow(unit, g_npcTable[row]);
    FldUnit_Send(unit, UNIT_MSG_INIT, 0, nullptr);
    return true;
}

namespace {

// The routine is set after clearing, which would wipe it. No table row is applied, so sizes, life
// and even the active flag are 0 until the routine's UNIT_MSG_INIT handling sets them; pool and
// serial stay 0, which marks these two units.
void InitWith(FldUnit* unit, FldUnitAct act) {
    FldUnit_Clear(unit);
    unit->act = act;
    FldUnit_Send(unit, UNIT_MSG_INIT, 0, nullptr);
}

} // namespace

void FldUnit_InitPlayer(FldUnit* unit) {
    InitWith(unit, Mpc_Act);
}

void FldUnit_InitPartner(FldUnit* unit) {
    InitWith(unit, Partner_Act);
}
