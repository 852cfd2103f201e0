// The debug line collector.
#include "engine/lighting/debug_line_collector.h"

namespace Zizuz {
namespace PRendering {

void PDebugLineCollector::attachBuffer(Vertex* vertices, std::uint32_t capacity) {
    m_vertices = vertices;
    m_capacity = vertices != nullptr ? capacity : 0;
    beginPass();
}

void PDebugLineCollector::addLineWithNormal(const Math::Vector3& a, const Math::Vector3& b, const Math::Vector3& n) {
    if (m_vertices == nullptr) {
        return;
    }
    // Reserve four slots; give up when they would reach the capacity.
    std::uint32_t first = m_writeIndex.load(std::memory_order_relaxed);
    do {
        if (first + 4 >= m_capacity) {
            return;
        }
    } while (!m_writeIndex.compare_exchange_weak(first, first + 4, std::memory_order_acq_rel));
    const Math::Vector3 middle = (a + b) * 0.5f;
    m_vertices[first] = Vertex(a, 1.0f);
    m_vertices[first + 1] = Vertex(b, 1.0f);
    m_vertices[first + 2] = Vertex(middle, 1.0f);
    m_vertices[first + 3] = Vertex(middle + n, 1.0f);
}

PDebugLineCollector& getDebugLineCollector() {
    static PDebugLineCollector collector;
    return collector;
}

}  // namespace PRendering
}  // namespace Zizuz
