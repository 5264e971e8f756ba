// Collision from arbitrary bytes: a 4 x 4 map whose tile bytes are their own attributes, then up to
// eight units with their boxes, masks, contact bits and motion, run for a few frames through the driver
// (act, contact with the others, the map). Positions and velocities stay finite; nothing reads or writes
// outside the map or the parts.
#include "engine/data_file.h"
#include "field/fld_unit_driver.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "field_fixture.h"
#include "harness.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t SIDE = 4;
constexpr int32_t UNITS_MAX = 8;
constexpr int32_t FRAMES = 8;
constexpr size_t UNIT_BYTES = 14;

// Moves the unit by its velocity, as a routine does.
bool MovingAct(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message == UNIT_MSG_ACT) {
        unit->x += unit->vx;
        unit->y += unit->vy;
        return true;
    }
    return false;
}

struct World {
    Map map;
    ReqUnit requests;
    FldUnitCtx ctx{};
    World() {
        Fuzz_ResourceFolder();
        fuzz_field::LoadIdentMap(map, SIDE, SIDE);
        ctx.requests = &requests;
        ctx.map = &map;
    }
};

bool Finite(const FldUnit& u) {
    return std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.vx) && std::isfinite(u.vy);
}

int16_t Get16(const uint8_t* p) {
    return (int16_t)(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World;
    if (size < SIDE * SIDE) {
        return 0;
    }
    for (int32_t i = 0; i < SIDE * SIDE; ++i) {
        world->map.SetTile(i % SIDE, i / SIDE, data[i]);
    }
    data += SIDE * SIDE;
    size -= SIDE * SIDE;
    world->requests.Clear();

    const int32_t count = (int32_t)std::min<size_t>(size / UNIT_BYTES, UNITS_MAX);
    FldUnit units[UNITS_MAX] = {};
    std::vector<FldUnitDriver> drivers;
    drivers.reserve(UNITS_MAX);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + (size_t)i * UNIT_BYTES;
        drivers.emplace_back(&units[i], 1, &world->ctx);
        FldUnit& u = units[i];
        u.flags = UNIT_ACTIVE;
        u.act = MovingAct;
        // Positions in quarter pixels around the map, velocities in eighths.
        u.x = (float)Get16(p) / 4.0f;
        u.y = (float)Get16(p + 2) / 4.0f;
        u.vx = (float)(int8_t)p[4] / 8.0f;
        u.vy = (float)(int8_t)p[5] / 8.0f;
        u.hitW = p[6];
        u.hitH = p[7];
        u.touchW = p[8];
        u.touchH = p[9];
        u.mapMask = p[10];
        u.contactBits = p[11];
        u.hitBitsPrev = p[12];
        u.hitBits = p[13];
    }
    for (int32_t frame = 0; frame < FRAMES; ++frame) {
        for (int32_t i = 0; i < count; ++i) {
            drivers[(size_t)i].Act(nullptr);
            drivers[(size_t)i].HitUnits(units, count);
            drivers[(size_t)i].HitMap(&world->map);
            if (!Finite(units[i])) {
                std::abort();
            }
        }
    }
    if (world->requests.GetCount() > world->requests.GetCapacity()) {
        std::abort();
    }
    return 0;
}
