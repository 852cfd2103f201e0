// Fuzz target of the cluster reader: any bytes either load or fail with a
// result, never crash, and leave nothing behind once the cluster goes. A
// loaded cluster also goes through the passes that complete a load group,
// with the physics interface up, so that loaded physics worlds are built on
// Bullet, and the animation module up, so that loaded bindings, sets and
// components are checked and fixed up.
#include <cstddef>
#include <cstdint>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/utility_physics.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/animation/animation_cluster_fixture.h"
#include "tests/engine/serialization/asset_test_support.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

// The reader's warnings would flood the fuzzer's output.
class QuietSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietSink sink;
    static const bool started = [] {
        Zizuz::setTTYCallback(&sink);
        Zizuz::PPhysics::getUtilityPhysics().initialize();
        // Loaded animation data goes through its own checks and fix-ups.
        ZizuzTest::startAnimationForClusters();
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        physics.m_initialized = Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(
                                    &physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{}) == Zizuz::ZE_RESULT_NO_ERROR;
        ZizuzTest::ensureClusterReading();
        ZizuzTest::ensureAssetClassesStarted();
        Zizuz::PAssetReference::initializeRegistryLock();
        return true;
    }();
    (void)started;
    auto* cluster = new Zizuz::PCluster();
    Zizuz::PSerialization::PStreamReaderMemory stream(data, size);
    if (Zizuz::PSerialization::readCluster(stream, *cluster) == Zizuz::ZE_RESULT_NO_ERROR) {
        cluster->resolveAssetReferences();
        cluster->runFixups();
    }
    delete cluster;
    return 0;
}
