// The model controller tests' start-up.
#include "tests/framework/animation/dae_test_support.h"

#include <gtest/gtest.h>

#include "engine/animation/utility_animation.h"
#include "engine/core/memory_base.h"
#include "engine/core/object_model.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/geometry/shape.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/utility_physics.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/utility_serialization.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/model_nodes.h"
#include "framework/animation/time_controller.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

void ensureDaeTestsStarted() {
    ensureWorkerPoolStarted();
    static const bool started = [] {
        // Before the reflection starts, as the engine's modules register.
        Zizuz::PPhysics::getUtilityPhysics().initialize();
        ensureReflectionStarted();
        ensureSceneTestsStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        if (Zizuz::PRendering::getUtilityRendering().initialize() != Zizuz::ZE_RESULT_NO_ERROR ||
            Zizuz::PRendering::registerRenderingClasses() != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PGeometry::PShape::getStaticClassDescriptor(),
            Zizuz::PLOD::PLODLevel::getStaticClassDescriptor(),
            Zizuz::PLOD::PLODGroup::getStaticClassDescriptor(),
            Zizuz::POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor(),
            Zizuz::POccluderGeometry::POccluderGeometryObject::getStaticClassDescriptor(),
            FTimeController::getStaticClassDescriptor(),
        };
        Zizuz::PLOD::initializeLODSemantics();
        Zizuz::initializeClasses(classes);
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        if (Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{}) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        physics.m_initialized = 1;
        alignas(16) static unsigned char ring[1 << 21];
        if (Zizuz::getPreprocessRingBuffer().getCapacity() == 0 &&
            Zizuz::getPreprocessRingBuffer().setStorage(ring, sizeof(ring)) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        return Zizuz::PAnimation::getUtilityAnimation().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    ASSERT_TRUE(started);
}

void DaeModelTest::SetUp() {
    ensureDaeTestsStarted();
    resetJointGlobals();
}

void DaeModelTest::TearDown() {
    releaseModel();
    m_cluster.releaseContents();
    m_source.releaseContents();
    resetJointGlobals();
}

FDaeController* DaeModelTest::build(std::uint32_t flags, const ZizuzTools::ModelKitOptions& options,
                                    Zizuz::PPhysics::PPhysicsWorld* world) {
    EXPECT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
    m_model = FDaeController::create(&m_source, &m_cluster, world, flags, 2, 1, "kit");
    return m_model;
}

FDaeController* DaeModelTest::buildWithLeg() {
    ZizuzTools::ModelKitOptions options;
    options.m_leg = true;
    return build(0, options);
}

void DaeModelTest::releaseModel() {
    if (m_model != nullptr) {
        EXPECT_EQ(m_model->release(), 0);
        delete m_model;
        m_model = nullptr;
        // Nothing the controller made stays behind.
        EXPECT_EQ(countClusterObjects(&m_cluster), 0u);
    }
}

}  // namespace ZizuzTest
