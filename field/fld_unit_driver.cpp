/*
 * Takes one unit slot through a frame: behaviour, collision with the tile map and with other
 * units, and drawing. The collision passes work on local copies of the position and hand the
 * result over through the context with UNIT_MSG_PLACE. Both add to hitBits, which Act moves to
 * hitBitsPrev and clears after its message, so the act handler sees the bits gathered since the
 * previous Act. The map pass clamps against whole walls first and then lets TestTile settle each
 * sampled edge tile.
 */
#include "field/fld_unit_driver.h"

#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "sound/se_bank.h"
#include "units/unit_msg.h"

#include <cmath>
#include <new>

namespace {

// Frames after which a damage number's sum starts again.
constexpr uint8_t POP_AGE_MAX = 60;
// A unit draws at most this many parts (partCount is a byte).
constexpr int32_t PART_CAPACITY_MAX = 255;
constexpr int32_t SE_BREAK = 13;
constexpr int32_t SRT_ROW_CRUMBLE = 2;
// Half a tile, and the largest tile index a position maps to: far outside every map, also as the 16-bit
// number the map takes.
constexpr float HALF_TILE = 8.0f;
// A three-tile box adds up to 2 to this index: 0x7FFD + 2 = 0x7FFF, the largest value that stays
// positive when Map::Hit narrows it to 16 bits.
constexpr int32_t TILE_INDEX_MAX = 0x7FFD;

// The first tile column (or row) of a map box at position v: the integer part of v, less `back`, over 16,
// truncated; -1 for a negative (or undefined) position.
int32_t FirstTile(float v, int32_t back) {
    // Written as a negation so that NaN, which fails every ordered comparison, also ends here and
    // does not reach the integer cast.
    if (!(v >= 0.0f)) {
        return -1;
    }
    if (v >= (float)(TILE_INDEX_MAX * MAP_TILE_SIZE)) {
        return TILE_INDEX_MAX;
    }
    // Truncation is toward zero: with back 8, position 100 gives 92 / 16 = 5, and position 5 gives
    // -3 / 16 = 0, so a wide box at the map's edge starts at tile 0, not -1.
    return ((int32_t)v - back) / MAP_TILE_SIZE;
}

// Tiles are centred on multiples of 16, not cornered there: tile 6 has its centre at 96 and covers
// 88 to 104.
float TileCentre(int32_t t) {
    return (float)(t * MAP_TILE_SIZE);
}

// One tile of the tile pass: attribute t at centre (a, b) against the unit's map box at (x, y). May move
// (x, y) and change the unit's velocity; returns the bits it found.
uint8_t TestTile(FldUnit* u, int32_t t, float a, float b, float& x, float& y, float hw, float hh) {
    switch (t) {
    case MAP_ATTR_SOLID:
    case MAP_ATTR_BREAKABLE:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22: {
        // Strict comparisons: a box that just touches the tile does not overlap it. A unit already
        // pushed flush by the wall step or by an earlier tile is therefore left alone here.
        if (!(x + hw > a - HALF_TILE && x - hw < a + HALF_TILE && y + hh > b - HALF_TILE &&
              y - hh < b + HALF_TILE)) {
            return 0;
        }
        // Must come before the push-out: a breaker reports the block without being moved, and
        // HitMap ends its pass on this bit.
        if (t == MAP_ATTR_BREAKABLE && (u->contactBits & UNIT_CONTACT_BREAKER)) {
            return HIT_BREAK;
        }
        const float dx = std::fabs(x - a);
        const float dy = std::fabs(y - b);
        // The larger distance picks the side to leave by, and the 0.9 tips near-diagonal contacts
        // toward floor or ceiling: dx 10, dy 8 gives 9 > 8, a side hit, while dx 10, dy 9.5 is a
        // vertical one.
        if (dx * 0.9f > dy) {
            if (a > x) {
                x = a - HALF_TILE - hw;
                return HIT_RIGHT;
            }
            x = a + HALF_TILE + hw;
            return HIT_LEFT;
        }
        if (b > y) {
            y = b - HALF_TILE - hh;
            return HIT_FLOOR;
        }
        y = b + HALF_TILE + hh;
        return HIT_CEILING;
    }
    case MAP_ATTR_AIR:
        // No overlap test: one sampled edge tile of this attribute is enough.
        return HIT_AIR;
    case MAP_ATTR_DAMAGE:
        return x + hw > a - 3.0f && x - hw < a + 3.0f && y + hh > b - 3.0f && y - hh < b + 3.0f ? HIT_DAMAGE
                                                                                                : 0;
    case MAP_ATTR_ONE_WAY:
        // Holds from above only: a rising unit (vy < 0) passes through. There is no horizontal
        // test, since being sampled already places the tile beside the box.
        if (y + hh > b - 28.0f && y - hh < b - 12.0f && u->vy >= 0.0f) {
            y = b - HALF_TILE - hh;
            return HIT_FLOOR;
        }
        return 0;
    case 8:
    case 9: {
        // The thin half of the slope fills only the upper part of its tile, so a box whose top
        // edge is already above the tile is not under it and is left alone.
        if (t == 9 && !(y >= b - HALF_TILE + hh)) {
            return 0;
        }
        const float left = std::fmax(x - hw, a - HALF_TILE);
        // Ceiling rising to the right, 8 units per tile: attribute 8 runs from b + 8 down to b,
        // attribute 9 goes on from b to b - 8. It is measured at the box's left edge, held inside
        // the tile, where the ceiling hangs lowest. A hit also slides the unit 1.5 toward the open
        // side.
        const float line = t == 8 ? b + 4.0f + hh + (a - left) / 2.0f : b - 4.0f + hh + (a - left) / 2.0f;
        if (line > y) {
            x += 1.5f;
            y = line;
            return HIT_CEILING;
        }
        return 0;
    }
    case 10:
    case 11: {
        if (t == 10 && !(y >= b - HALF_TILE + hh)) {
            return 0;
        }
        const float right = std::fmin(x + hw, a + HALF_TILE);
        // Mirror of 8 and 9, measured at the right edge: attribute 10 runs from b - 8 to b,
        // attribute 11 from b to b + 8, and a hit slides the unit left.
        const float line = t == 10 ? b - 4.0f + hh - (a - right) / 2.0f : b + 4.0f + hh - (a - right) / 2.0f;
        if (line > y) {
            x -= 1.5f;
            y = line;
            return HIT_CEILING;
        }
        return 0;
    }
    case 12:
    case 13: {
        if (t == 13 && !(y <= b + HALF_TILE - hh)) {
            return 0;
        }
        const float left = std::fmax(x - hw, a - HALF_TILE);
        const float line = t == 12 ? b - 4.0f - hh - (a - left) / 2.0f : b + 4.0f - hh - (a - left) / 2.0f;
        if (y > line) {
            y = line;
            return HIT_FLOOR;
        }
        return 0;
    }
    case 14:
    case 15: {
        if (t == 14 && !(y <= b + HALF_TILE - hh)) {
            return 0;
        }
        const float right = std::fmin(x + hw, a + HALF_TILE);
        // Mirror of 12 and 13, measured at the right edge: the floor climbs from b + 8 to b on
        // attribute 14 and from b to b - 8 on 15.
        const float line = t == 14 ? b + 4.0f - hh + (a - right) / 2.0f : b - 4.0f - hh + (a - right) / 2.0f;
        if (y > line) {
            y = line;
            return HIT_FLOOR;
        }
        return 0;
    }
    case MAP_ATTR_CURRENT_LEFT:
    case MAP_ATTR_CURRENT_RIGHT:
        // Applies once per sampled tile, so a 2 x 2 box wholly in a current gains 0.8 per pass.
        // The limit is checked before adding, so the speed can end a little beyond 4.3.
        if (t == MAP_ATTR_CURRENT_LEFT ? u->vx > -4.3f : u->vx < 4.3f) {
            u->vx += t == MAP_ATTR_CURRENT_LEFT ? -0.2f : 0.2f;
        }
        // Uses the previous bits because hitBits was cleared by Act and this pass stores its own
        // only at the end.
        if (u->hitBitsPrev & HIT_FLOOR) {
            u->vy -= 0.05f;
        }
        return 0;
    case MAP_ATTR_CURRENT_UP:
        if (u->vy > -4.3f) {
            u->vy -= 0.2f;
        }
        return 0;
    case MAP_ATTR_CURRENT_DOWN:
        if (u->vy < 4.3f) {
            u->vy += 0.2f;
        }
        return 0;
    case 40:
    case 41: {
        // The steep slopes are tested at the unit's centre, not its box: v is the centre's
        // distance into a 16-wide span, the line moves one unit per unit of v, and hw and hh play
        // no part.
        const float v = t == 40 ? x - (a - 2.0f) : x - (a - 13.0f);
        if (!(v >= 0.0f && v <= 16.0f)) {
            return 0;
        }
        const float line = t == 40 ? b - 1.8f + (16.0f - v) : b - 1.8f + v;
        if (line > y) {
            x += t == 40 ? 1.5f : -1.5f;
            y = line;
            return HIT_CEILING;
        }
        return 0;
    }
    case 42:
    case 43: {
        const float v = t == 42 ? x - (a - 2.0f) : x - (a - 14.0f);
        if (!(v >= 0.0f && v <= 16.0f)) {
            return 0;
        }
        // Moving downhill adds downward speed, whether or not the unit is on the line yet.
        if (t == 42 ? u->vx > 0.0f : u->vx < 0.0f) {
            u->vy += 0.1f;
        }
        const float line = t == 42 ? b - 14.2f + v : b + 1.8f - v;
        if (y > line) {
            y = line;
            return HIT_FLOOR;
        }
        return 0;
    }
    default:
        return 0;
    }
}

void AgePop(int16_t& pop, uint8_t& age) {
    // Clears on the 61st counted call. While the sum is 0 the age stands still.
    if (pop != 0 && ++age > POP_AGE_MAX) {
        pop = 0;
        age = 0;
    }
}

} // namespace

FldUnitDriver::FldUnitDriver(FldUnit* unit, int32_t partCount, FldUnitCtx* ctx, int32_t* poolEnd,
                             int32_t index)
    : m_unit(unit), m_ctx(ctx), m_poolEnd(poolEnd), m_index(index) {
    unit->flags = 0;
    if (partCount > PART_CAPACITY_MAX) {
        partCount = PART_CAPACITY_MAX;
    }
    if (partCount > 0) {
        m_parts.reset(new (std::nothrow) FldUnitPart[(size_t)partCount]());
    }
    if (m_parts) {
        m_partCapacity = partCount;
    } else if (partCount != 0) {
        ErrorInfo_Set("fldunit(mem)");
    }
    if (!ctx || !ctx->requests) {
        ErrorInfo_Set("fldunit(requ:0)");
    } else if (!ctx->map) {
        ErrorInfo_Set("fldunit(map:0)");
    } else if (!ctx->numbers) {
        ErrorInfo_Set("fldunit(gauge:0)");
    }
    // The unit borrows this array. Moving the driver passes the same array on with the unique_ptr,
    // so the pointer stays good; destroying the owning driver leaves it dangling.
    unit->parts = m_parts.get();
    unit->partCount = (uint8_t)m_partCapacity;
}

void FldUnitDriver::Act(const FldInput* input) {
    FldUnit* u = m_unit;
    if (!(u->flags & UNIT_ACTIVE)) {
        return;
    }
    if (u->invincible > 0) {
        --u->invincible;
    }
    AgePop(u->lifePop, u->lifePopAge);
    AgePop(u->moneyPop, u->moneyPopAge);
    // Sent before the bits are shifted, so the handler still finds the latest collisions in
    // hitBits and the ones before them in hitBitsPrev.
    FldUnit_Send(u, UNIT_MSG_ACT, (intptr_t)input, m_ctx);
    u->hitBitsPrev = u->hitBits;
    u->hitBits = 0;
}

void FldUnitDriver::HitMap(Map* map) {
    FldUnit* u = m_unit;
    if (!(u->flags & UNIT_ACTIVE) || !map) {
        return;
    }
    float x = u->x, y = u->y;
    const float hw = (float)u->hitW, hh = (float)u->hitH;
    const int32_t mask = u->mapMask;
    // A half width up to 8 spans at most 16, which two tiles cover: x = 100 takes tiles 6 and 7,
    // covering 88 to 120. A wider box takes three, here 5 to 7, covering 72 to 120.
    const int32_t cols = u->hitW <= 8 ? 2 : 3;
    const int32_t rows = u->hitH <= 8 ? 2 : 3;
    const int32_t tx0 = FirstTile(x, cols == 2 ? 0 : 8);
    const int32_t ty0 = FirstTile(y, rows == 2 ? 0 : 8);
    const int32_t tx1 = tx0 + cols - 1, ty1 = ty0 + rows - 1;

    // The edge tiles of the box, [column][row]; the centre of a 3 x 3 box stays unsampled.
    int32_t grid[3][3] = {};
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    for (int32_t c = 0; c < cols; ++c) {
        // Tiles outside the map come back as solid, so the map's border acts as a wall.
        grid[c][0] = map->Hit(tx0 + c, ty0, mask);
        grid[c][rows - 1] = map->Hit(tx0 + c, ty1, mask);
        top += FldUnitDriver_IsSolidAttr(grid[c][0]);
        bottom += FldUnitDriver_IsSolidAttr(grid[c][rows - 1]);
    }
    for (int32_t r = 0; r < rows; ++r) {
        grid[0][r] = map->Hit(tx0, ty0 + r, mask);
        grid[cols - 1][r] = map->Hit(tx1, ty0 + r, mask);
        left += FldUnitDriver_IsSolidAttr(grid[0][r]);
        right += FldUnitDriver_IsSolidAttr(grid[cols - 1][r]);
    }

    uint8_t bits = 0;
    // Two solid tiles in one edge row or column count as a wall and are clamped as a whole.
    // Without this step a unit sliding along a floor could catch on the side of its next tile.
    // Breakers skip it, as the clamp would push them off a block before TestTile could find the
    // overlap.
    if (!(u->contactBits & UNIT_CONTACT_BREAKER)) {
        if (top >= 2 && y < TileCentre(ty0) + HALF_TILE + hh) {
            y = TileCentre(ty0) + HALF_TILE + hh;
            bits |= HIT_CEILING;
        }
        if (left >= 2 && x < TileCentre(tx0) + HALF_TILE + hw) {
            x = TileCentre(tx0) + HALF_TILE + hw;
            bits |= HIT_LEFT;
        }
        if (bottom >= 2 && y > TileCentre(ty1) - HALF_TILE - hh) {
            // For example ty1 = 7 and hh = 8 give 112 - 8 - 8 = 96: a unit at y = 100 goes back to
            // 96, flush with the floor.
            y = TileCentre(ty1) - HALF_TILE - hh;
            bits |= HIT_FLOOR;
        }
        if (right >= 2 && x > TileCentre(tx1) - HALF_TILE - hw) {
            x = TileCentre(tx1) - HALF_TILE - hw;
            bits |= HIT_RIGHT;
        }
    }

    // True when the tile broke: the pass ends there.
    auto test = [&](int32_t tx, int32_t ty, int32_t t) {
        const float a = TileCentre(tx), b = TileCentre(ty);
        bits |= TestTile(u, t, a, b, x, y, hw, hh);
        if (bits & HIT_BREAK) {
            BreakTile(map, a, b, tx, ty);
            return true;
        }
        return false;
    };
    for (int32_t c = 0; c < cols; ++c) {
        if (test(tx0 + c, ty0, grid[c][0]) || test(tx0 + c, ty1, grid[c][rows - 1])) {
            return;
        }
    }
    // The corners were tested with the top and bottom rows; only a three-row box has a middle row
    // left.
    for (int32_t r = 1; r < rows - 1; ++r) {
        if (test(tx0, ty0 + r, grid[0][r]) || test(tx1, ty0 + r, grid[cols - 1][r])) {
            return;
        }
    }

    // Added, not assigned, as HitUnits may have stored bits since the last Act. Stored before
    // UNIT_MSG_PLACE so that its handler can read them.
    u->hitBits |= bits;
    FldUnitCtx spare{};
    // Without a context a local one carries the position, so the message still has somewhere to
    // hold it.
    FldUnitCtx* ctx = m_ctx ? m_ctx : &spare;
    ctx->x = x;
    ctx->y = y;
    if (bits) {
        FldUnit_Send(u, UNIT_MSG_PLACE, 0, ctx);
    }
}

void FldUnitDriver::HitUnits(FldUnit* units, int32_t count) {
    FldUnit* a = m_unit;
    if (!(a->flags & UNIT_ACTIVE) || !units) {
        return;
    }
    float ax = a->x, ay = a->y;
    const float tw = (float)a->touchW, th = (float)a->touchH;
    uint8_t bits = 0;
    FldUnitCtx spare{};
    FldUnitCtx* ctx = m_ctx ? m_ctx : &spare;
    for (int32_t i = 0; i < count; ++i) {
        FldUnit* o = &units[i];
        if (!(o->flags & UNIT_ACTIVE) || o == a) {
            continue;
        }
        const float ox = o->x, oy = o->y;
        const float otw = (float)o->touchW, oth = (float)o->touchH;
        // Only this unit gets messages, and only if it has UNIT_CONTACT_HITS; the other one learns
        // of the contact when its own driver runs the pass.
        if (!(ax + tw > ox - otw && ax - tw < ox + otw && ay + th > oy - oth && ay - th < oy + oth) ||
            !(a->contactBits & UNIT_CONTACT_HITS)) {
            continue;
        }
        FldUnit_Send(a, UNIT_MSG_HIT, (intptr_t)o, ctx);
        if (!(o->contactBits & UNIT_CONTACT_SOLID)) {
            continue;
        }
        const float dx = std::fabs(ax - ox), dy = std::fabs(ay - oy);
        // With both half heights 8, a vertical distance under 12 counts as a side contact and 12
        // to 16 as top or bottom. A corner contact that passes neither test moves nothing, yet
        // UNIT_MSG_PLACE still goes out with the current position.
        if (oth / 2.0f + th > dy) {
            if (ax > ox) {
                ax = ox + otw + tw;
                bits |= HIT_LEFT;
            } else {
                ax = ox - otw - tw;
                bits |= HIT_RIGHT;
            }
        } else if (otw / 2.0f + tw > dx) {
            if (ay > oy) {
                ay = oy + oth + th;
                bits |= HIT_CEILING;
            } else {
                ay = oy - oth - th;
                bits |= HIT_FLOOR;
            }
        }
        a->hitBits |= bits;
        ctx->x = ax;
        ctx->y = ay;
        FldUnit_Send(a, UNIT_MSG_PLACE, 0, ctx);
    }
}

void FldUnitDriver::Draw() {
    FldUnit* u = m_unit;
    // Act lowers invincible by one per frame, so hiding the odd values makes the unit blink every
    // other frame.
    if (!(u->flags & UNIT_ACTIVE) || (u->drawBits & UNIT_DRAW_HIDDEN) ||
        ((u->invincible & 1) && !(u->drawBits & UNIT_DRAW_STEADY)) || FldUnit_IsOffView(u, 0, 0)) {
        return;
    }
    // Goes out before the parts are read, so changes its handler makes to them show in this frame.
    FldUnit_Send(u, UNIT_MSG_DRAWPOS, 0, nullptr);
    if (!g_draw || !u->parts) {
        return;
    }
    // The unit's partCount can be changed after construction; the capacity keeps the loop inside
    // the array.
    const int32_t count = u->partCount < m_partCapacity ? u->partCount : m_partCapacity;
    for (int32_t i = 0; i < count; ++i) {
        g_draw->PutSprite(u->surface, u->parts[i].x, u->parts[i].y, u->parts[i].src);
    }
}

void FldUnitDriver::Switch(int32_t mode) {
    // The cast wraps values outside 16 bits: 65535 arrives as -1.
    FldUnit_Send(m_unit, UNIT_MSG_MODE, (int16_t)mode, nullptr);
}

void FldUnitDriver::BreakTile(Map* map, float x, float y, int32_t tx, int32_t ty) {
    if (g_seBank) {
        g_seBank->Play(SE_BREAK);
    }
    if (m_ctx && m_ctx->requests) {
        m_ctx->requests->Push(UNIT_KIND_SRT, SRT_ROW_CRUMBLE, x, y);
    }
    if (map) {
        map->DecTile(tx, ty);
    }
    // Vanishes the unit that struck the block, after the sound, effect and tile change are done.
    FldUnit_Send(m_unit, UNIT_MSG_VANISH, 0, nullptr);
}

bool FldUnitDriver::Spawn(const UnitRequest& request) {
    if (!FldUnit_Spawn(m_unit, request)) {
        return false;
    }
    // The end only grows, and only after a successful spawn: slot 5 moves an end of 3 to 6, and
    // reusing slot 2 later leaves it at 6.
    if (m_poolEnd && *m_poolEnd <= m_index) {
        *m_poolEnd = m_index + 1;
    }
    return true;
}

bool FldUnitDriver::ChangeKind(const char* name) {
    return FldUnit_ChangeKind(m_unit, name);
}

void FldUnitDriver::InitPlayer() {
    FldUnit_InitPlayer(m_unit);
}

void FldUnitDriver::InitPartner() {
    FldUnit_InitPartner(m_unit);
}

void FldUnitDriver_DeactivateAll(FldUnitDriver* drivers, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Clears flags only: parts stay allocated, and the pool's scan end is not lowered here.
        drivers[i].Deactivate();
    }
}

bool FldUnitDriver_SpawnFirstFree(FldUnitDriver* drivers, int32_t count, const UnitRequest& request) {
    for (int32_t i = 0; i < count; ++i) {
        if (!drivers[i].IsActive()) {
            // A refused request ends the search, and no later slot is tried.
            return drivers[i].Spawn(request);
        }
    }
    return false;
}

// Must agree with the push-out cases of TestTile: HitMap counts walls with this test.
bool FldUnitDriver_IsSolidAttr(int32_t a) {
    return a == MAP_ATTR_SOLID || a == MAP_ATTR_BREAKABLE || (a >= 16 && a <= 22);
}
