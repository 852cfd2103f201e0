// The physics module: at engine start-up it starts the modules it builds on,
// registers the physics classes with their members and script methods and
// the physics enumerations, and installs the character camera's probe cast.
#pragma once

#include "engine/core/utility.h"
#include "engine/physics/camera/physics_character_camera.h"

namespace Zizuz {
namespace PPhysics {

class PUtilityPhysics : public PUtility {
public:
    PUtilityPhysics() : PUtility("Physics") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityPhysics& getUtilityPhysics();

// The probe cast of character cameras over a physics world.
PCameraProbeHit castCameraProbe(PPhysicsWorld& world, const Math::Vector3& from, const Math::Vector3& to,
                                Math::Vector3& point, Math::Vector3& normal);

}  // namespace PPhysics
}  // namespace Zizuz
