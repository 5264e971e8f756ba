// The damage numbers: up to eight pop-ups that follow their units for about a second.
//
// Stand-in: updated and drawn by the field; it shows nothing yet.
#pragma once

class Gauge {
public:
    Gauge() = default;
    void Update();
    void Draw(float scrollX, float scrollY);
};
