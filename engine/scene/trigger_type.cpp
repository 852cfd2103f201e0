// Trigger types made by name from two pools: value records and name blocks.
#include "engine/scene/trigger_type.h"

#include <new>

#include "engine/core/dynamic_named_values.h"

namespace Zizuz {
namespace PGameplay {
namespace {

// Keeps the trigger types: one static value for triggers without a set type, and values made from
// names on demand in shared pools. The functions that describe, register or look up types call
// getUnsetTriggerType() first, so the static value is already listed when they do their work.
static_assert(sizeof(PTriggerType) == 24 && alignof(PTriggerType) == 8, "value records are 24 bytes at 8");

using PTriggerTypePools = PDynamicNamedValues<PTriggerType, &PTriggerType::m_isDynamic>;

PTriggerTypePools& pools() {
    static PTriggerTypePools instance("PTriggerType", kTriggerTypeNameBlockSize, kTriggerTypesPerChunk);
    return instance;
}

}  // namespace

PTriggerType* getUnsetTriggerType() {
    static PTriggerType unset("UnsetTrigger", PSelfListing{});
    return &unset;
}

PNamedSemanticDescriptor* getTriggerTypeDescriptor() {
    getUnsetTriggerType();
    static PNamedSemanticDescriptorForDynamicType<PTriggerType> descriptor("PTriggerType", &findOrCreateTriggerType);
    return &descriptor;
}

PResult registerTriggerType(PTriggerType* value) {
    getUnsetTriggerType();
    return PTriggerType::registerValue(value);
}

// Without the first call, asking for "UnsetTrigger" could make a second, pooled value of that
// name. The true passed below sets m_isDynamic, the flag the pools are given to tell their values
// from static ones.
PTriggerType* findOrCreateTriggerType(const char* name) {
    getUnsetTriggerType();
    return pools().findOrCreate(name, "Trigger type", [](void* record, const char* text) {
        return ::new (record) PTriggerType(text, true);
    });
}

void releaseDynamicTriggerTypes() {
    pools().release();
}

}  // namespace PGameplay
}  // namespace Zizuz
