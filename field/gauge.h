// The damage numbers: up to eight pop-ups of a unit's life or money change. Each follows its unit and
// vanishes 61 frames after its last change; changes that come quickly show as one running sum, which the
// unit keeps (lifePop, moneyPop).
#pragma once

#include <cstdint>
#include <memory>

struct FldUnit;

constexpr int32_t GAUGE_ENTRY_COUNT = 8;
constexpr int32_t GAUGE_LIFETIME = 60; // an entry is freed once its age passes this

enum : uint8_t {
    GAUGE_KIND_LIFE = 0,
    GAUGE_KIND_MONEY = 1,
};

enum : uint8_t {
    GAUGE_ATTACHED = 0, // follows its unit
    GAUGE_DETACHED = 1, // its unit is gone: stays where it was
};

struct GaugeEntry {
    uint8_t active;
    FldUnit* unit;
    uint8_t serial; // the unit's serial when the entry was taken
    uint8_t age;    // frames since it was taken or last refreshed
    uint8_t state;
    uint8_t kind;
    int16_t value;
    float x, y; // field position of the number
};

class Gauge {
public:
    // Without memory for the entries ("gauge(mem)") every operation does nothing.
    Gauge();
    ~Gauge();
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    // Shows the unit's current sum of a kind (0 life, 1 money): the entry already showing it for this
    // unit, else the first free one. False when no entry is free (the change is not shown).
    bool Add(FldUnit* unit, int32_t kind);
    // One field frame: numbers follow their units, age, and are freed.
    void Update();
    // Queues the numbers at their positions less the view origin.
    void Draw(float scrollX, float scrollY);
    // Entry i, or null outside 0 to 7 and without entries.
    const GaugeEntry* GetEntry(int32_t i) const;

private:
    std::unique_ptr<GaugeEntry[]> m_entries;
};
