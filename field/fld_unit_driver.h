// The driver of one pool slot: sends its unit the act message, collides it with the map and with other
// units, draws its parts. Every unit slot of the Field has one, made with the field; it owns the unit's
// parts.
#pragma once

#include "field/fld_unit.h"

#include <cstdint>
#include <memory>

class FldUnitDriver {
public:
    // The unit's flags = 0 and `partCount` zeroed parts made for it ("fldunit(mem)" when they cannot be
    // had, a negative count among them: the unit then has none). The unit's partCount starts at the
    // capacity really made (at most 255), and drawing never walks past it. Reports "fldunit(requ:0)",
    // "fldunit(map:0)" or "fldunit(gauge:0)" when the services lack their request stack, map or damage
    // numbers. `poolEnd`, when given, is the end of the scanned part of the driver's pool (see
    // FldUnitPool_End): a spawn into slot `index` moves it past the slot.
    FldUnitDriver(FldUnit* unit, int32_t partCount, FldUnitCtx* ctx, int32_t* poolEnd = nullptr,
                  int32_t index = 0);
    FldUnitDriver(FldUnitDriver&&) = default;
    FldUnitDriver& operator=(FldUnitDriver&&) = default;

    // One frame of behaviour: invincibility and the damage-number ages count, UNIT_MSG_ACT with the input,
    // then this frame's collision bits become the previous ones. Nothing for an inactive unit.
    void Act(const FldInput* input);
    // Collision with the tile map: the walls (skipped for breakers), then each sampled edge tile in turn,
    // on the position corrected so far. The bits go to hitBits and UNIT_MSG_PLACE hands over the corrected
    // position; a struck breakable block ends the pass through BreakTile with nothing else changed.
    void HitMap(Map* map);
    // Contact with each active unit of an array: UNIT_MSG_HIT on overlap, and a push out of solid ones
    // (UNIT_MSG_PLACE). The corrected position carries on to the next unit.
    void HitUnits(FldUnit* units, int32_t count);
    // Queues the unit's parts unless it is inactive, hidden, blinking or outside the view.
    void Draw();
    // UNIT_MSG_MODE with `mode` as a signed 16-bit number.
    void Switch(int32_t mode);
    // Sound 13, a crumble effect (row 2) at (x, y), tile (tx, ty) lowered by one, UNIT_MSG_VANISH.
    void BreakTile(Map* map, float x, float y, int32_t tx, int32_t ty);

    bool Spawn(const UnitRequest& request);
    bool ChangeKind(const char* name);
    void InitPlayer();
    void InitPartner();
    void Deactivate() { m_unit->flags = 0; }
    bool IsActive() const { return (m_unit->flags & UNIT_ACTIVE) != 0; }
    FldUnit* GetUnit() const { return m_unit; }
    int32_t GetPartCapacity() const { return m_partCapacity; }

private:
    FldUnit* m_unit;
    FldUnitCtx* m_ctx;
    std::unique_ptr<FldUnitPart[]> m_parts;
    int32_t m_partCapacity = 0;
    int32_t* m_poolEnd = nullptr;
    int32_t m_index = 0;
};

// A pool's units become active only by spawning (FldUnitDriver::Spawn, FldUnitDriver_SpawnFirstFree), so
// every active unit lies below one past the highest slot spawned into since the pool was last emptied:
// the scans of a large pool stop there instead of visiting every free slot.

// flags = 0 for the units of the first `count` drivers.
void FldUnitDriver_DeactivateAll(FldUnitDriver* drivers, int32_t count);
// Spawns the request into the first inactive unit (in array order). False when every unit is active or
// the request is refused (FldUnit_Spawn).
bool FldUnitDriver_SpawnFirstFree(FldUnitDriver* drivers, int32_t count, const UnitRequest& request);
// Attributes 1, 6 and 16 to 22.
bool FldUnitDriver_IsSolidAttr(int32_t a);
