// The engine modules of the model controller.
#include "tests/framework/animation/dae_modules.h"

#include "engine/animation/utility_animation.h"
#include "engine/core/object_model.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/shape.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/utility_physics.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/occluder_geometry.h"
#include "framework/animation/time_controller.h"

namespace ZizuzTest {

// Runs ahead of the reflection start, so what it registers is already in place when
// `ensureReflectionStarted` runs in the tests' start-up.
void registerModelControllerModules() {
    Zizuz::PPhysics::getUtilityPhysics().initialize();
    Zizuz::PGeometry::registerGeometryClasses();
    Zizuz::PGeometry::getUtilityGeometry().initialize();
}

bool startModelControllerModules() {
    // The `||` stops at the first failure, so the rendering classes are registered only after the
    // rendering utility has started.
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
    // Runs before the class batch below, which includes the two level-of-detail classes.
    Zizuz::PLOD::initializeLODSemantics();
    Zizuz::initializeClasses(classes);
    Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    if (Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{}) !=
        Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Set only after Bullet's `initialize` returned no error; on failure the function has already
    // returned and leaves the flag as it was.
    physics.m_initialized = 1;
    // Static, so the ring's memory outlives this call: 1 << 21 is 2,097,152 bytes, aligned to 16.
    alignas(16) static unsigned char ring[1 << 21];
    // Storage is handed over only while the capacity is 0, so a ring that was set up earlier keeps
    // its own memory and counts as success.
    if (Zizuz::getPreprocessRingBuffer().getCapacity() == 0 &&
        Zizuz::getPreprocessRingBuffer().setStorage(ring, sizeof(ring)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    return Zizuz::PAnimation::getUtilityAnimation().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace ZizuzTest
