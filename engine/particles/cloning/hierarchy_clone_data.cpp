// The record of one cloned hierarchy and the array helpers of its entries.
#include "engine/particles/cloning/hierarchy_clone_data.h"

#include <cstring>

#include "engine/core/engine_array_storage.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace PCloning {
namespace {

// Copies clone entries together with their lists, appends source and clone objects in step, and
// resizes shared pointer arrays through their raw count and storage word. Both entry assignments
// copy their common lists with copyLists; a failure there is only logged, since an assignment has
// no result to return. appendPointer grows an array by one through resizePointerSharray, and these
// two report a failure to the caller instead.
template <class T>
void copyLists(T& to, const T& from) {
    if (PEngineArrayStorage::copySharray(&to.m_occluders, &from.m_occluders, false) != ZE_RESULT_NO_ERROR ||
        PEngineArrayStorage::copySharray(&to.m_dynamicInstances, &from.m_dynamicInstances, false) !=
            ZE_RESULT_NO_ERROR ||
        to.m_subObjects.assign(from.m_subObjects) != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: no memory to copy the lists of a clone entry\n");
    }
}

}  // namespace

PMeshInstanceCloneEntry& PMeshInstanceCloneEntry::operator=(const PMeshInstanceCloneEntry& other) {
    // Self-assignment has to stop here, or the lists would be copied onto themselves.
    if (this == &other) {
        return *this;
    }
    m_reserved = other.m_reserved;
    m_cloneWorldMatrix = other.m_cloneWorldMatrix;
    m_sourceWorldMatrix = other.m_sourceWorldMatrix;
    m_clone = other.m_clone;
    m_bounds = other.m_bounds;
    copyLists(*this, other);
    m_attachPoint = other.m_attachPoint;
    m_meshInstanceList = other.m_meshInstanceList;
    m_boundsList = other.m_boundsList;
    m_rigidBody = other.m_rigidBody;
    return *this;
}

PLODGroupCloneEntry& PLODGroupCloneEntry::operator=(const PLODGroupCloneEntry& other) {
    if (this == &other) {
        return *this;
    }
    m_reserved = other.m_reserved;
    m_cloneWorldMatrix = other.m_cloneWorldMatrix;
    m_sourceWorldMatrix = other.m_sourceWorldMatrix;
    m_clone = other.m_clone;
    m_firstCloneMeshInstance = other.m_firstCloneMeshInstance;
    m_sharedWorldMatrix = other.m_sharedWorldMatrix;
    copyLists(*this, other);
    if (PEngineArrayStorage::copySharray(&m_attachPoints, &other.m_attachPoints, false) != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: no memory to copy the attach points of a clone entry\n");
    }
    m_rigidBody = other.m_rigidBody;
    return *this;
}

// The clone is stored under the source's class, so both arrays describe the pair with the same
// descriptor.
PResult PHierarchyCloneData::addClonePair(PBase* source, PClassDescriptor* sourceClass, PBase* clone) {
    if (m_sourceObjects.pushBack(PTypedObject(source, sourceClass)) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (m_cloneObjects.pushBack(PTypedObject(clone, sourceClass)) != ZE_RESULT_NO_ERROR) {
        // Taking the source back keeps both arrays equally long, so index n in one still names the
        // partner of index n in the other.
        m_sourceObjects.m_count -= 1;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return ZE_RESULT_NO_ERROR;
}

// On failure the elements appended so far stay in the target array.
PResult appendAll(PArray<PTypedObject>& to, PArray<PTypedObject>& from) {
    for (const PTypedObject& object : from) {
        if (to.pushBack(object) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The storage form depends on the count: null for 0, the pointer itself in m_u for 1, an allocated
// block from 2 up. The new storage is filled before the old one is released, so a failure leaves
// the array as it was.
PResult resizePointerSharray(void* array, std::uint32_t count) {
    PEngineArrayStorage::PRawSharray* raw = PEngineArrayStorage::rawSharray(array);
    const std::uint32_t old = raw->m_count & PEngineArrayStorage::kCountMask;
    // An array flagged as not owned goes on even at an equal count, because it is to have storage
    // of its own afterwards; writing the plain count later clears the flag.
    if (count == old && (raw->m_count & PEngineArrayStorage::kNotOwned) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // Keeps the size in bytes within kCountMask, and so the count clear of the flag bits.
    if (count > PEngineArrayStorage::kCountMask / sizeof(void*)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    auto* elements = static_cast<void**>(PEngineArrayStorage::sharrayElements(array));
    void* single = nullptr;
    void** fresh = &single;
    if (count > 1) {
        fresh = static_cast<void**>(memAlignedAlloc(std::uint64_t{count} * sizeof(void*), 8));
        if (fresh == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    const std::uint32_t kept = old < count ? old : count;
    for (std::uint32_t index = 0; index < count; ++index) {
        fresh[index] = index < kept ? elements[index] : nullptr;
    }
    PEngineArrayStorage::releaseSharray(array, false);
    raw->m_count = count;
    raw->m_u = count == 1 ? single : count > 1 ? static_cast<void*>(fresh) : nullptr;
    return ZE_RESULT_NO_ERROR;
}

// The old count is the index of the new last place: an array of 3 is resized to 4 and the value
// goes to index 3.
PResult appendPointer(void* array, void* value) {
    const std::uint32_t count = PEngineArrayStorage::rawSharray(array)->m_count & PEngineArrayStorage::kCountMask;
    if (resizePointerSharray(array, count + 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    static_cast<void**>(PEngineArrayStorage::sharrayElements(array))[count] = value;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PCloning
}  // namespace Zizuz
