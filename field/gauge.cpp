/*
 * Keeps a small fixed set of number pop-ups tied to units. Add copies a unit's running sum into an
 * entry, Update moves and ages the entries, and Draw prints them relative to the view. An entry
 * borrows its unit pointer and checks the serial stored beside it, so a slot reused for another
 * unit does not inherit the number.
 */
#include "field/gauge.h"

#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"
#include "field/fld_unit.h"

#include <cstring>
#include <new>

namespace {

constexpr int32_t SYSTEM_WORD_MONEY_SIGN = 8;

} // namespace

Gauge::Gauge() {
    // Value-initialised, so the entries start inactive.
    m_entries.reset(new (std::nothrow) GaugeEntry[GAUGE_ENTRY_COUNT]());
    if (!m_entries) {
        ErrorInfo_Set("gauge(mem)");
    }
}

Gauge::~Gauge() = default;

const GaugeEntry* Gauge::GetEntry(int32_t i) const {
    return m_entries && i >= 0 && i < GAUGE_ENTRY_COUNT ? &m_entries[i] : nullptr;
}

bool Gauge::Add(FldUnit* unit, int32_t kind) {
    if (!m_entries || !unit) {
        return false;
    }
    // Any kind other than money is treated as life.
    const uint8_t k = kind == GAUGE_KIND_MONEY ? GAUGE_KIND_MONEY : GAUGE_KIND_LIFE;
    const int16_t value = k == GAUGE_KIND_MONEY ? unit->moneyPop : unit->lifePop;
    // By unit and serial: serials come round, and another unit's entry must not take this number.
    for (int32_t i = 0; i < GAUGE_ENTRY_COUNT; ++i) {
        GaugeEntry& e = m_entries[i];
        if (e.active && e.state == GAUGE_ATTACHED && e.kind == k && e.unit == unit &&
            e.serial == unit->serial) {
            // Replaced, not added: the unit already keeps the sum, so a change of -3 followed by
            // -5 shows -8 once lifePop holds it.
            e.value = value;
            e.age = 0;
            return true;
        }
    }
    for (int32_t i = 0; i < GAUGE_ENTRY_COUNT; ++i) {
        GaugeEntry& e = m_entries[i];
        if (!e.active) {
            e.active = 1;
            e.value = value;
            e.serial = unit->serial;
            e.unit = unit;
            e.age = 0;
            e.state = GAUGE_ATTACHED;
            e.kind = k;
            e.x = unit->x;
            // A starting place only, with the life offset for both kinds; the next Update sets a
            // money number to 16 right and 8 up.
            e.y = unit->y - 20;
            return true;
        }
    }
    return false;
}

void Gauge::Update() {
    if (!m_entries) {
        return;
    }
    for (int32_t i = 0; i < GAUGE_ENTRY_COUNT; ++i) {
        GaugeEntry& e = m_entries[i];
        if (!e.active) {
            continue;
        }
        if (e.state == GAUGE_ATTACHED) {
            const FldUnit* u = e.unit;
            if (u && (u->flags & UNIT_ACTIVE) && u->serial == e.serial) {
                const bool money = e.kind == GAUGE_KIND_MONEY;
                e.x = u->x + (money ? 16.0f : 0.0f);
                e.y = u->y - (money ? 8.0f : 20.0f);
            } else {
                // Detaching is final: Add skips detached entries, so later changes take a new
                // entry while this one ages out in place.
                e.state = GAUGE_DETACHED;
            }
        }
        if (++e.age > GAUGE_LIFETIME) {
            e.active = 0;
        }
    }
}

void Gauge::Draw(float scrollX, float scrollY) {
    if (!m_entries || !g_draw) {
        return;
    }
    const char* sign = g_systemWords ? g_systemWords->GetSystemWord(SYSTEM_WORD_MONEY_SIGN) : nullptr;
    if (!sign) {
        sign = "";
    }
    // The sign alone decides the encoding, as the digits are plain ASCII. It is passed as an
    // argument, not as the format, so a percent sign in it prints as is.
    const int32_t encoding = QvDraw::IsUtf8(sign, (int32_t)std::strlen(sign));
    for (int32_t i = 0; i < GAUGE_ENTRY_COUNT; ++i) {
        const GaugeEntry& e = m_entries[i];
        if (!e.active) {
            continue;
        }
        const float x = e.x - scrollX, y = e.y - scrollY;
        if (e.kind == GAUGE_KIND_MONEY) {
            g_draw->PrintText(x, y, encoding, "%s%d", sign, (int)e.value);
        } else {
            g_draw->PutNumber(x, y, e.value, true);
        }
    }
}
