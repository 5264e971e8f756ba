// The allies and the scenery and event NPCs from arbitrary bytes: a 6 x 6 map whose tile bytes are their
// own attributes, up to eight NPCs of these kinds with random params, spawn flags, flag numbers, places
// and facings, then per frame one byte of buttons and one of events (a MODE to one of them, a game flag
// toggled, a removal, a kind change) through the field's own frame. Positions stay finite, game flag 0 is
// never set, and no shot keeps an owner that is no longer active.
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/fld_unit.h"
#include "field/fld_unit_driver.h"
#include "field/trail.h"
#include "field_fixture.h"
#include "harness.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t SIDE = 6;
constexpr int32_t NPCS_MAX = 8;
constexpr size_t NPC_BYTES = 8;
constexpr int32_t FRAMES_MAX = 300;
constexpr int32_t ROWS[] = {6,  7,  8,  10, 11, 12, 15, 16, 17, 19, 20, 25,
                            29, 30, 32, 49, 50, 60, 65, 66, 68, 76, 77};
constexpr int32_t ROW_COUNT = (int32_t)(sizeof ROWS / sizeof ROWS[0]);
constexpr const char* KIND_NAMES[] = {"Ally", "Pod", "Lamp", "Destruct"};

Field* Pool() {
    static Field* field = [] {
        FuzzField_Get();
        for (int32_t i = 0; i < NPC_ROW_COUNT; ++i) {
            g_npcTable[i].cellW = g_npcTable[i].cellH = 16;
            g_npcTable[i].touchW = g_npcTable[i].touchH = 8;
            g_npcTable[i].hitW = g_npcTable[i].hitH = 6;
        }
        const struct {
            int32_t row;
            const char* name;
        } names[] = {{6, "Ally"}, {68, "Pod"}, {76, "Lamp"}, {32, "Destruct"}};
        for (const auto& n : names) {
            std::snprintf(g_npcNames[n.row], NPC_NAME_SIZE, "%s", n.name);
            g_npcTable[n.row].name = g_npcNames[n.row];
        }
        auto* f = FuzzField_MakeOpen("Props", "props", SIDE, SIDE, "P0", 16, 24, 32);
        return f;
    }();
    g_field = field;
    return field;
}

bool Finite(const FldUnit& u) {
    return std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.vx) && std::isfinite(u.vy);
}

bool IsActiveUnit(const Field& f, const FldUnit* u) {
    return u == &f.player || u == &f.partner || (u->flags & UNIT_ACTIVE);
}

void Check(const Field& f) {
    for (const FldUnit& n : f.npcs) {
        if ((n.flags & UNIT_ACTIVE) && !Finite(n)) {
            std::abort();
        }
    }
    for (const FldUnit& s : f.shots) {
        if ((s.flags & UNIT_ACTIVE) && s.owner && !IsActiveUnit(f, s.owner)) {
            std::abort();
        }
    }
    if (g_gameFlags->Test(0)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field* f = Pool();
    const size_t head = 3 + SIDE * SIDE;
    if (size < head) {
        return 0;
    }
    for (int32_t i = 0; i < SIDE * SIDE; ++i) {
        f->map->SetTile(i % SIDE, i / SIDE, data[3 + i]);
    }
    FldUnitDriver_DeactivateAll(f->npcDrivers.data(), f->npcCount);
    FldUnitDriver_DeactivateAll(f->shotDrivers.data(), f->shotCount);
    f->requests->Clear();
    f->Reset();
    g_gameFlags->ClearAll();
    g_mpcLife = g_mpcLifeMax = 8;
    g_bgMode = data[0] % 5;
    f->PlacePlayer(16.0f + (float)(data[1] % 64), 16.0f + (float)(data[2] % 64));
    f->trail->Record(f->player.x, f->player.y);
    g_npcTable[68].value = data[0]; // the pod's weapon until a MODE: any byte

    const size_t npcCount = std::min<size_t>((size - head) / NPC_BYTES, NPCS_MAX);
    for (size_t i = 0; i < npcCount; ++i) {
        const uint8_t* p = data + head + i * NPC_BYTES;
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        r.row = (uint16_t)ROWS[p[0] % ROW_COUNT];
        r.param = p[1];
        r.spawnFlags = (uint8_t)(p[2] & ~UNIT_ACTIVE);
        r.flagNo = (uint16_t)(p[3] % 8 == 7 ? (p[3] << 8) | p[4] : p[3] % 8); // mostly small, shared numbers
        r.x = (float)(p[5] % 96);
        r.y = (float)(p[6] % 96);
        r.dir = p[7] & 1;
        std::snprintf(r.name, sizeof r.name, "P%zu", i);
        FldUnitDriver_SpawnFirstFree(f->npcDrivers.data(), f->npcCount, r);
    }
    const uint8_t* steps = data + head + npcCount * NPC_BYTES;
    const int32_t frames = (int32_t)std::min<size_t>((size - head - npcCount * NPC_BYTES) / 2, FRAMES_MAX);

    uint32_t previous = 0;
    for (int32_t i = 0; i < frames; ++i) {
        const uint8_t b = steps[2 * i], e = steps[2 * i + 1];
        const uint32_t held = ((b & 1) ? KEY_LEFT : 0) | ((b & 2) ? KEY_RIGHT : 0) | ((b & 4) ? KEY_SHOT : 0);
        char name[8];
        std::snprintf(name, sizeof name, "P%d", (e >> 3) % NPCS_MAX);
        switch (e & 7) {
        case 1:
            f->SwitchNpcs(name, (int8_t)b);
            break;
        case 2:
            f->SwitchNpcs(name, (e >> 6) + (b & 15) * 1000 - 3);
            break;
        case 3:
            g_gameFlags->Toggle(1 + b % 7);
            break;
        case 4:
            if (b & 0x80) {
                f->RemoveNpcs(name);
            } else {
                f->RemoveNpc(name);
            }
            break;
        case 5:
            f->ChangeNpcKind(name, KIND_NAMES[b % 4]);
            break;
        default:
            break;
        }
        f->UpdateWith(FldInput{held, held & ~previous}, (b >> 5) == 7 ? 2 : 0, false);
        previous = held;
        Check(*f);
    }
    return 0;
}
