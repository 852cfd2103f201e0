// What the cluster reader hands to the reference resolvers of the types it
// meets while it fixes up a cluster: the cluster's created instance lists in
// stored order (null for a list of an unknown class) and one cache slot.
#pragma once

#include <cstdint>

namespace Zizuz {

class PInstanceList;

namespace PSerialization {

struct PLoadContext {
    std::uint32_t m_listCount = 0;
    PInstanceList** m_lists = nullptr;
    // Null at the start of a load; a resolver may keep what it found there.
    void* m_cache = nullptr;
};

}  // namespace PSerialization
}  // namespace Zizuz
