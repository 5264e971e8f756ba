/*
 * Keeps spawn requests in a fixed array used as a stack, where m_count is both the number held and
 * the next free slot.
 */
#include "field/req_unit.h"

#include "engine/error_info.h"

#include <new>

ReqUnit::ReqUnit() {
    m_slots.reset(new (std::nothrow) UnitRequest[REQ_UNIT_CAPACITY]());
    if (!m_slots) {
        ErrorInfo_Set("req unit( mem )");
        return;
    }
    // Set only after the allocation succeeded; at capacity 0 every push is refused before m_slots
    // is touched.
    m_capacity = REQ_UNIT_CAPACITY;
}

ReqUnit::~ReqUnit() = default;

bool ReqUnit::PushFull(int32_t pool, int32_t row, float x, float y, int32_t dir, int32_t param,
                       FldUnit* owner) {
    if (m_count >= m_capacity) {
        return false;
    }
    UnitRequest& r = m_slots[m_count++];
    // Slots are reused after Pop, so fields not set below must lose their old values.
    r = UnitRequest{};
    r.pool = pool;
    r.row = (uint16_t)row;
    r.x = x;
    r.y = y;
    r.dir = dir;
    r.param = (uint8_t)param;
    r.owner = owner;
    return true;
}

bool ReqUnit::Push(int32_t pool, int32_t row, float x, float y) {
    return PushFull(pool, row, x, y, 0, 0, nullptr);
}

bool ReqUnit::Pop(UnitRequest* out) {
    if (m_count == 0) {
        return false;
    }
    --m_count;
    if (out) {
        *out = m_slots[m_count];
    }
    return true;
}
