// What a cluster load hands to the resolvers of its user fix-ups (the
// cluster's instance lists and one cache slot), and the classes of outside
// references that a load treats apart, installed by the module that owns them.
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

struct PReferenceClasses {
    // Every list of exactly this class goes to the class's fixupInstances
    // once the load has set the list's pointers, arrays and GPU data.
    PClassDescriptor* m_referenceClass = nullptr;
    // User fix-ups of this type are resolved per pointer: each pointer that
    // uses one hands its slot to m_resolveImport. Both or neither are set.
    PClassDescriptor* m_importClass = nullptr;
    PImportReferenceResolver m_resolveImport = nullptr;
};

// Until they are set, loads treat no class apart.
void setReferenceClasses(const PReferenceClasses& classes);
const PReferenceClasses& getReferenceClasses();

}  // namespace PSerialization
}  // namespace Zizuz
