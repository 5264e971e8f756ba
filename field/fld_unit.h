// The unit record: every player, partner, NPC, shot and effect of a field is one FldUnit. Its behaviour is
// one act routine that receives numbered messages (units/unit_msg.h); its numbers come from one row of the
// three unit-kind tables, whose routines are fixed in the program and whose numbers are read from the
// files "npc.tbl", "bllt.tbl" and "srt.tbl" of the folder "field" on every game start.
#pragma once

#include "engine/sprite_queue.h"

#include <cstdint>

struct FldUnit;
struct FldUnitCtx;
struct UnitRequest;
class ReqUnit;
class Gauge;
class Map;
class Trail;

// The one behaviour function of a unit: (unit, message, argument, services). Returns true when it handled
// the message; false lets FldUnit_Send apply the default handling. Arguments that carry a pointer (the
// input of UNIT_MSG_ACT, the other unit of UNIT_MSG_HIT) are passed as intptr_t.
using FldUnitAct = bool (*)(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);

// The input handed to UNIT_MSG_ACT: this frame's held and newly pressed button masks (KEY_* of
// engine/touch_pad.h). Under a key lock the player, the partner and the NPCs get {KEY_UP, 0}.
// The argument may be null: then no button counts.
struct FldInput {
    uint32_t held;
    uint32_t trigger;
};

// Pool kinds (UnitRequest::pool, FldUnit::pool).
enum : int32_t {
    UNIT_KIND_NPC = 1,
    UNIT_KIND_BLLT = 2,
    UNIT_KIND_SRT = 3,
};

// FldUnit::flags. At spawn the byte is the request's spawn flags with UNIT_ACTIVE added; 0x02 and 0x20 are
// carried and read by nothing.
enum : uint8_t {
    UNIT_ACTIVE = 0x01,        // exists: acted, collided and drawn; a flags byte of 0 frees the slot
    UNIT_EVENT = 0x04,         // touching it starts its event section
    UNIT_DEATH_EVENT = 0x08,   // its section starts when it dies or is picked up
    UNIT_FACE_RIGHT = 0x10,    // dir = 1 after spawning
    UNIT_IF_FLAG_CLEAR = 0x40, // NPC list: placed only while its game flag is clear
    UNIT_IF_FLAG_SET = 0x80,   // NPC list: placed only while its game flag is set
};

// FldUnit::hitBits and hitBitsPrev: what the collisions found.
enum : uint8_t {
    HIT_CEILING = 0x01,
    HIT_LEFT = 0x02,
    HIT_RIGHT = 0x04,
    HIT_FLOOR = 0x08,
    HIT_AIR = 0x10,
    HIT_DAMAGE = 0x20,
    HIT_BREAK = 0x40,
};

// FldUnit::stateBits.
enum : uint8_t {
    UNIT_STATE_SHOOTING = 0x01,    // player and partner; cleared while an event locks the field
    UNIT_STATE_TOUCH_LATCH = 0x08, // an event unit already touched
    UNIT_STATE_NUMBERS = 0x20,     // show damage numbers
    UNIT_STATE_NOT_COUNTED = 0x40, // not counted by the field's kind trigger
};

// FldUnit::drawBits.
enum : uint8_t {
    UNIT_DRAW_HIDDEN = 0x01,
    UNIT_DRAW_STEADY = 0x02,    // drawn even while invincible is odd
    UNIT_DRAW_NO_MIRROR = 0x04, // facing right does not move the picture to the next cell
};

// FldUnit::contactBits.
enum : uint8_t {
    UNIT_CONTACT_SOLID = 0x01,   // pushes units that touch it out of its contact box
    UNIT_CONTACT_HITS = 0x02,    // takes part in contacts
    UNIT_CONTACT_WEARS = 0x04,   // shots wear out on it instead of hurting it
    UNIT_CONTACT_BREAKER = 0x10, // ignores walls, breaks breakable blocks
};

// One drawn piece of a unit, centred on (x, y) in field pixels.
struct FldUnitPart {
    FRect src; // source rectangle in the unit's texture slot
    float x, y;
    uint8_t state; // the routine's animation selector
    uint8_t frame;
    uint8_t wait;
    uint8_t cycle;
};

constexpr int UNIT_NAME_SIZE = 12; // own names: 11 bytes and the terminator

// The unit record: plain data, zeroed by FldUnit_Clear (parts and partCount excepted).
struct FldUnit {
    FldUnitAct act;
    uint8_t flags;
    uint8_t mapMask;     // attribute classes that block it: 1 player, partner, shots; 2 NPCs; 0 effects
    uint8_t hitBits;     // collision bits of this frame, cleared after each act
    uint8_t hitBitsPrev; // those of the previous frame
    uint8_t stateBits;
    uint8_t drawBits;
    uint8_t contactBits;
    uint8_t surface; // texture slot of the parts
    float x, y;      // centre, field pixels
    float vx, vy;
    float homeX, homeY;
    float aux;
    uint8_t touchW, touchH; // half sizes of the contact box
    uint8_t hitW, hitH;     // half sizes of the map box
    int16_t sheetX, sheetY; // origin of the picture cells
    uint8_t cellW, cellH;
    uint8_t value;    // weapon, drop value, coin amount, ... (the kind's own meaning)
    uint8_t soundRow; // row of the damage-sound table
    uint8_t mode;
    int16_t count1, count2;
    uint8_t invincible;
    int16_t lifePop;
    uint8_t lifePopAge;
    int16_t moneyPop;
    uint8_t moneyPopAge;
    uint8_t liveShots; // shots alive that count against this unit (on the root owner)
    uint8_t param;     // spawn parameter
    uint8_t pool;      // UNIT_KIND_*; 0 for the player and the partner
    int32_t dir;       // 0 left, 1 right
    uint8_t serial;    // 1 to 255; 0 for the player and the partner
    uint8_t lockLevel; // acts only while the event lock level is below it (row value + 2, 8 bits)
    int8_t damage;     // contact damage dealt to the player; negative heals
    int16_t life, lifeMax;
    uint16_t flagNo;    // game flag set when it dies or is picked up; 0 none
    uint8_t partCount;  // parts drawn, at most its driver's capacity
    FldUnitPart* parts; // owned by the unit's driver
    FldUnit* owner;
    const char* kindName;      // the NPC row's name; null for shots and effects
    char name[UNIT_NAME_SIZE]; // own name, also its event section
};

// The services handed to act routines. One instance lives in the Field.
struct FldUnitCtx {
    ReqUnit* requests;
    Gauge* numbers;
    Map* map;
    Trail* trail;
    float x, y; // the position handed with UNIT_MSG_PLACE and UNIT_MSG_WARP
    float playerX, playerY;
    int32_t playerDir;
    int32_t playerWeapon;
};

// One row of a kind table. Everything but act and name comes from the kind's "tbl" file.
struct FldUnitTableRow {
    FldUnitAct act;
    uint8_t surface;
    int16_t sheetX, sheetY;
    uint8_t cellW, cellH;
    uint8_t soundRow;
    uint8_t lockLevel; // the event-act value, before the +2
    uint8_t touchW, touchH, hitW, hitH;
    int16_t life;
    uint8_t value;
    const char* name;
};

constexpr int NPC_ROW_COUNT = 78;
constexpr int BLLT_ROW_COUNT = 15;
constexpr int SRT_ROW_COUNT = 19;
constexpr int NPC_NAME_SIZE = 32; // 31 bytes and the terminator

extern FldUnitTableRow g_npcTable[NPC_ROW_COUNT];
extern FldUnitTableRow g_blltTable[BLLT_ROW_COUNT];
extern FldUnitTableRow g_srtTable[SRT_ROW_COUNT];
// Row i of g_npcTable names itself by g_npcNames[i]; all empty until the npc file fills them.
extern char g_npcNames[NPC_ROW_COUNT][NPC_NAME_SIZE];
// The next spawn serial: 1 to 255, never 0.
extern uint8_t g_unitSerial;

// The table of a pool kind and its row count; null and 0 for other kinds.
FldUnitTableRow* FldUnitTable_Of(int32_t pool, int32_t* rowCount);

// Reads npc, bllt and srt into the tables, field by field. The first failed read (or a file that does
// not open, or an npc name of 32 bytes or more) stops the loading with "fldunittable(mem)": the rows read
// before keep their new values, that row and all later ones keep what they held. True when all three
// files were read whole.
bool FldUnitTable_Load();
// The first NPC row from 1 to 77 named `name`; 0 when none ("inv-npc_name:%s") or for null ("npc chg()").
uint16_t FldUnitTable_FindNpc(const char* name);
// The name of NPC row 1 to 77; null for 0 and past 77.
const char* FldUnitTable_NpcName(int32_t row);
// The act routine of the first NPC row from 0 to 77 named `name`; null when none.
FldUnitAct FldUnitTable_NpcAct(const char* name);

// Zeroes every field but partCount and parts.
void FldUnit_Clear(FldUnit* unit);
// Copies a row's act, surface, boxes, picture cells, life (and lifeMax), value, sound row, kind name and
// event-act level (+2, wrapping) into the unit.
void FldUnit_ApplyRow(FldUnit* unit, const FldUnitTableRow& row);
// Makes a unit from a request: cleared, serial handed out, the request's values and the pool's row
// applied, UNIT_MSG_INIT sent. A pool kind other than 1 to 3 or a row past its table is refused (false)
// and the unit is left as it was.
bool FldUnit_Spawn(FldUnit* unit, const UnitRequest& request);
// Gives an NPC another NPC kind by name; an unknown name changes nothing. False when nothing changed.
bool FldUnit_ChangeKind(FldUnit* unit, const char* name);
// Cleared, Mpc_Act / Partner_Act bound, UNIT_MSG_INIT sent.
void FldUnit_InitPlayer(FldUnit* unit);
void FldUnit_InitPartner(FldUnit* unit);
