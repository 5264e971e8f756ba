/*
 * Keeps a ring of positions: Record writes at m_write, while Peek and Next read at m_read. Both
 * indexes name stored points, so equal indexes mean one point, and m_empty alone tells that from
 * none.
 */
#include "field/trail.h"

#include "engine/error_info.h"

#include <new>

Trail::Trail(int32_t capacity, float boxWidth, float boxHeight, int32_t reserved)
    : m_boxWidth(boxWidth), m_boxHeight(boxHeight), m_reserved(reserved) {
    if (capacity > 0) {
        m_points.reset(new (std::nothrow) TrailPoint[(size_t)capacity]());
    }
    if (!m_points) {
        ErrorInfo_Set("trail(mem)");
        return;
    }
    m_capacity = capacity;
}

Trail::~Trail() = default;

void Trail::Reset() {
    for (int32_t i = 0; i < m_capacity; ++i) {
        m_points[i] = TrailPoint{0, 0};
    }
    m_read = 0;
    m_write = 0;
    m_empty = 1;
}

bool Trail::Record(float x, float y) {
    if (m_capacity == 0) {
        return false;
    }
    if (m_empty) {
        // The first point goes in without moving m_write, so m_read already names it.
        m_points[m_write] = TrailPoint{x, y};
        m_empty = 0;
        return true;
    }
    const TrailPoint& last = m_points[m_write];
    const float halfW = m_boxWidth / 2, halfH = m_boxHeight / 2;
    // With a box 16 wide, x must differ by more than 8 to be stored, unless y is outside.
    if (last.x - halfW <= x && x <= last.x + halfW && last.y - halfH <= y && y <= last.y + halfH) {
        return false;
    }
    m_write = Following(m_write);
    // With capacity 4, read 0 and write 3, the write index wraps to 0 and the read index moves to
    // 1.
    if (m_write == m_read) {
        // The oldest point goes, never the newest.
        m_read = Following(m_read);
    }
    m_points[m_write] = TrailPoint{x, y};
    return true;
}

bool Trail::Peek(float* x, float* y) const {
    if (m_empty || m_capacity == 0) {
        return false;
    }
    *x = m_points[m_read].x;
    *y = m_points[m_read].y;
    return true;
}

bool Trail::Next(float* x, float* y) {
    if (m_empty || m_capacity == 0 || m_read == m_write) {
        return false;
    }
    m_read = Following(m_read);
    return Peek(x, y);
}
