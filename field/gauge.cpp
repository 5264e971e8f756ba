#include "field/gauge.h"

// Stand-in: see the header.
void Gauge::Update() {}

// Stand-in: see the header.
void Gauge::Draw(float, float) {}
