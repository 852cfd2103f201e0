// The live objects of one class in a loaded cluster, in storage order.
#pragma once

#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"

namespace ZizuzTest {

template <class T>
std::vector<T*> objectsOf(Zizuz::PCluster& cluster) {
    std::vector<T*> found;
    Zizuz::PClusterObjectIterator iterator;
    for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        found.push_back(static_cast<T*>(T::getStaticClassDescriptor()->objectStart(iterator.object())));
    }
    return found;
}

}  // namespace ZizuzTest
