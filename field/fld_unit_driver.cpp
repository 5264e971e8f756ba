#include "field/fld_unit_driver.h"

#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "units/unit_msg.h"

#include <new>

namespace {

// Frames after which a damage number's sum starts again.
constexpr uint8_t POP_AGE_MAX = 60;

void AgePop(int16_t& pop, uint8_t& age) {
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
    if (partCount > 0) {
        m_parts.reset(new (std::nothrow) FldUnitPart[(size_t)partCount]());
        if (!m_parts) {
            ErrorInfo_Set("fldunit(mem)");
        } else {
            m_partCapacity = partCount;
        }
    }
    if (!ctx || !ctx->requests) {
        ErrorInfo_Set("fldunit(requ:0)");
    } else if (!ctx->map) {
        ErrorInfo_Set("fldunit(map:0)");
    } else if (!ctx->numbers) {
        ErrorInfo_Set("fldunit(gauge:0)");
    }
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
    FldUnit_Send(u, UNIT_MSG_ACT, (intptr_t)input, m_ctx);
    u->hitBitsPrev = u->hitBits;
    u->hitBits = 0;
}

// Stand-in: collision with the map comes with the unit driver's collision.
void FldUnitDriver::HitMap(Map*) {}

// Stand-in: contact between units comes with the unit driver's collision.
void FldUnitDriver::HitUnits(FldUnit*, int32_t) {}

void FldUnitDriver::Draw() {
    FldUnit* u = m_unit;
    if (!(u->flags & UNIT_ACTIVE) || (u->drawBits & UNIT_DRAW_HIDDEN) ||
        ((u->invincible & 1) && !(u->drawBits & UNIT_DRAW_STEADY)) || FldUnit_IsOffView(u, 0, 0)) {
        return;
    }
    FldUnit_Send(u, UNIT_MSG_DRAWPOS, 0, nullptr);
    if (!g_draw || !u->parts) {
        return;
    }
    const int32_t count = u->partCount < m_partCapacity ? u->partCount : m_partCapacity;
    for (int32_t i = 0; i < count; ++i) {
        g_draw->PutSprite(u->surface, u->parts[i].x, u->parts[i].y, u->parts[i].src);
    }
}

void FldUnitDriver::Switch(int32_t mode) {
    FldUnit_Send(m_unit, UNIT_MSG_MODE, (int16_t)mode, nullptr);
}

bool FldUnitDriver::Spawn(const UnitRequest& request) {
    if (!FldUnit_Spawn(m_unit, request)) {
        return false;
    }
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
        drivers[i].Deactivate();
    }
}

bool FldUnitDriver_SpawnFirstFree(FldUnitDriver* drivers, int32_t count, const UnitRequest& request) {
    for (int32_t i = 0; i < count; ++i) {
        if (!drivers[i].IsActive()) {
            return drivers[i].Spawn(request);
        }
    }
    return false;
}
