// Reflection of CPU-side vertex data.
#include "engine/geometry/dynamic_data_block.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PGeometry {

// Describes the four fields of PDynamicDataBlock to the reflection system, all flagged read-only;
// a field added to the class needs its own line in describeClass to be known there.
ZIZUZ_DEFINE_CLASS(PDynamicDataBlock, PClassDescriptorConcrete, Zizuz::PBase, "PDynamicDataBlock")
void PDynamicDataBlock::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDynamicDataBlock, m_stride, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDynamicDataBlock, m_elementCount, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDynamicDataBlock, m_streams, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDynamicDataBlock, m_data, PClassMember::kFlagReadOnly);
}

}  // namespace PGeometry
}  // namespace Zizuz
