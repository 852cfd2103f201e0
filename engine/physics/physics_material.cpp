// Physics materials.
#include "engine/physics/physics_material.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PPhysics {

// Registers the material's friction and restitution values as hidden members of its class
// descriptor, so that code working through descriptors can reach them by member; the class itself
// has no behaviour of its own.
ZIZUZ_DEFINE_CLASS(PPhysicsMaterial, PClassDescriptorConcrete, PBase, "PPhysicsMaterial")
void PPhysicsMaterial::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsMaterial, m_dynamicFriction, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsMaterial, m_staticFriction, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsMaterial, m_restitution, PClassMember::kFlagHidden);
}

}  // namespace PPhysics
}  // namespace Zizuz
