// The debug-line store.
#include "engine/framework/debug_utils.h"

#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/caller.h"
#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PFramework {

// Grows the store by one line per call: the first line goes into the object itself, and from the
// second on each call moves all lines to a new block one longer. Clearing, which the destructor
// also runs, frees a block the store owns and leaves the store empty.
PDebugUtils::~PDebugUtils() { clear(); }

void PDebugUtils::drawLine(const Math::Vector4& start, const Math::Vector4& end, const Math::Vector4& startColour,
                           const Math::Vector4& endColour) {
    PDebugLine line = {{start.getX(), start.getY(), start.getZ(), 1.0f},
                       {end.getX(), end.getY(), end.getZ(), 1.0f},
                       {startColour.getX(), startColour.getY(), startColour.getZ(), startColour.getW()},
                       {endColour.getX(), endColour.getY(), endColour.getZ(), endColour.getW()}};
    const std::uint32_t count = getLineCount();
    if (count == 0) {
        m_inline = line;
        // Keeps the ownership bit and sets the count to 1: 0x80000000 becomes 0x80000001.
        m_lineCount = (m_lineCount & kNotOwned) | 1u;
        return;
    }
    PDebugLine* fresh = static_cast<PDebugLine*>(memAlignedAlloc(sizeof(PDebugLine) * (count + 1), 16));
    if (fresh == nullptr) {
        return;
    }
    if (count == 1) {
        fresh[0] = m_inline;
    } else {
        std::memcpy(static_cast<void*>(fresh), m_lines, sizeof(PDebugLine) * count);
        if ((m_lineCount & kNotOwned) == 0) {
            PMemoryBase::operator delete(m_lines);
        }
    }
    fresh[count] = line;
    m_lines = fresh;
    // Storing the plain number also drops the not-owned bit: the new block is the store's own, so
    // the next growth or clear frees it.
    m_lineCount = count + 1;
}

void PDebugUtils::clear() {
    const std::uint32_t count = getLineCount();
    if (count == 0) {
        return;
    }
    if (count >= 2 && (m_lineCount & kNotOwned) == 0) {
        PMemoryBase::operator delete(m_lines);
    }
    m_lines = nullptr;
    m_lineCount &= kNotOwned;
}

}  // namespace PFramework
}  // namespace Zizuz
