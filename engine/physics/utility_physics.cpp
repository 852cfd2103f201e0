// The physics module.
#include "engine/physics/utility_physics.h"

#include "engine/core/object_model.h"
#include "engine/core/sharray.h"
#include "engine/core/engine_array_reflection.h"
#include "engine/physics/physics_cast_result.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_script_enumerations.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/utility_scene.h"
#include "engine/terrain/utility_terrain.h"

namespace Zizuz {
namespace PPhysics {

// Brings the physics module up in one pass. The scene module and the terrain classes go first,
// then a table of class descriptors is registered as one batch, then the script enumerations.
// Last, a cast function is handed to the character camera class, which links cameras to the
// physics world through a function pointer. The function at the end of the file hands out the one
// module object on which this runs.
PResult PUtilityPhysics::initialize() {
    PScene::getUtilityScene().initialize();
    PTerrain::registerTerrainClasses();
    // A physics class is registered by this call only if it has an entry here. Most families run
    // Base, Bullet, plain name, but the heightmap's plain class stands before its Base, so don't
    // read the order as inheritance order. The last entry is a container of shape pointers, whose
    // descriptor comes from PClassOf.
    PClassDescriptor* classes[] = {
        PPhysicsBoxBase::getStaticClassDescriptor(),
        PPhysicsBoxBullet::getStaticClassDescriptor(),
        PPhysicsBox::getStaticClassDescriptor(),
        PPhysicsCapsuleBase::getStaticClassDescriptor(),
        PPhysicsCapsuleBullet::getStaticClassDescriptor(),
        PPhysicsCapsule::getStaticClassDescriptor(),
        PPhysicsCylinderBase::getStaticClassDescriptor(),
        PPhysicsCylinderBullet::getStaticClassDescriptor(),
        PPhysicsCylinder::getStaticClassDescriptor(),
        PPhysicsMaterial::getStaticClassDescriptor(),
        PPhysicsMeshBase::getStaticClassDescriptor(),
        PPhysicsMeshBullet::getStaticClassDescriptor(),
        PPhysicsMesh::getStaticClassDescriptor(),
        PPhysicsModel::getStaticClassDescriptor(),
        PPhysicsPlaneBase::getStaticClassDescriptor(),
        PPhysicsPlaneBullet::getStaticClassDescriptor(),
        PPhysicsPlane::getStaticClassDescriptor(),
        PPhysicsShapeBase::getStaticClassDescriptor(),
        PPhysicsShapeBullet::getStaticClassDescriptor(),
        PPhysicsShape::getStaticClassDescriptor(),
        PPhysicsSphereBase::getStaticClassDescriptor(),
        PPhysicsSphereBullet::getStaticClassDescriptor(),
        PPhysicsHeightmap::getStaticClassDescriptor(),
        PPhysicsHeightmapBase::getStaticClassDescriptor(),
        PPhysicsHeightmapBullet::getStaticClassDescriptor(),
        PPhysicsSphere::getStaticClassDescriptor(),
        PPhysicsTaperedCapsule::getStaticClassDescriptor(),
        PPhysicsTaperedCylinder::getStaticClassDescriptor(),
        PPhysicsWorldBase::getStaticClassDescriptor(),
        PPhysicsWorldBullet::getStaticClassDescriptor(),
        PPhysicsWorld::getStaticClassDescriptor(),
        PPhysicsRigidBodyBase::getStaticClassDescriptor(),
        PPhysicsRigidBodyBullet::getStaticClassDescriptor(),
        PPhysicsRigidBody::getStaticClassDescriptor(),
        PPhysicsInterfaceBase::getStaticClassDescriptor(),
        PPhysicsInterfaceBullet::getStaticClassDescriptor(),
        PPhysicsInterface::getStaticClassDescriptor(),
        PPhysicsCharacterControllerBase::getStaticClassDescriptor(),
        PPhysicsCharacterControllerBullet::getStaticClassDescriptor(),
        PPhysicsCharacterController::getStaticClassDescriptor(),
        PRaycastResult::getStaticClassDescriptor(),
        PPhysicsCallbackData::getStaticClassDescriptor(),
        PPhysicsCharacterCamera::getStaticClassDescriptor(),
        PClassOf<PSharray<PPhysicsShape*>>::get(),
    };
    // The table has no end marker and no count is passed, so the length has to come from the
    // array's type; handing over a plain pointer would lose it.
    initializeClasses(classes);
    registerPhysicsScriptEnumerations();
    // Set on the class, not on an object, so one cast serves all character cameras.
    PPhysicsCharacterCamera::setProbeCast(&castCameraProbe);
    return ZE_RESULT_NO_ERROR;
}

// The local static is built on the first call, so start-up code can ask for the module whatever
// order the static objects of other source files are built in. Later calls return the same object.
PUtilityPhysics& getUtilityPhysics() {
    static PUtilityPhysics module;
    return module;
}

}  // namespace PPhysics
}  // namespace Zizuz
