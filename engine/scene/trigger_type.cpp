// Trigger types made by name from two pools: value records and name blocks.
#include "engine/scene/trigger_type.h"

#include <cstring>
#include <new>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace PGameplay {
namespace {

static_assert(sizeof(PTriggerType) == 24 && alignof(PTriggerType) == 8, "value records are 24 bytes at 8");

// The pools of run-time values. Their values leave the list before the pools
// go, so no list walk at exit meets freed memory.
struct PTriggerTypePools {
    PTriggerTypePools() {
        m_records.initialize(sizeof(PTriggerType), kTriggerTypesPerChunk, alignof(PTriggerType), "PTriggerType");
        m_names.initialize(kTriggerTypeNameBlockSize, kTriggerTypesPerChunk, 1, "PTriggerType");
    }
    ~PTriggerTypePools() { release(); }

    void release() {
        PTriggerType* value = PTriggerType::first();
        while (value != nullptr) {
            PTriggerType* next = PTriggerType::next(value);
            if (value->m_isDynamic) {
                PTriggerType::unregisterValue(value);
                value->~PTriggerType();
            }
            value = next;
        }
        m_records.releaseAll();
        m_names.releaseAll();
    }

    PFixedBlockAllocator m_records;
    PFixedBlockAllocator m_names;
};

PTriggerTypePools& pools() {
    static PTriggerTypePools instance;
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

PTriggerType* findOrCreateTriggerType(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    getUnsetTriggerType();
    if (PTriggerType* found = PNamedSemanticDescriptorOf<PTriggerType>::findIgnoringCase(name)) {
        return found;
    }
    // Names come from cluster data; one that does not fit its block is refused.
    std::uint32_t length = 0;
    while (length < kTriggerTypeNameBlockSize && name[length] != '\0') {
        ++length;
    }
    if (length == kTriggerTypeNameBlockSize) {
        logPrintf(1, "Trigger type name '%.*s...' is too long; at most %u characters are allowed\n", 32, name,
                  kTriggerTypeNameBlockSize - 1);
        return nullptr;
    }
    PTriggerTypePools& pool = pools();
    void* record = pool.m_records.allocate();
    auto* text = static_cast<char*>(pool.m_names.allocate());
    if (record == nullptr || text == nullptr) {
        pool.m_records.free(record);
        pool.m_names.free(text);
        return nullptr;
    }
    std::memcpy(text, name, length + 1);
    auto* value = ::new (record) PTriggerType(text, true);
    // No listed name equals this one even without regard to case, so the
    // registration cannot meet a duplicate.
    registerTriggerType(value);
    return value;
}

void releaseDynamicTriggerTypes() {
    pools().release();
}

}  // namespace PGameplay
}  // namespace Zizuz
