// Every weapon in a small field from arbitrary bytes: the shot kinds' numbers (boxes, life, damage, cells),
// the tiles of an 8 x 6 pool whose tile bytes are their own attributes, a target NPC, the player's and
// the partner's weapons, then one byte of buttons per frame through the field's own frame. Positions stay
// finite, and once every shot has ended no live shot is left counted on the player or the partner.
#include "engine/touch_pad.h"
#include "field/fld_unit.h"
#include "field/fld_unit_driver.h"
#include "field_fixture.h"
#include "harness.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t SIDE_W = 8, SIDE_H = 6;
constexpr size_t ROW_BYTES = 9;
constexpr size_t HEAD_BYTES = 8;
constexpr int32_t FRAMES_MAX = 400;
constexpr int32_t IDLE_FRAMES = 700;

Field* Pool() {
    static Field* field = [] {
        auto* f = FuzzField_MakeOpen("Pool", "pool", SIDE_W, SIDE_H, "Dead", 8, 24, 32);
        return f;
    }();
    g_field = field;
    return field;
}

bool Finite(const FldUnit& u) {
    return std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.vx) && std::isfinite(u.vy);
}

void Check(const Field& f) {
    if (!Finite(f.player) || !Finite(f.partner)) {
        std::abort();
    }
    for (const FldUnit& s : f.shots) {
        if ((s.flags & UNIT_ACTIVE) && !Finite(s)) {
            std::abort();
        }
    }
}

bool AnyShot(const Field& f) {
    for (const FldUnit& s : f.shots) {
        if (s.flags & UNIT_ACTIVE) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field* f = Pool();
    const size_t fixed = HEAD_BYTES + ROW_BYTES * BLLT_ROW_COUNT + SIDE_W * SIDE_H;
    if (size < fixed) {
        return 0;
    }
    const uint8_t* head = data;
    for (int32_t i = 0; i < BLLT_ROW_COUNT; ++i) {
        const uint8_t* p = data + HEAD_BYTES + (size_t)i * ROW_BYTES;
        FldUnitTableRow& row = g_blltTable[i];
        row.surface = 3;
        row.touchW = p[0];
        row.touchH = p[1];
        row.hitW = p[2];
        row.hitH = p[3];
        row.life = (int16_t)(p[4] | (p[5] << 8));
        row.value = p[6];
        row.cellW = p[7];
        row.cellH = p[8];
    }
    const uint8_t* tiles = data + HEAD_BYTES + ROW_BYTES * BLLT_ROW_COUNT;
    for (int32_t i = 0; i < SIDE_W * SIDE_H; ++i) {
        f->map->SetTile(i % SIDE_W, i / SIDE_W, tiles[i]);
    }
    const uint8_t* buttons = data + fixed;
    const int32_t frames = (int32_t)std::min<size_t>(size - fixed, FRAMES_MAX);

    FldUnitDriver_DeactivateAll(f->npcDrivers.data(), f->npcCount);
    f->requests->Clear();
    f->Reset();
    g_mpcLife = g_mpcLifeMax = 8;
    g_bgMode = head[2] % 5;
    f->PlacePlayer(16.0f + (float)(head[3] % 96), 16.0f + (float)(head[4] % 64));
    f->player.dir = head[2] >> 7;
    f->SetPartner((head[2] >> 6) & 1);
    f->Equip(head[0] % 12, head[1] % 12); // 11: a number outside the weapon table
    // A target for the poison and the bomb, at a place and with a life from the input.
    UnitRequest r{};
    r.pool = UNIT_KIND_NPC;
    r.row = 1;
    r.x = (float)(head[5] % 128);
    r.y = (float)(head[6] % 96);
    if (FldUnitDriver_SpawnFirstFree(f->npcDrivers.data(), f->npcCount, r)) {
        f->npcs[0].life = (int16_t)(int8_t)head[7];
    }

    uint32_t previous = 0;
    for (int32_t i = 0; i < frames; ++i) {
        const uint32_t b = buttons[i];
        const uint32_t held = ((b & 1) ? KEY_LEFT : 0) | ((b & 2) ? KEY_RIGHT : 0) |
                              ((b & 4) ? KEY_SWIM : 0) | ((b & 8) ? KEY_SHOT : 0) | ((b & 16) ? KEY_UP : 0);
        const int32_t lock = (b >> 5) == 7 ? 1 : 0; // now and then an event lock ends the dashes
        f->UpdateWith(FldInput{held, held & ~previous}, lock, (b >> 5) == 6);
        previous = held;
        Check(*f);
    }
    for (int32_t i = 0; i < IDLE_FRAMES && AnyShot(*f); ++i) {
        f->UpdateWith(FldInput{0, 0}, 0, false);
        Check(*f);
    }
    if (!AnyShot(*f) && (f->player.liveShots != 0 || f->partner.liveShots != 0)) {
        std::abort();
    }
    return 0;
}
