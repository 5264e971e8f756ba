/*
 * Steps a small field of units one frame at a time and records what comes of it. Tests put units
 * in directly with Spawn or Npc, advance them with Frame or its wrappers, then look at the units,
 * the `made` list and the recorded audio calls. Within a frame the drivers act first; requests
 * waiting in the field's queue become units only after that, so a unit made this way first acts in
 * the following frame. SetUp fixes the random seed and fills the sound bank, which makes runs
 * repeatable and sounds countable.
 */
#include "support/units_env.h"

#include "engine/data_file.h"
#include "engine/rand.h"
#include "field/eve_reader.h"
#include "field/map.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

void UnitsTest::SetUp() {
    FieldTest::SetUp();
    g_seBank = new SeBank(SE_SLOT_COUNT);
    // Slot 0 is left without a wave; the slots from 1 up each get one.
    for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
        g_seBank->CreateWave(slot, SE_WAVE_PULSE, 0.5f);
    }
    // Clears the record after the bank is filled, so Played counts from the start of the test.
    Headless_ClearAudioCalls();
    Rand_Seed(1);
    field->playerDriver->InitPlayer();
    field->partnerDriver->InitPartner();
    // Comes after InitPartner, so the partner starts inactive; a test that wants it sets the flags
    // itself.
    field->partner.flags = 0;
}

void UnitsTest::TearDown() {
    delete g_seBank;
    g_seBank = nullptr;
    FieldTest::TearDown();
}

void UnitsTest::Frame(uint32_t held, uint32_t trigger, bool playerActs) {
    const FldInput in{held, trigger};
    if (playerActs) {
        field->playerDriver->Act(&in);
    }
    field->partnerDriver->Act(&in);
    for (int32_t i = 0; i < field->npcEnd; ++i) {
        field->npcDrivers[(size_t)i].Act(&in);
    }
    for (FldUnitDriver& d : field->shotDrivers) {
        d.Act(&in);
    }
    for (FldUnitDriver& d : field->effectDrivers) {
        d.Act(&in);
    }
    // Runs before the frame number goes up, so requests from the first frame are recorded with
    // frame 0.
    MakeRequested();
    ++frameNo;
}

// Writes the global table itself, so the values apply to all NPC rows at once and are not undone
// here.
void UnitsTest::SizeNpcRows(uint8_t box, int16_t life) {
    for (FldUnitTableRow& row : g_npcTable) {
        row.cellW = row.cellH = 16;
        row.hitW = row.hitH = box;
        row.touchW = row.touchH = box;
        row.life = life;
    }
}

// The position is held in the unit, in two globals and in the field's context; setting just one
// would let routines see different places.
void UnitsTest::PlayerAt(float x, float y) {
    player().x = g_mpcX = field->ctx.playerX = x;
    player().y = g_mpcY = field->ctx.playerY = y;
}

FldUnit* UnitsTest::Npc(int32_t row, int32_t param, int32_t dir, float x, float y) {
    FldUnit* u = Spawn(UNIT_KIND_NPC, row, x, y, dir, param);
    // An EXPECT lets the test go on, so the caller can still get null back.
    EXPECT_NE(u, nullptr);
    return u;
}

void UnitsTest::Frames(int32_t count, FldUnit* unit, uint8_t hit, uint32_t held) {
    for (int32_t i = 0; i < count; ++i) {
        // The bits are set again before each frame, but not on a unit whose flags are already 0.
        if (unit->flags) {
            unit->hitBits = hit;
        }
        Frame(held, 0, false);
    }
}

// All messages go to one zeroed unit outside any driver, with INIT first, so later messages see
// the state that the earlier ones left.
void UnitsTest::ExpectHandled(const HandledCase& c, int16_t modeValue) {
    FldUnit u{};
    EXPECT_TRUE(c.act(&u, UNIT_MSG_INIT, 0, nullptr));
    EXPECT_TRUE(c.act(&u, UNIT_MSG_ACT, 0, &field->ctx));
    EXPECT_EQ(c.act(&u, UNIT_MSG_HIT, 0, &field->ctx), c.hit);
    EXPECT_EQ(c.act(&u, UNIT_MSG_MODE, modeValue, nullptr), c.mode);
    EXPECT_EQ(c.act(&u, UNIT_MSG_PLACE, 0, &field->ctx), c.place);
    for (int32_t m : {UNIT_MSG_DRAWPOS, UNIT_MSG_WARP, UNIT_MSG_RESET, UNIT_MSG_VANISH}) {
        EXPECT_FALSE(c.act(&u, m, 0, nullptr)) << m;
    }
}

// Counts from 1: a unit that goes in the third frame gives 3, and one already gone gives 1.
int32_t UnitsTest::FramesToGo(FldUnit* unit, int32_t limit, uint8_t hit) {
    for (int32_t n = 1; n <= limit; ++n) {
        Frames(1, unit, hit);
        if (!unit->flags) {
            return n;
        }
    }
    return -1;
}

std::vector<UnitsTest::Made> UnitsTest::MadeOf(int32_t pool, int32_t row) const {
    std::vector<Made> out;
    for (const Made& m : made) {
        if (m.request.pool == pool && m.request.row == row) {
            out.push_back(m);
        }
    }
    return out;
}

// Empties the queue without making units or adding to `made`. Frame drains the same queue, so call
// this before the next frame.
std::vector<UnitRequest> UnitsTest::TakeRequests() {
    std::vector<UnitRequest> out;
    UnitRequest r;
    while (field->requests->Pop(&r)) {
        out.push_back(r);
    }
    return out;
}

void UnitsTest::MakeRequested() {
    UnitRequest r;
    while (field->requests->Pop(&r)) {
        bool ok = false;
        switch (r.pool) {
        case UNIT_KIND_NPC:
            ok = FldUnitDriver_SpawnFirstFree(field->npcDrivers.data(), field->npcCount, r);
            break;
        case UNIT_KIND_BLLT:
            ok = FldUnitDriver_SpawnFirstFree(field->shotDrivers.data(), field->shotCount, r);
            break;
        case UNIT_KIND_SRT:
            ok = FldUnitDriver_SpawnFirstFree(field->effectDrivers.data(), field->effectCount, r);
            break;
        default:
            break;
        }
        // A refused request, or one for an unknown pool, is recorded too, with `made` false.
        made.push_back(Made{r, frameNo, ok});
    }
}

// Goes past the request queue, so the unit exists on return. Row is cut to 16 bits and param to 8,
// so a param of 256 becomes 0. Just the first inactive driver is tried; if it refuses, the result
// is null.
FldUnit* UnitsTest::Spawn(int32_t pool, int32_t row, float x, float y, int32_t dir, int32_t param,
                          FldUnit* owner) {
    UnitRequest r{};
    r.pool = pool;
    r.row = (uint16_t)row;
    r.x = x;
    r.y = y;
    r.dir = dir;
    r.param = (uint8_t)param;
    r.owner = owner;
    std::vector<FldUnitDriver>& drivers = pool == UNIT_KIND_NPC    ? field->npcDrivers
                                          : pool == UNIT_KIND_BLLT ? field->shotDrivers
                                                                   : field->effectDrivers;
    for (FldUnitDriver& d : drivers) {
        if (!d.IsActive()) {
            return d.Spawn(r) ? d.GetUnit() : nullptr;
        }
    }
    return nullptr;
}

std::vector<FldUnit*> UnitsTest::Active(int32_t pool, int32_t row) {
    std::vector<FldUnit>& units = pool == UNIT_KIND_NPC    ? field->npcs
                                  : pool == UNIT_KIND_BLLT ? field->shots
                                                           : field->effects;
    int32_t count = 0;
    const FldUnitTableRow* table = FldUnitTable_Of(pool, &count);
    std::vector<FldUnit*> out;
    for (FldUnit& u : units) {
        // Units are matched by their act routine, so rows that share a routine are found together.
        // The range check must stand before table[row].
        if ((u.flags & UNIT_ACTIVE) && row >= 0 && row < count && u.act == table[row].act) {
            out.push_back(&u);
        }
    }
    return out;
}

std::vector<int32_t> UnitsTest::Played() const {
    std::vector<int32_t> out;
    for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
        if (c.kind == AUDIO_CALL_PLAY_ONCE) {
            out.push_back(c.slot);
        }
    }
    return out;
}

int32_t UnitsTest::PlayedCount(int32_t slot) const {
    int32_t n = 0;
    for (int32_t s : Played()) {
        n += s == slot;
    }
    return n;
}

void UnitsTest::ClearSounds() {
    Headless_ClearAudioCalls();
}

void UnitsTest::LoadScript(const std::vector<std::string>& sections) {
    WriteScript("events", sections);
    ASSERT_TRUE(g_eveReader->Load("events", false));
}

// Width and height come first as two little-endian bytes each, then one byte a tile: 20 by 15
// tiles make 4 + 300 = 304 bytes.
void UnitsTest::LoadOpenMap(uint16_t w, uint16_t h) {
    std::vector<uint8_t> bytes = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8)};
    bytes.resize(4 + (size_t)w * h, 0);
    folder->WriteResource("field/open", bytes);
    InputFile in("field", "open", "rb");
    ASSERT_TRUE(field->map->Load(in, nullptr));
}
