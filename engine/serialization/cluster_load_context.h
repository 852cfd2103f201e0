// What a cluster load hands to the resolvers of its user fix-ups: the
// cluster's instance lists and one cache slot, and the hook through which
// imported references are resolved pointer by pointer.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PClassDescriptor;
class PInstanceList;
namespace PSerialization {

struct PClusterLoadContext {
    // The created instance lists in list order; absent lists are null.
    std::uint32_t m_listCount = 0;
    PInstanceList** m_lists = nullptr;
    // Null at the start of a load; a resolver may keep what it found there.
    void* m_cache = nullptr;
};

// Resolves one pointer slot from a stored reference description.
using PImportReferenceResolver = PResult (*)(void** slot, const char* data, std::uint32_t size,
                                             PClusterLoadContext* context);

// The class whose user fix-ups are resolved per pointer (each pointer that
// uses one calls the resolver with its slot), with its resolver; null for none.
void setImportReferenceClass(PClassDescriptor* importClass, PImportReferenceResolver resolver);
PClassDescriptor* getImportReferenceClass();
PImportReferenceResolver getImportReferenceResolver();

}  // namespace PSerialization
}  // namespace Zizuz
