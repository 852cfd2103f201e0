// Walks of the live objects of one instance list, in storage order, typed as
// the list's class or one it derives from.
#pragma once

#include "engine/core/base.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/instance_list.h"

namespace Zizuz {

// The first live object for which test answers true; null when none does.
template <class T, class Test>
T* findLiveObject(PInstanceList* list, Test test) {
    PClusterObjectIterator iterator;
    for (instanceListIteratorBegin(iterator, list); iterator.m_remaining > 0; iterator.advanceInList()) {
        T* object = static_cast<T*>(static_cast<PBase*>(iterator.object()));
        if (test(*object)) {
            return object;
        }
    }
    return nullptr;
}

template <class T, class Visit>
void forEachLiveObject(PInstanceList* list, Visit visit) {
    findLiveObject<T>(list, [&visit](T& object) {
        visit(object);
        return false;
    });
}

}  // namespace Zizuz
