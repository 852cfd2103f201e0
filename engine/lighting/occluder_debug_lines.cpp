// The occluder debug-line buffer.
#include "engine/lighting/occluder_debug_lines.h"

namespace Zizuz {
namespace PRendering {

void POccluderDebugLineBuffer::attach(Point* points, std::uint32_t capacity) {
    m_points = points;
    m_capacity = points != nullptr ? capacity : 0;
    reset();
}

void appendOccluderDebugEdge(POccluderDebugLineBuffer& buffer, const Math::Vector3& a, const Math::Vector3& b,
                             const Math::Vector3& normal) {
    if (buffer.m_points == nullptr) {
        return;
    }
    std::uint32_t first = buffer.m_pointCount.load(std::memory_order_relaxed);
    do {
        if (first + 4 >= buffer.m_capacity) {
            return;
        }
    } while (!buffer.m_pointCount.compare_exchange_weak(first, first + 4, std::memory_order_acq_rel));
    const Math::Vector3 middle = (a + b) * 0.5f;
    buffer.m_points[first] = POccluderDebugLineBuffer::Point(a, 1.0f);
    buffer.m_points[first + 1] = POccluderDebugLineBuffer::Point(b, 1.0f);
    buffer.m_points[first + 2] = POccluderDebugLineBuffer::Point(middle, 1.0f);
    buffer.m_points[first + 3] = POccluderDebugLineBuffer::Point(middle + normal, 1.0f);
}

POccluderDebugLineBuffer& getOccluderDebugLineBuffer() {
    static POccluderDebugLineBuffer buffer;
    return buffer;
}

}  // namespace PRendering
}  // namespace Zizuz
