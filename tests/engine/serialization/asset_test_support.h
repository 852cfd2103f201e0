// Shared by the asset-reference tests: the reflection started with the two
// asset classes, and a reference or import made in a cluster by hand.
#pragma once

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/asset_reference_import.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {

inline void ensureAssetClassesStarted() {
    static const bool started = [] {
        Zizuz::PAssetReference::getStaticClassDescriptor()->initializeClass();
        Zizuz::PAssetReferenceImport::getStaticClassDescriptor()->initializeClass();
        ensureReflectionStarted();
        return true;
    }();
    (void)started;
}

// count imports in one list of the cluster, constructed, each with its id and class.
inline Zizuz::PAssetReferenceImport* createImports(Zizuz::PCluster& cluster, std::uint32_t count) {
    void* first = cluster.create(count, Zizuz::PAssetReferenceImport::getStaticClassDescriptor(), 0);
    return static_cast<Zizuz::PAssetReferenceImport*>(static_cast<Zizuz::PBase*>(first));
}

}  // namespace ZizuzTest
