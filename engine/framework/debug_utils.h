// The per-application store of coloured debug line segments that scripts
// fill and empty.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PRendering {
// Holds lines in one of two places, chosen by their count: a single line sits in the object, two
// or more in an array. One word packs the count with an ownership bit, so readers go through the
// mask.
class PRenderer;
}

namespace PFramework {

struct PDebugLine {
    float m_start[4];
    float m_end[4];
    float m_startColour[4];
    float m_endColour[4];
};

class PDebugUtils : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PDebugUtils() = default;
    ~PDebugUtils();
    // A copy would share the array, and both destructors would free it.
    PDebugUtils(const PDebugUtils&) = delete;
    PDebugUtils& operator=(const PDebugUtils&) = delete;

    // The line is dropped when memory runs short.
    void drawLine(const Math::Vector4& start, const Math::Vector4& end, const Math::Vector4& startColour,
                  const Math::Vector4& endColour);
    void clear();

    std::uint32_t getLineCount() const { return m_lineCount & kCountMask; }
    // A single line is returned whatever the index; otherwise the index must be below the count.
    const PDebugLine& getLine(std::uint32_t index) const { return getLineCount() == 1 ? m_inline : m_lines[index]; }
    bool usesHeap() const { return getLineCount() >= 2; }

    static constexpr std::uint32_t kNotOwned = 0x80000000u;
    static constexpr std::uint32_t kCountMask = 0x7FFFFFFFu;

    PRendering::PRenderer* m_renderer = nullptr;
    // The top bit marks an array the store must not free: 0x80000003 is three such lines.
    std::uint32_t m_lineCount = 0;
    PDebugLine* m_lines = nullptr;
    PDebugLine m_inline = {};
    bool m_autoClear = true;
};

}  // namespace PFramework
}  // namespace Zizuz
