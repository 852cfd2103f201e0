// The event base class and the two ways of sending an event.
#include "engine/scene/event_data.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"

namespace Zizuz {
namespace PEvent {

// Fills in, copies and sends events. dispatchToEntity and queueToEntity both store the target
// entity first, then look up its connector and pass the event on. The queue clones an event
// through two virtual calls: constructInPlace makes an object of the same class, then copyTo fills
// it, so a subclass with its own fields has to override both.
PEventData* PEventData::constructInPlace(void* memory) const {
    return constructDefault<PEventData>(memory);
}

PResult PEventData::copyTo(PEventData& target) const {
    // Copies the whole 32-byte array, terminator included.
    std::memcpy(target.m_eventName, m_eventName, sizeof(m_eventName));
    target.m_entity = m_entity;
    target.m_eventType = m_eventType;
    return ZE_RESULT_NO_ERROR;
}

void PEventData::setEventName(const char* name) {
    // Leaves room for the terminator: a 40-character name gives length 31, and the zero goes into
    // the last element. A null name gives an empty one.
    const std::size_t length = name != nullptr ? strnlen(name, kEventNameSize - 1) : 0;
    // Keeps memcpy from being called with a null name.
    if (length != 0) {
        std::memcpy(m_eventName, name, length);
    }
    m_eventName[length] = '\0';
}

PResult PEventData::dispatchToEntity(PEntity* entity) {
    // Set before sending, so that actions can read it and queued copies carry it.
    m_entity = entity;
    if (PEventConnectorComponent* connector = PEventConnectorComponent::findConnector(entity)) {
        connector->dispatchEvent(*this);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PEventData::queueToEntity(PEntity* entity) {
    m_entity = entity;
    PEventConnectorComponent* connector = PEventConnectorComponent::findConnector(entity);
    // A full queue is reported to the caller, unlike a missing connector.
    return connector != nullptr ? connector->queueEvent(*this) : ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PEventData, PClassDescriptorConcrete, PBase, "PEventData")
void PEventData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEventData, m_eventName, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getEventName", &PEventData::getEventName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getEntity", &PEventData::getEntity);
}

}  // namespace PEvent
}  // namespace Zizuz
