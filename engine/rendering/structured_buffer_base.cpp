// Reflection of the structured and indirect-argument buffer bases.
#include "engine/core/data_member_registration.h"
#include "engine/rendering/structured_buffer_base.h"

namespace Zizuz {
namespace PRendering {

// Registers the two buffer bases with the engine's reflection and gives the byte size of an
// indirect command's arguments. The structured buffer's creation values are read-only there, while
// the argument buffer exposes no members.
ZIZUZ_DEFINE_CLASS(PStructuredBufferBase, PClassDescriptorAbstract, Zizuz::PBase, "PStructuredBufferBase")
void PStructuredBufferBase::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t flags = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PStructuredBufferBase, m_elementCount, flags);
    ZIZUZ_DATA_MEMBER(PStructuredBufferBase, m_elementSize, flags);
    ZIZUZ_DATA_MEMBER(PStructuredBufferBase, m_flags, flags);
}

ZIZUZ_DEFINE_CLASS(PIndirectArgsBufferBase, PClassDescriptorAbstract, Zizuz::PBase, "PIndirectArgsBufferBase")
void PIndirectArgsBufferBase::describeClass(PClassDescriptor*) {}

std::uint32_t PIndirectArgsBufferBase::getArgumentSize(std::uint32_t kind) {
    // Counted in 32-bit words: four for an instanced draw, five for an indexed one, three group
    // counts for a dispatch.
    switch (kind) {
        case 1:
        case 3:
            return 16;
        case 2:
        case 4:
            return 20;
        case 5:
            return 12;
        default:
            return 0;
    }
}

}  // namespace PRendering
}  // namespace Zizuz
