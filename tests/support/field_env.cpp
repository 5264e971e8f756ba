/*
 * Builds kind tables, attribute files and field packs as bytes in memory, and provides the fixture
 * that writes such files to the resource folder and sets up a Field to use them. The Build
 * functions append through two small writers, so the order of their calls is the file layout. The
 * act routines log to one shared list, which SetUp and TearDown empty and CountCalls reads. SetUp
 * clears the tables and player state, then makes the drawing object, the field's helper objects
 * and last the Field; TearDown deletes the Field before those helpers.
 */
#include "support/field_env.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "support/bmp_builder.h"
#include "support/field_objects.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <cstring>

std::vector<ActCall> g_actCalls;

namespace {

// Low byte first: 300 (0x012C) goes out as 2C 01. Signed values arrive cast to uint16_t, so -2 is
// written as FE FF.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

// One length byte and then the characters, without a terminator. The length has to fit that byte,
// so a string may have at most 255 characters.
void PutString(std::vector<uint8_t>& out, const std::string& s) {
    out.push_back((uint8_t)s.size());
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace

// Sixteen bytes of numbers come first, then the name. Without nameBytes a single zero takes the
// name's place, so the record is 17 bytes long whatever r.name holds.
std::vector<uint8_t> BuildTblRecord(const TblRecord& r, bool nameBytes) {
    std::vector<uint8_t> out = {r.surface};
    PutU16(out, (uint16_t)r.sheetX);
    PutU16(out, (uint16_t)r.sheetY);
    out.insert(out.end(), {r.cellW, r.cellH, r.soundRow, r.lockLevel, r.touchW, r.touchH, r.hitW, r.hitH});
    PutU16(out, (uint16_t)r.life);
    out.push_back(r.value);
    if (nameBytes) {
        PutString(out, r.name);
    } else {
        out.push_back(0);
    }
    return out;
}

// With no number used twice, a test notices two swapped columns. -2, 300 and -300 need both bytes
// and the sign, while 200 and 255 would turn negative if a byte were read as signed.
TblRecord DistinctRecord() {
    TblRecord r;
    r.surface = 3;
    r.sheetX = -2;
    r.sheetY = 300;
    r.cellW = 24;
    r.cellH = 32;
    r.soundRow = 5;
    r.lockLevel = 255;
    r.touchW = 7;
    r.touchH = 8;
    r.hitW = 9;
    r.hitH = 10;
    r.life = -300;
    r.value = 200;
    return r;
}

// EXPECT rather than ASSERT, so one run reports each column that differs. The name is not
// compared.
void ExpectRowHolds(const FldUnitTableRow& row, const TblRecord& r) {
    EXPECT_EQ(row.surface, r.surface);
    EXPECT_EQ(row.sheetX, r.sheetX);
    EXPECT_EQ(row.sheetY, r.sheetY);
    EXPECT_EQ(row.cellW, r.cellW);
    EXPECT_EQ(row.cellH, r.cellH);
    EXPECT_EQ(row.soundRow, r.soundRow);
    EXPECT_EQ(row.lockLevel, r.lockLevel);
    EXPECT_EQ(row.touchW, r.touchW);
    EXPECT_EQ(row.touchH, r.touchH);
    EXPECT_EQ(row.hitW, r.hitW);
    EXPECT_EQ(row.hitH, r.hitH);
    EXPECT_EQ(row.life, r.life);
    EXPECT_EQ(row.value, r.value);
}

std::vector<uint8_t> BuildTbl(int count, bool named) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        TblRecord r;
        // Life starts at 1, so the first loaded row can be told from a row that ResetKindTables
        // has cleared.
        r.life = (int16_t)(i + 1);
        r.name = named ? "K" + std::to_string(i) : "";
        const std::vector<uint8_t> bytes = BuildTblRecord(r, named);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// The number of values is not checked against width * height; they go out as given.
std::vector<uint8_t> BuildAttr(int32_t width, int32_t height, const std::vector<uint8_t>& values) {
    std::vector<uint8_t> out;
    PutU16(out, (uint16_t)width);
    PutU16(out, (uint16_t)height);
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

std::vector<uint8_t> BuildPack(const PackSource& s) {
    std::vector<uint8_t> out;
    PutString(out, s.title);
    PutString(out, s.tileset);
    for (const std::string& n : s.neighbours) {
        PutString(out, n);
    }
    PutU16(out, s.gridX);
    PutU16(out, s.gridY);
    out.push_back(s.area);
    out.insert(out.end(), s.colour, s.colour + 3);
    PutU16(out, s.width);
    PutU16(out, s.height);
    std::vector<uint8_t> tiles = s.tiles;
    // Pads with zeros or cuts, so the tile block agrees with the written size: the default 4 x 3
    // without tiles gives twelve zero bytes.
    tiles.resize((size_t)s.width * s.height, 0);
    out.insert(out.end(), tiles.begin(), tiles.end());
    // Without the list the pack ends right after the tiles, with no count at all.
    if (s.npcList) {
        // A count of 0 or more replaces the real number but not the records: npcCount 0 with two
        // npcs writes the count 0 and still both of them.
        PutU16(out, (uint16_t)(s.npcCount >= 0 ? s.npcCount : (int16_t)s.npcs.size()));
        for (const PackNpc& n : s.npcs) {
            out.insert(out.end(), {n.spawnFlags, n.row, n.param});
            PutU16(out, (uint16_t)n.x);
            PutU16(out, (uint16_t)n.y);
            PutU16(out, n.flagNo);
            PutString(out, n.name);
        }
    }
    return out;
}

namespace {

void Record(FldUnit* unit, int32_t message, intptr_t arg) {
    // The argument is read as an input only for UNIT_MSG_ACT, and may be null even then. The masks
    // are copied at once, because the input behind the pointer can change before the test looks at
    // the log.
    const FldInput* input = message == UNIT_MSG_ACT ? reinterpret_cast<const FldInput*>(arg) : nullptr;
    g_actCalls.push_back(
        {unit, message, arg, input != nullptr, input ? input->held : 0, input ? input->trigger : 0});
}

} // namespace

bool RecordingAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    Record(unit, message, arg);
    return false;
}

bool WarpingAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    Record(unit, message, arg);
    // A warp without a context falls through to false, like the other messages, and leaves the
    // position alone.
    if (message == UNIT_MSG_WARP && ctx) {
        unit->x = ctx->x;
        unit->y = ctx->y;
        return true;
    }
    return false;
}

int32_t CountCalls(const FldUnit* unit, int32_t message) {
    int32_t n = 0;
    for (const ActCall& c : g_actCalls) {
        n += c.unit == unit && c.message == message;
    }
    return n;
}

void ResetKindTables() {
    for (int32_t pool : {UNIT_KIND_NPC, UNIT_KIND_BLLT, UNIT_KIND_SRT}) {
        int32_t count = 0;
        FldUnitTableRow* rows = FldUnitTable_Of(pool, &count);
        for (int32_t i = 0; i < count; ++i) {
            // Starting from a zeroed row and carrying over just act and name clears a number field
            // added to the row type later as well.
            FldUnitTableRow fresh{};
            fresh.act = rows[i].act;
            fresh.name = rows[i].name;
            rows[i] = fresh;
        }
    }
    std::memset(g_npcNames, 0, sizeof g_npcNames);
    g_unitSerial = 1;
}

// The game fixtures call this too: these globals outlive a test and would otherwise carry its
// values into the next one.
void ResetPlayerBlock() {
    g_mpcX = g_mpcY = g_cameraFocusX = g_cameraFocusY = 0;
    g_money = 0;
    g_mpcLifeMax = g_mpcLife = g_mealNext = g_meal = 0;
    g_mealLevel = g_jewels = g_partner = g_mpcState = g_thumb = g_mpcDashing = 0;
    std::memset(g_toggleFlags, 0, sizeof g_toggleFlags);
}

void FieldTest::SetUp() {
    DrawingTest::SetUp();
    ResetKindTables();
    ResetPlayerBlock();
    g_actCalls.clear();
    g_draw = new QvDraw(QVDRAW_TEXTURE_SLOTS, QVDRAW_RECT_LISTS);
    for (int32_t slot : {0, 2, 3, 4, 5}) {
        g_draw->CreateTexture(slot, 4095, 320, 240);
    }
    g_draw->SetGrid(4, 16, 16);
    for (int32_t list = 0; list < QVDRAW_RECT_LISTS; ++list) {
        g_draw->CreateRectList(list, 64, 0, 0, 0, 255);
    }
    FieldObjects_Make(1 << 16);
    MakeField();
}

void FieldTest::TearDown() {
    // Both pointers refer to the same object, so it is deleted through one and both are cleared.
    delete field;
    field = nullptr;
    g_field = nullptr;
    FieldObjects_Free();
    g_actCalls.clear();
    ResetKindTables();
    ResetPlayerBlock();
    DrawingTest::TearDown();
}

// Replaces the field, so pointers into the old one's pools, such as a unit from AddRecordedNpc,
// are invalid afterwards. On the first call field is null and the delete does nothing.
void FieldTest::MakeField(int32_t npcs, int32_t shots, int32_t effects) {
    delete field;
    field = new Field(npcs, shots, effects);
    g_field = field;
    field->SetView(0);
}

// Green rises by 12 per column and red by 12 per row, so a pixel tells its cell: (1, 2) gives
// 0x282C34. In column 19 green passes 255 and carries one into red, which stays distinct because
// rows are 12 apart.
uint32_t FieldTest::TileColour(int32_t column, int32_t row) {
    return 0x102030u + (uint32_t)column * 0x000C00u + (uint32_t)row * 0x0C0000u + 4u;
}

void FieldTest::LoadIdentityMap(int32_t size) {
    std::vector<uint8_t> attrs(256);
    for (int i = 0; i < 256; ++i) {
        attrs[(size_t)i] = (uint8_t)i;
    }
    folder->WriteResource("field/ident.qvattr", BuildAttr(16, 16, attrs));
    // Width and height as 16-bit values with the high byte fixed at 0, so size may be at most 255.
    std::vector<uint8_t> block = {(uint8_t)size, 0, (uint8_t)size, 0};
    block.resize(4 + (size_t)(size * size), 0);
    folder->WriteResource("field/block", block);
    InputFile in("field", "block", "rb");
    // A failing ASSERT leaves only this helper; the calling test runs on unless it checks for a
    // fatal failure itself.
    ASSERT_TRUE(field->map->Load(in, nullptr));
    ASSERT_TRUE(field->map->LoadAttr("ident"));
}

void FieldTest::WriteTileset(const std::string& name, int32_t attrWidth, int32_t attrHeight,
                             const std::vector<uint8_t>& attrs) {
    folder->WriteResource("field/" + name + ".qvattr", BuildAttr(attrWidth, attrHeight, attrs));
    const uint32_t key = 0xFF00FF;
    std::vector<uint32_t> pixels(320 * 256);
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            // Integer division finds the 16-pixel cell: pixel (40, 20) lies in cell (2, 1).
            const int32_t c = x / 16, r = y / 16;
            pixels[(size_t)y * 320 + x] = (c == 0 && r == 0) ? key : TileColour(c, r);
        }
    }
    folder->WriteResource("field/" + name + ".bmp", BuildBmp24(320, 256, pixels));
}

void FieldTest::WritePack(const std::string& name, const PackSource& source) {
    folder->WriteResource("field/" + name + ".qvpack", BuildPack(source));
}

void FieldTest::WriteScript(const std::string& name, const std::vector<std::string>& sections) {
    std::string text = "Script of a test field.\n";
    for (const std::string& s : sections) {
        // Each entry is a section's name: "A" becomes the line *'A' followed by <exit. The closing
        // *= line comes once, after the last section.
        text += "*'" + s + "'\n<exit\n";
    }
    folder->WriteResourceText("text_EN/" + name + ".qveve", text + "*=\n");
}

FldUnit* FieldTest::AddRecordedNpc(int32_t slot, int32_t row, uint8_t lockLevel) {
    UnitRequest r{};
    r.pool = UNIT_KIND_NPC;
    r.row = (uint16_t)row;
    if (!field->npcDrivers[(size_t)slot].Spawn(r)) {
        return nullptr;
    }
    FldUnit* u = &field->npcs[(size_t)slot];
    // Set after the spawn, so that they replace what it put there. A failed spawn has already
    // returned null, which the test has to check.
    u->act = RecordingAct;
    u->lockLevel = lockLevel;
    return u;
}
