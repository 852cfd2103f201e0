// Events: small reflected records with a name, the entity they are addressed
// to and their own class, sent at once or through the deferred queue.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {

class PEntity;

namespace PEvent {

constexpr std::uint32_t kEventNameSize = 32;

class PEventData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Every subclass passes its own class; the name is all zero, no entity.
    explicit PEventData(const PClassDescriptor* eventType) : m_eventType(eventType) {}
    PEventData() : PEventData(getStaticClassDescriptor()) {}
    virtual ~PEventData() = default;
    // A default object of the receiver's class at memory; null for null memory.
    virtual PEventData* constructInPlace(void* memory) const;
    // Copies the name, the entity and the class into a target of the same
    // class; a subclass copies the base part first and then its own fields.
    virtual PResult copyTo(PEventData& target) const;

    // At most 31 characters; longer names are cut.
    void setEventName(const char* name);
    const char* getEventName() const { return m_eventName; }
    const PEntity* getEntity() const { return m_entity; }

    // Address the event to the entity and hand it to the entity's event
    // connector (a component of exactly that class), at once or as queued
    // copies. Without a connector nothing happens; dispatching answers 0.
    PResult dispatchToEntity(PEntity* entity);
    PResult queueToEntity(PEntity* entity);

    char m_eventName[kEventNameSize] = {};
    PEntity* m_entity = nullptr;
    const PClassDescriptor* m_eventType;

protected:
    // constructInPlace of a subclass: T's default object at memory.
    template <class T>
    static PEventData* constructDefault(void* memory) {
        return memory != nullptr ? ::new (memory) T() : nullptr;
    }
};

}  // namespace PEvent
}  // namespace Zizuz
