// What the cluster fuzz targets share: the modules a loaded cluster's
// fix-ups and passes need, started once a process.
#pragma once

#include <cstdlib>

#include "engine/animation/world_update.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/cluster_gpu_data_d3d11.h"
#include "engine/lighting/lightmaps/utility_lightmaps.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/utility_physics.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/scene/utility_hierarchy.h"
#include "engine/scene/utility_occluder_geometry.h"
#include "engine/serialization/asset_reference.h"
#include "engine/statemachine/utility_gameplay.h"
#include "tests/engine/animation/animation_cluster_fixture.h"
#include "tests/engine/geometry/geometry_cluster_fixture.h"
#include "tests/engine/serialization/asset_test_support.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/rendering_fixture.h"

namespace ClusterFuzz {

// Installs the sink and starts the physics, gameplay, animation, geometry,
// rendering (formats, light and caster types, the engine's pass types),
// occluder, lightmap and post-processing modules, a windowless null device
// and two workers. False when one of the modules the passes need did not
// start (the loads still run then, the passes not).
inline bool startModules(Zizuz::PTTYCallback& sink) {
    Zizuz::setTTYCallback(&sink);
    Zizuz::PPhysics::getUtilityPhysics().initialize();
    Zizuz::PGameplay::getUtilityGameplay().initialize();
    // Loaded animation data goes through its own checks and fix-ups.
    ZizuzTest::startAnimationForClusters();
    // Loaded meshes, networks and their packets go through the checks after load.
    GeometryTest::startGeometryForClusters();
    // Formats, light and shadow caster types resolve by name; the pass
    // types are listed before the module numbers them.
    for (std::uint32_t i = 0; i < Zizuz::PRendering::kEngineSceneRenderPassTypeCount; ++i) {
        Zizuz::PRendering::registerSceneRenderPassType(Zizuz::PRendering::getEngineSceneRenderPassType(i));
    }
    ZizuzTools::startRenderingForClusters();
    Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    physics.m_initialized = Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(
                                &physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{}) == Zizuz::ZE_RESULT_NO_ERROR;
    ZizuzTest::ensureClusterReading();
    ZizuzTest::ensureAssetClassesStarted();
    {
        Zizuz::PDeviceContextLockGuard lock;
        (void)Zizuz::PRendering::getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr);
    }
    Zizuz::PGeometry::installClusterGPUDataLoader();
    // Occluder shapes and instances read by name; the module's cluster
    // goes before the classes do at exit.
    const bool occluders = Zizuz::POccluderGeometry::getUtilityOccluderGeometry().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    std::atexit([] { (void)Zizuz::POccluderGeometry::getUtilityOccluderGeometry().terminate(); });
    (void)Zizuz::PLightmaps::getUtilityLightmaps().initialize();
    const bool postEffects = Zizuz::PPostProcessing::getUtilityPostProcessing().initialize() == Zizuz::ZE_RESULT_NO_ERROR &&
                             Zizuz::PPostProcessing::createSharedResources() == Zizuz::ZE_RESULT_NO_ERROR;
    Zizuz::PAssetReference::initializeRegistryLock();
    Zizuz::PThreadPool::setWorkerCount(2);
    return occluders && postEffects && Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR &&
           Zizuz::PHierarchy::getUtilityHierarchy().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace ClusterFuzz
