// The model controller tests' start-up: the worker pool, the scene,
// rendering, level-of-detail, occluder, physics and animation classes, the
// preprocess ring and the physics interface on Bullet.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "tools/cluster/model_kit.h"

class FDaeController;
namespace Zizuz::PPhysics {
class PPhysicsWorld;
}

namespace ZizuzTest {

void ensureDaeTestsStarted();

// A model controller over the model kit; the process-wide joint inputs
// start as at start-up and are put back after each test. Release must
// leave the controller's cluster empty.
class DaeModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FDaeController* build(std::uint32_t flags, const ZizuzTools::ModelKitOptions& options = {},
                          Zizuz::PPhysics::PPhysicsWorld* world = nullptr);
    // The kit with its leg, flags 0.
    FDaeController* buildWithLeg();
    // The rig with its chains allowed and its "walk" clip playing; null when
    // the rig or its animation slots cannot be made.
    FDaeController* buildWalkingRig();
    void releaseModel();

    Zizuz::PCluster m_source;
    Zizuz::PCluster m_cluster;
    ZizuzTools::ModelKit m_kit;
    FDaeController* m_model = nullptr;
};

}  // namespace ZizuzTest
