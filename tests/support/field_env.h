// Field fixtures: builders for kind-table records, attribute files and field packs, a recording act
// routine, and a drawing fixture with the objects a Field works with (flags, status bar, event reader,
// texture slots) and a small Field.
#pragma once

#include "field/field.h"
#include "field/fld_unit.h"
#include "support/draw_env.h"

#include <cstdint>
#include <string>
#include <vector>

// One record of a "tbl" file; `name` is written after its length (npc file) unless `nameBytes` is false.
struct TblRecord {
    uint8_t surface = 0;
    int16_t sheetX = 0, sheetY = 0;
    uint8_t cellW = 16, cellH = 16;
    uint8_t soundRow = 0;
    uint8_t lockLevel = 0;
    uint8_t touchW = 6, touchH = 6, hitW = 6, hitH = 6;
    int16_t life = 1;
    uint8_t value = 0;
    std::string name;
};
std::vector<uint8_t> BuildTblRecord(const TblRecord& record, bool nameBytes);
// A record whose numbers all differ (the columns "3 -2 300 24 32 5 255 7 8 9 10 -300 200" of a kinds
// source), and the test that a table row holds its numbers.
TblRecord DistinctRecord();
constexpr const char* DISTINCT_RECORD_COLUMNS = "3 -2 300 24 32 5 255 7 8 9 10 -300 200";
void ExpectRowHolds(const FldUnitTableRow& row, const TblRecord& record);
// `count` records; record i has life i + 1 and, when named, the name "K<i>".
std::vector<uint8_t> BuildTbl(int count, bool named);

// An attribute file: width, height, the values.
std::vector<uint8_t> BuildAttr(int32_t width, int32_t height, const std::vector<uint8_t>& values);

struct PackNpc {
    uint8_t spawnFlags = 0;
    uint8_t row = 1;
    uint8_t param = 0;
    int16_t x = 0, y = 0;
    uint16_t flagNo = 0;
    std::string name;
};

struct PackSource {
    std::string title = "Test";
    std::string tileset = "tiles";
    std::string neighbours[4]; // left, right, up, down
    uint16_t gridX = 0, gridY = 0;
    uint8_t area = 0;
    uint8_t colour[3] = {0, 0, 0};
    uint16_t width = 4, height = 3;
    std::vector<uint8_t> tiles; // width x height; zeros when empty
    bool npcList = true;
    int16_t npcCount = -1; // written count; -1: the number of npcs
    std::vector<PackNpc> npcs;
};
std::vector<uint8_t> BuildPack(const PackSource& source);

// The calls an act routine received, for tests that watch who acts.
struct ActCall {
    FldUnit* unit;
    int32_t message;
    intptr_t arg;
    bool hasInput; // UNIT_MSG_ACT with an input: its masks at the time of the call
    uint32_t held, trigger;
};
extern std::vector<ActCall> g_actCalls;
// Records the call and returns false (the default handling follows).
bool RecordingAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
// Records the call; handles UNIT_MSG_WARP as the player does (position = the context's).
bool WarpingAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
int32_t CountCalls(const FldUnit* unit, int32_t message);

// Every kind row's numbers and every NPC name back to zero (the act routines stay); serial 1; the
// player state block cleared.
void ResetKindTables();
void ResetPlayerBlock();

class FieldTest : public DrawingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh field (the old one deleted) with small pools.
    void MakeField(int32_t npcs = 16, int32_t shots = 4, int32_t effects = 4);
    // Resource/field/<name>.qvattr and a 320 x 256 tileset picture Resource/field/<name>.bmp whose cell
    // (c, r) has the colour TileColour(c, r) (cell 0 and the top-left pixel the key).
    void WriteTileset(const std::string& name, int32_t attrWidth, int32_t attrHeight,
                      const std::vector<uint8_t>& attrs);
    static uint32_t TileColour(int32_t column, int32_t row);
    // Loads the field's map: `size` x `size` tiles of 0 on the attributes "ident", whose tile bytes are
    // their own attributes.
    void LoadIdentityMap(int32_t size);
    void WritePack(const std::string& name, const PackSource& source);
    // Resource/text_EN/<name>.qveve with the given sections, each ended by "<exit".
    void WriteScript(const std::string& name, const std::vector<std::string>& sections);
    // An active NPC in slot `slot` made from row `row` (spawned), with the recording routine.
    FldUnit* AddRecordedNpc(int32_t slot, int32_t row, uint8_t lockLevel);

    Field* field = nullptr;
};
