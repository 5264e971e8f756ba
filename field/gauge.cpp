#include "field/gauge.h"

// Stand-in: see the header.
void Gauge::Update() {}

// Stand-in: see the header.
void Gauge::Draw(float, float) {}

// Stand-in: see the header.
bool Gauge::Add(FldUnit*, int32_t) {
    return false;
}
