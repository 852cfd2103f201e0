// What casts and contacts report: the answer of a cast and the record of one
// contact event handed to callbacks and script handlers.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"
#include "engine/core/typed_object.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PPhysics {

class PRaycastResult : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The object hit, as a typed object; a null object of the base class when none.
    PTypedObject getTypedObject() const;
    bool isHit() const { return m_contactPoint.getW() != 0.0f; }

    // w = 1 for a hit, 0 for none.
    Math::Vector4 m_contactPoint = Math::Vector4::zero();
    Math::Vector4 m_contactNormal = Math::Vector4::zero();
    PBase* m_collisionObject = nullptr;
    PClassDescriptor* m_collisionObjectClassDescriptor = nullptr;
};

class PPhysicsCallbackData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTypedObject m_collisionObjectA{nullptr, getPBaseClassDescriptor()};
    PTypedObject m_collisionObjectB{nullptr, getPBaseClassDescriptor()};
    Math::Vector3 m_impactPosition = Math::Vector3::zero();
    float m_amount = 0.0f;
};

// A native contact callback: the event and the user pointer set with it.
using PPhysicsContactCallback = void (*)(PPhysicsCallbackData& data, void* userData);

}  // namespace PPhysics
}  // namespace Zizuz
