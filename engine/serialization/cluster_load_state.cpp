// Release of a load's temporary state and the list geometry its steps share.
#include "engine/serialization/cluster_load_state.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/instance_list.h"
#include "engine/core/memory_base.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PSerialization {

// Frees the buffers a load took and works out where a created list's objects end and its array
// data begins. m_entries and m_listHeaders lie inside the block that m_lists starts, so one delete
// releases all three. arrayDataOf builds on objectBytesOf, and both need a list entry that is not
// null.
PClusterLoadState::~PClusterLoadState() {
    PMemoryBase::operator delete(m_extendedHeader);
    PMemoryBase::operator delete(m_namespace);
    PMemoryBase::operator delete(m_lists);
    PMemoryBase::operator delete(m_userData);
    PMemoryBase::operator delete(m_userFixups);
    PMemoryBase::operator delete(m_chainedSlots);
}

bool streamCanHold(PStreamReader& stream, std::uint64_t n) {
    if (stream.m_streamSize == kStreamSizeUnknown) {
        return true;
    }
    // The position is compared first, because the unsigned subtraction would wrap if it lay past
    // the end.
    return stream.m_position <= stream.m_streamSize && n <= stream.m_streamSize - stream.m_position;
}

std::uint64_t objectBytesOf(const PClusterLoadState& state, std::uint32_t list) {
    const PInstanceList* created = state.m_lists[list];
    if (created->m_class->hasFlag(PClassDescriptor::kFlagHeader)) {
        std::uint64_t stored = state.m_listHeaders[list].m_objectsSize;
        return stored > created->m_class->m_size ? stored : created->m_class->m_size;
    }
    return std::uint64_t{created->m_count} * created->m_class->m_size;
}

unsigned char* arrayDataOf(const PClusterLoadState& state, std::uint32_t list) {
    auto end = reinterpret_cast<std::uintptr_t>(state.m_lists[list]->m_data) + objectBytesOf(state, list);
    // Objects ending at 0x1009 put the arrays at 0x1010; an end of 0x1010 stays there.
    return reinterpret_cast<unsigned char*>((end + 15) & ~std::uintptr_t{15});
}

}  // namespace PSerialization
}  // namespace Zizuz
