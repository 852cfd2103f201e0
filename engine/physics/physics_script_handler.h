// The script handlers of contacts: the call of a body's or a character
// controller's script entry point with the contact's record.
#pragma once

#include "engine/core/typed_object.h"
#include "engine/physics/physics_cast_result.h"

namespace Zizuz {

namespace PScripting {
class PScheduler;
class PScriptCallbackHandler;
}  // namespace PScripting

namespace PPhysics {

// The handler of a rigid body or a character controller; null for other objects.
const PScripting::PScriptCallbackHandler* getContactScriptHandler(const PTypedObject& object);
// The object has a handler that names a script.
bool hasScriptHandler(const PTypedObject& object);
// Queues the handler's entry point with a copy of the record on the
// scheduler; logs and queues nothing when the entry point is missing.
void dispatchContactToScript(const PTypedObject& object, const PPhysicsCallbackData& data,
                             PScripting::PScheduler* scheduler);

}  // namespace PPhysics
}  // namespace Zizuz
