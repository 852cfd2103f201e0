// What the model controller's files share: engine objects made in and
// deleted from a cluster, and the walk over a cluster's objects of a class.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/vector_math.h"

namespace Zizuz::PGeometry {
class PMesh;
}

namespace FDaeObjects {

// One default-constructed T in the cluster, or null.
template <class T>
T* createOne(Zizuz::PCluster* cluster) {
    if (cluster == nullptr) {
        return nullptr;
    }
    void* basePointer = cluster->create(1, T::getStaticClassDescriptor(), 0);
    return basePointer != nullptr ? static_cast<T*>(static_cast<Zizuz::PBase*>(basePointer)) : nullptr;
}

// 0 for a null object; the pointer is cleared on success.
template <class T>
int deleteOne(Zizuz::PCluster* cluster, T*& object) {
    if (object == nullptr) {
        return 0;
    }
    const Zizuz::PResult result = cluster->deleteObject(static_cast<Zizuz::PBase*>(object));
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        object = nullptr;
    }
    return result;
}

// Calls visit(T*) for every object of T or a derived class, list by list;
// visit answers false to stop.
template <class T, class Visit>
void forEachObject(Zizuz::PCluster* cluster, Visit visit) {
    if (cluster == nullptr) {
        return;
    }
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, cluster, T::getStaticClassDescriptor());
    for (; !iterator.atEnd(); iterator.advance()) {
        if (!visit(static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object())))) {
            return;
        }
    }
}

template <class T>
T* firstObject(Zizuz::PCluster* cluster) {
    T* found = nullptr;
    forEachObject<T>(cluster, [&found](T* object) {
        found = object;
        return false;
    });
    return found;
}

// The mesh's joint count when its name and parent tables cover every joint
// and each parent comes before its child; 0 otherwise.
std::uint32_t checkedJointCount(const Zizuz::PGeometry::PMesh* mesh);

// A block of count identity matrices, or null for 0 or without memory.
Zizuz::Math::Matrix4* allocateIdentityMatrices(std::uint32_t count);
void freeMatrices(Zizuz::Math::Matrix4* matrices);

// The last entry takes the index's place; the buffer goes when the list
// becomes empty.
template <class T>
void removeSwapLast(Zizuz::PArray<T*>& list, std::uint32_t index) {
    const std::uint32_t last = list.count() - 1;
    list[index] = list[last];
    if (last == 0) {
        list.reset();
    } else {
        // Pointers own nothing: the buffer stays, one element shorter.
        list.m_count = (list.m_count & 0x80000000u) | last;
    }
}

// The record appended to the list, or null (the record deleted) when it is
// null or the list cannot grow.
template <class T>
T* appendOrDelete(Zizuz::PArray<T*>& list, T* record) {
    if (record != nullptr && list.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
        return nullptr;
    }
    return record;
}

// Exact comparison of two texts, either of which may be null.
bool sameText(const char* a, const char* b);
// a-z folded, for the names compared without regard to case.
bool sameTextIgnoringCase(const char* a, const char* b);

}  // namespace FDaeObjects
