// Script handlers of contacts.
#include "engine/physics/physics_script_handler.h"

#include <cstdint>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/async_process.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_rigid_body.h"

namespace Zizuz {
namespace PPhysics {

// The result points into the object itself, so it must not be kept longer than the object. An
// empty reference, without object or class, gives null.
const PScripting::PScriptCallbackHandler* getContactScriptHandler(const PTypedObject& object) {
    if (object.m_object == nullptr || object.m_classDescriptor == nullptr) {
        return nullptr;
    }
    // static_cast checks nothing at run time, so the descriptor has to prove the class before the
    // pointer is read as that class.
    if (PClassDescriptor::derivesFrom(object.m_classDescriptor, PPhysicsRigidBody::getStaticClassDescriptor())) {
        return &static_cast<PPhysicsRigidBody*>(object.m_object)->m_scriptHandler;
    }
    if (PClassDescriptor::derivesFrom(object.m_classDescriptor,
                                      PPhysicsCharacterController::getStaticClassDescriptor())) {
        return &static_cast<PPhysicsCharacterController*>(object.m_object)->m_scriptHandler;
    }
    return nullptr;
}

bool hasScriptHandler(const PTypedObject& object) {
    const PScripting::PScriptCallbackHandler* handler = getContactScriptHandler(object);
    return handler != nullptr && handler->getScript() != nullptr;
}

void dispatchContactToScript(const PTypedObject& object, const PPhysicsCallbackData& data,
                             PScripting::PScheduler* scheduler) {
    const PScripting::PScriptCallbackHandler* handler = getContactScriptHandler(object);
    PScripting::PScript* script = handler != nullptr ? handler->getScript() : nullptr;
    // A missing handler, a handler without script and a missing scheduler all end here, before
    // room for a record is taken.
    if (script == nullptr || scheduler == nullptr) {
        return;
    }
    const char* entryPoint = handler->findListedEntryPoint(*script);
    if (entryPoint == nullptr) {
        return;
    }
    PClassDescriptor* recordClass = PPhysicsCallbackData::getStaticClassDescriptor();
    // The call is queued rather than made here, so the script gets a record of its own in room
    // from the scheduler's buffer, not a reference to the caller's data. Without room the contact
    // is dropped.
    void* room = PScripting::allocateEventDataFor(scheduler->getAsyncProcessBuffer(), *recordClass);
    if (room == nullptr) {
        return;
    }
    // Constructs the record in the room just taken; nothing more is allocated. A field added to
    // the record must be copied below too, or scripts see its default.
    auto* record = ::new (room) PPhysicsCallbackData();
    record->m_collisionObjectA = data.m_collisionObjectA;
    record->m_collisionObjectB = data.m_collisionObjectB;
    record->m_impactPosition = data.m_impactPosition;
    record->m_amount = data.m_amount;
    scheduler->queueEventCall(script, static_cast<PBase*>(record), recordClass, entryPoint,
                              handler->getScriptContext());
}

}  // namespace PPhysics
}  // namespace Zizuz
