// The trail: a ring of the player's recent positions. A position is stored only once it lies outside a
// box around the last stored one; followers read the points in order through one shared read index.
#pragma once

#include <cstdint>
#include <memory>

struct TrailPoint {
    float x, y;
};

class Trail {
public:
    // When the points cannot be allocated the trail stays empty and every call answers false.
    Trail(int32_t capacity, float boxWidth, float boxHeight, int32_t reserved);
    ~Trail();
    Trail(const Trail&) = delete;
    Trail& operator=(const Trail&) = delete;

    // Forgets every point.
    void Reset();
    // Stores the position unless it lies inside the box (bounds included) around the last stored point.
    bool Record(float x, float y);
    // The point at the read index; false (outputs untouched) while empty.
    bool Peek(float* x, float* y) const;
    // Moves the read index on and gives that point; false when empty or already at the newest point.
    bool Next(float* x, float* y);
    // Draws nothing.
    void Draw() {}

private:
    int32_t Following(int32_t index) const { return index + 1 >= m_capacity ? 0 : index + 1; }

    float m_boxWidth = 0, m_boxHeight = 0;
    std::unique_ptr<TrailPoint[]> m_points;
    int32_t m_read = 0;
    int32_t m_write = 0;
    int32_t m_capacity = 0;
    [[maybe_unused]] int32_t m_reserved = 0; // kept from the constructor; no operation reads it
    uint8_t m_empty = 1;
};
