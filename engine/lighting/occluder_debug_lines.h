// The process-wide buffer of occluder debug lines: the plane builder records
// each silhouette edge it turns into a plane, with the plane's normal, from
// any thread. It records only while storage is attached; nothing in the
// engine attaches any, so by default every edge is dropped.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PRendering {

struct POccluderDebugLineBuffer {
    // Four floats per point, the fourth 1.
    using Point = Math::Vector4;

    // Records into capacity points from now on; null detaches.
    void attach(Point* points, std::uint32_t capacity);
    // A frame's gathering starts from the first point again (a plain store,
    // before any append of the frame).
    void reset() { m_pointCount.store(0, std::memory_order_relaxed); }
    std::uint32_t getPointCount() const { return m_pointCount.load(std::memory_order_acquire); }

    Point* m_points = nullptr;
    std::atomic<std::uint32_t> m_pointCount{0};
    std::uint32_t m_capacity = 0;
};

// The edge a-b and a short segment from its middle along the normal: four
// points, reserved by compare-and-swap on the count. Dropped without storage
// or when the count would reach the capacity (i + 4 >= capacity).
void appendOccluderDebugEdge(POccluderDebugLineBuffer& buffer, const Math::Vector3& a, const Math::Vector3& b,
                             const Math::Vector3& normal);

// The one buffer, in zero-initialised static storage.
POccluderDebugLineBuffer& getOccluderDebugLineBuffer();

}  // namespace PRendering
}  // namespace Zizuz
