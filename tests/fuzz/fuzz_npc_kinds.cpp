// NPC routines on arbitrary kind rows: one of the swimming enemies, enemy shots, hazards or bosses is
// spawned from a row whose numbers (picture cell, boxes, sound row, life, value) come from the input,
// with an arbitrary param, spawn flags and facing, then run for frames of arbitrary map bits, MODE values,
// shot hits, player positions and held buttons; the units they request are made into free slots as the
// field does. Nothing reads or writes outside the units, their parts or the tables.
#include "engine/data_file.h"
#include "field/fld_unit_driver.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "field_fixture.h"
#include "harness.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t NPC_SLOTS = 24;
constexpr int32_t SHOT_SLOTS = 4;
constexpr int32_t EFFECT_SLOTS = 16;
constexpr int32_t FRAMES_MAX = 600;
constexpr size_t HEADER_BYTES = 17;

const int32_t ROWS[] = {27, 28, 31, 36, 37, 59, 62, 64, 67, 14, 18,
                        26, 45, 46, 47, 48, 39, 40, 41, 42, 43, 44};

struct Pool {
    std::vector<FldUnit> units;
    std::vector<FldUnitDriver> drivers;
    Pool(int32_t count, int32_t parts, FldUnitCtx* ctx) : units((size_t)count) {
        drivers.reserve((size_t)count);
        for (FldUnit& u : units) {
            drivers.emplace_back(&u, parts, ctx);
        }
    }
    FldUnitDriver* Free() {
        for (FldUnitDriver& d : drivers) {
            if (!d.IsActive()) {
                return &d;
            }
        }
        return nullptr;
    }
};

struct World {
    Map map;
    ReqUnit requests;
    FldUnitCtx ctx{};
    Pool* npcs = nullptr;
    Pool* shots = nullptr;
    Pool* effects = nullptr;
    World() {
        Fuzz_ResourceFolder();
        fuzz_field::LoadIdentMap(map, 20, 15);
        ctx.requests = &requests;
        ctx.map = &map;
        npcs = new Pool(NPC_SLOTS, 1, &ctx);
        shots = new Pool(SHOT_SLOTS, 1, &ctx);
        effects = new Pool(EFFECT_SLOTS, 1, &ctx);
    }
    void Reset() {
        requests.Clear();
        for (Pool* p : {npcs, shots, effects}) {
            for (FldUnit& u : p->units) {
                u.flags = 0;
            }
        }
    }
    void Drain() {
        UnitRequest r;
        while (requests.Pop(&r)) {
            Pool* p = r.pool == UNIT_KIND_NPC ? npcs : r.pool == UNIT_KIND_BLLT ? shots : effects;
            if (FldUnitDriver* d = p->Free()) {
                d->Spawn(r);
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World;
    if (size < HEADER_BYTES) {
        return 0;
    }
    world->Reset();
    const int32_t row = ROWS[data[0] % (sizeof ROWS / sizeof ROWS[0])];
    FldUnitTableRow& kind = g_npcTable[row];
    const FldUnitTableRow saved = kind;
    kind.cellW = data[1];
    kind.cellH = data[2];
    kind.hitW = data[3];
    kind.hitH = data[4];
    kind.touchW = data[5];
    kind.touchH = data[6];
    kind.soundRow = data[7];
    kind.life = (int16_t)(data[8] | data[9] << 8);
    kind.value = data[10];
    kind.sheetX = (int16_t)(int8_t)data[11];

    UnitRequest r{};
    r.pool = UNIT_KIND_NPC;
    r.row = (uint16_t)row;
    r.x = 160;
    r.y = 120;
    r.param = data[12];
    r.spawnFlags = data[13];
    r.dir = data[14] & 1;
    r.flagNo = data[15];
    world->npcs->drivers[0].Spawn(r);
    g_mpcX = (float)(int8_t)data[16] * 4.0f + 160.0f;
    g_mpcY = 120;

    data += HEADER_BYTES;
    size -= HEADER_BYTES;
    const int32_t frames = std::min<int32_t>((int32_t)(size / 2), FRAMES_MAX);
    for (int32_t f = 0; f < frames; ++f) {
        const uint8_t bits = data[2 * f], op = data[2 * f + 1];
        FldUnit& subject = world->npcs->units[0];
        switch (op & 3) {
        case 1:
            // Small values from the op alone; the high bits of the map byte reach the rest of the range.
            FldUnit_Send(&subject, UNIT_MSG_MODE,
                         (int16_t)((bits & 0x80 ? -1 : 1) * ((bits & 0x70) << 6 | op >> 2)), nullptr);
            break;
        case 2:
            if (FldUnitDriver* d = world->shots->Free(); d && (subject.flags & UNIT_ACTIVE)) {
                UnitRequest s{};
                s.pool = UNIT_KIND_BLLT;
                s.row = (uint16_t)((op >> 2) % BLLT_ROW_COUNT);
                s.x = subject.x;
                s.y = subject.y;
                if (d->Spawn(s)) {
                    d->GetUnit()->damage = (int8_t)(op >> 4);
                    d->GetUnit()->life = (int16_t)(op >> 6);
                    FldUnit_Send(&subject, UNIT_MSG_HIT, (intptr_t)d->GetUnit(), &world->ctx);
                }
            }
            break;
        case 3:
            g_mpcX = subject.x + (float)((int8_t)op >> 2);
            g_mpcY = subject.y + (float)(bits & 0x0F) - 8.0f;
            break;
        default:
            break;
        }
        world->ctx.playerX = g_mpcX;
        world->ctx.playerY = g_mpcY;
        const FldInput in{(uint32_t)(bits >> 4), 0};
        for (Pool* p : {world->npcs, world->shots, world->effects}) {
            for (size_t i = 0; i < p->units.size(); ++i) {
                if (p->units[i].flags & UNIT_ACTIVE) {
                    p->units[i].hitBits = (uint8_t)(bits & 0x0F);
                }
                p->drivers[i].Act(i == 0 && (bits & 0x80) ? nullptr : &in);
            }
        }
        world->Drain();
    }
    kind = saved;
    return 0;
}
