/*
 * Starts the modules behind the cloning tests, counts what lives in a cluster and builds single
 * nodes. The counts let a test compare a cluster with what cloning should have left in it.
 */
#include "tests/engine/particles/cloning/cloning_test_support.h"

#include <gtest/gtest.h>

#include "engine/core/class_descriptor.h"
#include "engine/particles/cloning/instance_cloning.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/engine/scene/gameplay_test_support.h"
#include "tools/cluster/rendering_fixture.h"

namespace ZizuzTest {

void ensureCloningTestsStarted() {
    // The static runs the lambda on the first call only. Its result is checked on every call, so
    // after a failed start each later test reports it too.
    static const bool started = [] {
        ensurePhysicsTestsStarted();
        ensureGameplayTestsStarted();
        // Named types the written fixtures refer to.
        ZizuzTools::startRenderingForClusters();
        return Zizuz::PCloning::getUtilityCloning().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    ASSERT_TRUE(started);
}

std::uint32_t liveObjects(Zizuz::PCluster& cluster) {
    std::uint32_t count = 0;
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        // Adds up the count each list keeps, without visiting the objects.
        count += list->m_live;
    }
    return count;
}

std::uint32_t liveObjectsOf(Zizuz::PCluster& cluster, Zizuz::PClassDescriptor* descriptor) {
    std::uint32_t count = 0;
    Zizuz::PClusterObjectIterator iterator;
    // Walks the objects one by one, since the type asked for may be spread over the lists of
    // derived classes.
    for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, descriptor); !iterator.atEnd(); iterator.advance()) {
        ++count;
    }
    return count;
}

Zizuz::PScene::PNode* makeNode(Zizuz::PCluster& cluster, const char* name, const Zizuz::Math::Vector3& offset,
                               bool withWorldMatrix) {
    auto* node = createObjects<Zizuz::PScene::PNode>(cluster);
    node->setName(name);
    node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(offset)));
    if (withWorldMatrix) {
        node->setLocalToWorldMatrix(createObjects<Zizuz::PWorldMatrix>(cluster));
    }
    return node;
}

}  // namespace ZizuzTest
