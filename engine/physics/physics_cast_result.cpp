// Cast results and contact records.
#include "engine/physics/physics_cast_result.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {
namespace PPhysics {

// Holds the reflection side of ray hits and contact records, and turns a hit into a typed object.
// The object pointer and its class descriptor work as a pair: if either is null, getTypedObject
// returns a null object typed as PBase, so a half-filled result never yields a pointer with the
// wrong class. Both records are registered with abstract descriptors.
PTypedObject PRaycastResult::getTypedObject() const {
    if (m_collisionObject == nullptr || m_collisionObjectClassDescriptor == nullptr) {
        return PTypedObject(nullptr, getPBaseClassDescriptor());
    }
    return PTypedObject(m_collisionObject, m_collisionObjectClassDescriptor);
}

ZIZUZ_DEFINE_CLASS(PRaycastResult, PClassDescriptorAbstract, PBase, "PRaycastResult")
void PRaycastResult::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PRaycastResult, m_contactPoint, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PRaycastResult, m_contactNormal, PClassMember::kFlagHidden);
    // Registered hidden like the other result fields; getTypedObject is the accessor that checks
    // this pointer and its descriptor together.
    ZIZUZ_DATA_MEMBER(PRaycastResult, m_collisionObject, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PRaycastResult, m_collisionObjectClassDescriptor, PClassMember::kFlagHidden);
}

ZIZUZ_DEFINE_CLASS(PPhysicsCallbackData, PClassDescriptorAbstract, PBase, "PPhysicsCallbackData")
void PPhysicsCallbackData::describeClass(PClassDescriptor* descriptor) {
    // Registered without flags, unlike the hidden raycast fields.
    ZIZUZ_DATA_MEMBER(PPhysicsCallbackData, m_collisionObjectA, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCallbackData, m_collisionObjectB, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCallbackData, m_impactPosition, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCallbackData, m_amount, 0);
}

}  // namespace PPhysics
}  // namespace Zizuz
