// The pending-use counter of one buffered copy of a resource, and the
// counter a capture record pins by its own kind.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

// Null for a null resource, one without buffered copies, or a copy index
// beyond them.
template <class Resource>
std::int32_t* copyCounterOf(Resource* resource, std::uint32_t copy) {
    if (resource == nullptr || resource->m_buffers.count() == 0 || copy >= resource->m_buffers.count()) {
        return nullptr;
    }
    return &resource->m_buffers.at(copy)->m_useCount;
}

// The counter of the copy a capture record of bytes bytes names (its kind
// and copy index decide); null for kinds without one.
std::int32_t* findRecordCounter(const std::uint8_t* record, std::uint32_t bytes);

}  // namespace PRendering
}  // namespace Zizuz
