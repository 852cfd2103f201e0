// Trigger types: the named semantic "PTriggerType", whose values data
// introduces by name, and its descriptor.
#pragma once

#include <cstdint>

#include "engine/core/named_semantic.h"
#include "engine/core/result.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {
namespace PGameplay {

class PTriggerType : public PNamedSemantic<PTriggerType> {
public:
    PTriggerType(const char* name, bool isDynamic) : PNamedSemantic(name), m_isDynamic(isDynamic) {}
    PTriggerType(const char* name, PSelfListing listing) : PNamedSemantic(name, listing) {}

    // Set for values made from a name at run time.
    bool m_isDynamic = false;
};

// A name block holds the name and its NUL.
constexpr std::uint32_t kTriggerTypeNameBlockSize = 64;
constexpr std::uint32_t kTriggerTypesPerChunk = 256;

// The static value every trigger has before data sets another.
PTriggerType* getUnsetTriggerType();
// The descriptor "PTriggerType", built on first use.
PNamedSemanticDescriptor* getTriggerTypeDescriptor();
// Lists the value at the head of the list: 17 for a value without a name,
// 18 when a value of exactly that name (case counts) is listed already.
PResult registerTriggerType(PTriggerType* value);
// The value whose name equals the name without regard to case, else a new
// value with a copy of the name. Null for a null name, for a name of 64
// characters or more (it would not fit its name block; logged) and when the
// pools give no memory (nothing is added then).
PTriggerType* findOrCreateTriggerType(const char* name);
// Unlists every value made at run time, leaving the static ones, and frees
// the pools they came from (the gameplay module's shutdown).
void releaseDynamicTriggerTypes();

}  // namespace PGameplay
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PGameplay::PTriggerType, PGameplay::getTriggerTypeDescriptor)
