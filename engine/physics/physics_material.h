// Surface materials of physics shapes and bodies.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PPhysics {

class PPhysicsMaterial : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_dynamicFriction = 0.0f;
    // The Bullet bridge's friction coefficient.
    float m_staticFriction = 0.0f;
    float m_restitution = 0.0f;
};

}  // namespace PPhysics
}  // namespace Zizuz
