// Spawn requests: act routines never make units themselves; they push a request, and the field turns the
// stacked requests into units once every unit has acted (last pushed, first made).
#pragma once

#include "field/fld_unit.h"

#include <cstdint>
#include <memory>

struct UnitRequest {
    int32_t pool; // UNIT_KIND_NPC, UNIT_KIND_BLLT or UNIT_KIND_SRT
    float x, y;
    int32_t dir;
    uint16_t row; // row of the pool's kind table
    uint8_t param;
    FldUnit* owner;            // the unit that asks, or null
    const char* kindName;      // null in pushed requests: the unit takes its row's name
    char name[UNIT_NAME_SIZE]; // own name; empty in pushed requests
    uint16_t flagNo;           // 0 in pushed requests
    uint8_t spawnFlags;        // 0 in pushed requests
};

constexpr uint32_t REQ_UNIT_CAPACITY = 32;

class ReqUnit {
public:
    ReqUnit();
    ~ReqUnit();
    ReqUnit(const ReqUnit&) = delete;
    ReqUnit& operator=(const ReqUnit&) = delete;

    // False when the stack is full (the request is dropped, silently).
    bool PushFull(int32_t pool, int32_t row, float x, float y, int32_t dir, int32_t param, FldUnit* owner);
    bool Push(int32_t pool, int32_t row, float x, float y);
    // The last request pushed, removed; false when empty.
    bool Pop(UnitRequest* out);
    void Clear() { m_count = 0; }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    uint32_t m_capacity = 0;
    std::unique_ptr<UnitRequest[]> m_slots;
    uint32_t m_count = 0;
};
