// The process-wide collector of debug line vertices that visibility code
// appends to from any thread. It collects only while a buffer is attached.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PRendering {

class PDebugLineCollector {
public:
    // Four floats per vertex, the fourth 1.
    using Vertex = Math::Vector4;

    // Collects into capacity vertices from now on; null detaches.
    void attachBuffer(Vertex* vertices, std::uint32_t capacity);
    // A visibility pass starts writing from the first vertex again.
    void beginPass() { m_writeIndex.store(0, std::memory_order_relaxed); }
    // The segment a-b and a short segment from its middle along n: four
    // vertices, or nothing without a buffer or when they would not fit.
    void addLineWithNormal(const Math::Vector3& a, const Math::Vector3& b, const Math::Vector3& n);
    std::uint32_t getVertexCount() const { return m_writeIndex.load(std::memory_order_acquire); }

    Vertex* m_vertices = nullptr;
    std::atomic<std::uint32_t> m_writeIndex{0};
    std::uint32_t m_capacity = 0;
};

// The one collector, in zero-initialised static storage.
PDebugLineCollector& getDebugLineCollector();

}  // namespace PRendering
}  // namespace Zizuz
