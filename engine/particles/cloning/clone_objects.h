// Cluster objects are handled by their base pointer (the PBase part, or the
// object itself for reflected classes without that base); these convert
// between it and the object, and key clone histories by it.
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/base.h"
#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"

namespace Zizuz {
namespace PCloning {

template <class T>
PBase* basePointer(T* object) {
    if constexpr (std::is_base_of_v<PBase, T>) {
        return object;
    } else {
        return static_cast<PBase*>(static_cast<void*>(object));
    }
}

template <class T>
T* objectAt(void* basePointerOfObject) {
    if constexpr (std::is_base_of_v<PBase, T>) {
        return static_cast<T*>(static_cast<PBase*>(basePointerOfObject));
    } else {
        return static_cast<T*>(basePointerOfObject);
    }
}

template <class T>
T* findCloneOf(PCloneHistoryBase& history, T* source) {
    return objectAt<T>(history.findClone(basePointer(source)));
}

template <class T>
void recordCloneOf(PCloneHistoryBase& history, T* source, T* clone, const PClassDescriptor* cloneClass) {
    history.recordClone(basePointer(source), basePointer(clone), cloneClass);
}

// A flag as true or false whatever byte a loaded object holds in it.
inline bool flagOf(const bool& flag) {
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    return byte != 0;
}

// Deletes a cluster object given by its own pointer.
template <class T>
void deleteClusterObject(PCluster* cluster, T* object) {
    if (object != nullptr) {
        cluster->deleteObject(basePointer(object));
    }
}

// The next free slot of an instance list; none without a list.
inline void* takeSlot(PInstanceList* list) {
    return list != nullptr ? list->allocateSlot() : nullptr;
}

template <class T>
auto* localToWorldOf(T* object) {
    return object->m_localToWorldMatrix;
}

}  // namespace PCloning
}  // namespace Zizuz
