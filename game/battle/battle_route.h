// A fighter's route: the points it walks, the first its own position. A
// route crosses the battle grid's cells at most once each, so it holds at
// most one point more than the grid has cells; more is refused.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

struct BattleRoutePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

class BattleRoute {
public:
    static constexpr std::uint32_t kCapacity = 1601;

    void clear() { (void)m_points.reset(); }
    std::uint32_t count() const { return m_points.count(); }
    bool empty() const { return m_points.count() == 0; }
    const BattleRoutePoint& operator[](std::uint32_t index) const { return m_points[index]; }
    const BattleRoutePoint& last() const { return m_points[m_points.count() - 1]; }
    // False, with nothing added, when the route is full or memory runs short.
    bool push(const BattleRoutePoint& point) {
        return m_points.count() < kCapacity && m_points.pushBack(point) == Zizuz::ZE_RESULT_NO_ERROR;
    }

private:
    Zizuz::PArray<BattleRoutePoint> m_points;
};
