// Emitter instances and their manager.
#include "engine/particles/emitter_manager.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PParticle {
namespace {

// A fresh array of count entries, the kept ones copied from source with
// their bookkeeping reset; null entries are left for the caller.
PResult rebuildEntries(PArray<PEmitterManager::PEntry>& entries, std::uint32_t count, std::int32_t skip) {
    // The new array is built aside, so a failed resize returns with entries exactly as they were;
    // addEmitterInstance relies on this to change nothing when it fails.
    PArray<PEmitterManager::PEntry> fresh;
    if (fresh.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The write index trails the read index once an entry is skipped: with A, B, C, skip 1 and
    // count 2 the result is A, C. A skip of -1 matches no index, so nothing is dropped.
    std::uint32_t to = 0;
    for (std::uint32_t from = 0; from < entries.count() && to < count; ++from) {
        if (static_cast<std::int32_t>(from) == skip) {
            continue;
        }
        fresh[to++] = PEmitterManager::PEntry{entries[from].m_instance, 0, 0.0f};
    }
    for (; to < count; ++to) {
        fresh[to] = PEmitterManager::PEntry{nullptr, 0, 0.0f};
    }
    entries.reset();
    // With a count of 0 entries stays reset and there is nothing to adopt. Otherwise the buffer
    // changes owner, and fresh must forget it so that it has one owner only.
    if (count != 0) {
        entries.adopt(fresh.m_els, fresh.m_count);
        fresh.m_els = nullptr;
        fresh.m_count = 0;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PEmitterInstance::~PEmitterInstance() {
    if (m_manager != nullptr) {
        m_manager->removeEmitterInstance(this);
    }
}

PEmitterManager::~PEmitterManager() {
    // An instance that outlives the manager would otherwise call removeEmitterInstance on a
    // destroyed object from its own destructor.
    for (PEntry& entry : m_entries) {
        if (entry.m_instance != nullptr) {
            entry.m_instance->m_manager = nullptr;
        }
    }
}

std::int32_t PEmitterManager::indexOf(const PEmitterInstance* instance) const {
    for (std::uint32_t index = 0; index < m_entries.count(); ++index) {
        if (m_entries[index].m_instance == instance) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

PResult PEmitterManager::addEmitterInstance(PEmitterInstance* instance) {
    if (instance == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Tested before the manager link, because an instance held here has a link too and would be
    // refused by the next test.
    if (indexOf(instance) >= 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (instance->m_manager != nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t count = m_entries.count();
    if (rebuildEntries(m_entries, count + 1, -1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The old count is the index of the one null entry that rebuildEntries left at the end.
    m_entries[count].m_instance = instance;
    instance->m_manager = this;
    m_changed = true;
    return ZE_RESULT_NO_ERROR;
}

PResult PEmitterManager::removeEmitterInstance(PEmitterInstance* instance) {
    const std::int32_t index = instance != nullptr ? indexOf(instance) : -1;
    if (index < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // A found index means at least one entry, so this cannot go below zero.
    const std::uint32_t count = m_entries.count() - 1;
    if (rebuildEntries(m_entries, count, index) != ZE_RESULT_NO_ERROR) {
        // The smaller array could not be had: the entry goes in place.
        for (std::uint32_t at = static_cast<std::uint32_t>(index); at < count; ++at) {
            m_entries[at] = m_entries[at + 1];
        }
        // rebuildEntries changed nothing on failure, so the reset it would have done is repeated
        // here.
        for (PEntry& entry : m_entries) {
            entry.m_emittedSinceUpdate = 0;
            entry.m_timeSinceUpdate = 0.0f;
        }
        m_entries.m_count -= 1;
    }
    instance->m_manager = nullptr;
    m_changed = true;
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PEmitterInstance, PClassDescriptorConcrete, PBase, "PEmitterInstance")
void PEmitterInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_localToWorldMatrix, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PEmitterInstance::getLocalToWorldMatrix);
}

}  // namespace PParticle
}  // namespace Zizuz
