// Fix-ups of a cluster load: user fix-ups that resolve outside references,
// pointer arrays given their slots, pointers set, and dynamic arrays given
// their stored elements; and the lookup of a member by its stored offset.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PClassDescriptor;
namespace PSerialization {

struct PClassEntry;
struct PClusterLoadState;
struct PMemberEntry;
class PNamespaceMapping;

// The member of a stored object of the entry's class whose stored range
// holds offset (from the object's base pointer). address comes in as the
// object's base pointer and leaves as the base pointer of the object that
// holds the member (an embedded one). With wanted set, an embedded object of
// that class starting exactly at offset ends the search, and wantedFound
// tells whether it did. Null when none.
PMemberEntry* findMemberByOffset(PNamespaceMapping& mapping, PClassEntry* entry, void*& address, std::uint32_t offset,
                                 PClassDescriptor* wanted, bool* wantedFound = nullptr);

PResult applyUserFixups(PClusterLoadState& state);
PResult applyPointerArrayFixups(PClusterLoadState& state);
PResult applyPointerFixups(PClusterLoadState& state);
PResult applyArrayFixups(PClusterLoadState& state);
// 6 when a pointer slot was chained onto an import twice or was written
// again after it was chained (resolving would then walk into other memory).
PResult checkImportChains(PClusterLoadState& state);

}  // namespace PSerialization
}  // namespace Zizuz
