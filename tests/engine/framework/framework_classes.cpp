/*
 * Prepares the object model for the framework tests, at most once per process. It gathers the
 * static descriptors of the framework, VR, scene, sprite and mesh classes, registers them in one
 * call, then initializes the shared utility particle and finally starts the scene tests' own
 * support. Tests may call it as often as they like, since later calls find the work done.
 */
#include "tests/engine/framework/framework_classes.h"

#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/utility_particle.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"

#include "engine/core/object_model.h"
#include "engine/framework/application.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/octree_world.h"
#include "engine/scene/spline_follower_component.h"
#include "engine/scene/timer_component.h"
#include "engine/scene/world_matrix_fly_controller.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/scene/camera_controller_component.h"
#include "tests/engine/scene/scene_test_support.h"

namespace FrameworkTest {

// The static's initializer does the work, so the language guarantees that it runs on the first
// call only and that a second thread calling meanwhile waits for it to finish.
void ensureFrameworkClassesStarted() {
    static const bool started = [] {
        // The list is kept by hand: a further class that the tests need registered here has to be
        // added to it.
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PFramework::PApplication::getStaticClassDescriptor(),
            Zizuz::PFramework::PApplicationViewport::getStaticClassDescriptor(),
            Zizuz::PFramework::PInputMapper::getStaticClassDescriptor(),
            Zizuz::PFramework::PDebugUtils::getStaticClassDescriptor(),
            Zizuz::PFramework::PInputDeviceMotionController::getStaticClassDescriptor(),
            Zizuz::PVr::PVrTrackerBase::getStaticClassDescriptor(),
            Zizuz::PVr::PVrTrackerWin32::getStaticClassDescriptor(),
            Zizuz::PVr::PVrTracker::getStaticClassDescriptor(),
            Zizuz::PVr::PVrTrackedDevice::getStaticClassDescriptor(),
            Zizuz::PVr::PHmdDeviceBase::getStaticClassDescriptor(),
            Zizuz::PVr::PHmdDeviceWin32::getStaticClassDescriptor(),
            Zizuz::PVr::PHmdDevice::getStaticClassDescriptor(),
            Zizuz::PWorldMatrixFlyController::getStaticClassDescriptor(),
            Zizuz::PSprite::PSpriteCollection::getStaticClassDescriptor(),
            Zizuz::PSprite::PSpriteAnimationInfoInstance::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor(),
            Zizuz::PHierarchy::POctreeData::getStaticClassDescriptor(),
            Zizuz::PHierarchy::POctree::getStaticClassDescriptor(),
            Zizuz::PHierarchy::POctreeWorld::getStaticClassDescriptor(),
            Zizuz::PHierarchy::POctreeChildren::getStaticClassDescriptor(),
            Zizuz::PGeometry::PMesh::getStaticClassDescriptor(),
            Zizuz::PGeometry::PDynamicMesh::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor(),
            Zizuz::PRendering::PDynamicMeshInstance::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        // Follows the registration above, so the particle is set up with the listed classes
        // already registered.
        Zizuz::PParticle::getUtilityParticle().initialize();
        // Kept last because the classes above have to be registered before the object model
        // starts.
        ZizuzTest::ensureSceneTestsStarted();
        return true;
    }();
    (void)started;
}

}  // namespace FrameworkTest
