// Triggers, their test against a quarry and the trigger pass.
#include "engine/scene/trigger.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/scripting/async_process.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/world.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/trigger_event_data.h"
#include "engine/scene/trigger_receiver_component.h"

namespace Zizuz {
namespace PGameplay {
namespace {

// Finds quarries that began or ceased to overlap a trigger since the last pass and reports each
// change by event and by script call. updateTriggers() visits the quarries, builds one record of
// boxes for each and runs it through testQuarry() of the world's triggers. A change goes to the
// owner's entity at once, then to callReceiver(), which counts it and queues the receiver's
// script. Earlier overlap is not stored but worked out again from the remembered transforms, so
// these may be replaced only after all tests.
const Math::Vector3 kTriggerMin(-0.5f, -0.5f, -0.5f);
// The two corners span a unit cube around the trigger's origin, so the volume gets its size from
// the scale in the trigger's matrix: a scale of 4 along x covers -2 to 2 there.
const Math::Vector3 kTriggerMax(0.5f, 0.5f, 0.5f);

}  // namespace

// Both boxes use the present extents, so only a change of transform can make them differ. A
// minimum of (-1, 0, -1) and a size of (2, 2, 2) give the maximum (1, 2, 1).
PQuarryTestRecord buildQuarryTestRecord(PQuarryComponent& quarry) {
    const Math::Vector3 maximum = quarry.m_min + quarry.m_size;
    PEntity* entity = quarry.getEntity();
    PWorldMatrix* current = entity != nullptr ? entity->getWorldMatrix() : nullptr;
    const Math::Matrix4 now = current != nullptr ? current->getMatrix().toMatrix4() : Math::Matrix4::identity();
    return PQuarryTestRecord{&quarry,
                             POrientedBox(quarry.m_previousLocalToWorldMatrix.getMatrix().toMatrix4(), quarry.m_min,
                                          maximum),
                             POrientedBox(now, quarry.m_min, maximum)};
}

PTrigger::PTrigger() : m_type(getUnsetTriggerType()) {}

bool PTrigger::isTriggerType(const char* name) const {
    if (name == nullptr || m_type == nullptr || m_type->m_name == nullptr) {
        return false;
    }
    return std::strcmp(m_type->m_name, name) == 0;
}

// The names must match those testQuarry() gives its events.
void PTrigger::addEventTypes(PEvent::PEventHandlerList* list, PCluster* cluster) {
    if (list == nullptr) {
        return;
    }
    list->getOrCreateHandler("TriggerEntered", cluster);
    list->getOrCreateHandler("TriggerExited", cluster);
}

void PTrigger::testQuarry(PQuarryComponent& quarry, const PQuarryTestRecord& record,
                          PScripting::PScheduler* scheduler) {
    if (m_localToWorldMatrix == nullptr || !m_enabled) {
        return;
    }
    const POrientedBox previous(m_previousLocalToWorldMatrix.getMatrix().toMatrix4(), kTriggerMin, kTriggerMax);
    const POrientedBox current(m_localToWorldMatrix->getMatrix().toMatrix4(), kTriggerMin, kTriggerMax);
    const bool now = record.m_current.intersects(current);
    const bool was = record.m_previous.intersects(previous);
    // Staying inside and staying outside both end here. A quarry that passes right through between
    // two passes overlaps at neither and also reports nothing.
    if (now == was) {
        return;
    }
    const bool entering = now;
    if (m_owner != nullptr) {
        // Sent at once and never queued, so it may live on the stack.
        PTriggerEventData event;
        event.m_trigger = this;
        event.m_quarry = &quarry;
        event.m_entering = entering;
        event.setEventName(entering ? "TriggerEntered" : "TriggerExited");
        event.dispatchToEntity(m_owner->getEntity());
    }
    // Receivers are served even when the trigger has no owner; null entries are skipped.
    for (std::uint32_t index = 0; index < m_triggerReceivers.count(); ++index) {
        if (PTriggerReceiverComponent* receiver = m_triggerReceivers[index]) {
            callReceiver(*receiver, quarry, entering, scheduler);
        }
    }
}

void PTrigger::callReceiver(PTriggerReceiverComponent& receiver, PQuarryComponent& quarry, bool entering,
                            PScripting::PScheduler* scheduler) {
    // Counted before the checks below, so the count holds even without a script or scheduler. An
    // exit can come without a counted entry: transforms are remembered while a trigger is
    // disabled, so a quarry that entered then is first reported when it leaves. The test against 0
    // keeps the unsigned count from wrapping.
    if (entering) {
        receiver.m_entryCount += 1;
    } else if (receiver.m_entryCount > 0) {
        receiver.m_entryCount -= 1;
    }
    const PScripting::PScriptCallbackHandler& handler = entering ? receiver.m_entryHandler : receiver.m_exitHandler;
    PScripting::PScript* script = handler.getScript();
    if (script == nullptr) {
        return;
    }
    if (scheduler == nullptr) {
        logPrintf(1,
                  "Can't run specified script because no script scheduler was supplied.  Falling back to native "
                  "callbacks.\n");
        return;
    }
    // Looked up before the record is allocated, so no room is taken for a call that is not queued.
    const char* entryPoint = handler.findListedEntryPoint(*script);
    if (entryPoint == nullptr) {
        return;
    }
    PClassDescriptor* recordClass = PTriggerReceiverTypeCallbackData::getStaticClassDescriptor();
    PTriggerReceiverTypeCallbackData* data = nullptr;
    if (void* room = PScripting::allocateEventDataFor(scheduler->getAsyncProcessBuffer(), *recordClass)) {
        data = ::new (room) PTriggerReceiverTypeCallbackData();
        data->m_triggerReceiverComponent =
            PTypedObject(&receiver, const_cast<PClassDescriptor*>(&receiver.getComponentType()));
        data->m_trigger = this;
        data->m_quarryComponent = &quarry;
        // A copy, since the script runs later: two quarries entering an empty trigger in one pass
        // give records with 1 and 2.
        data->m_entryCount = receiver.m_entryCount;
    }
    // Without room the call still runs, without its record.
    scheduler->queueEventCall(script, data != nullptr ? static_cast<PBase*>(data) : nullptr, recordClass, entryPoint,
                              handler.getScriptContext());
}

namespace {

struct PTriggerPass {
    PWorld* m_world;
    PScripting::PScheduler* m_scheduler;
    PQuarryTestRecord* m_record;
};

// The visitor hands out PBase pointers as void*, so the way back must go through PBase; a direct
// cast to T would miss any offset between the two.
template <class T>
T* objectOf(void* basePointer) {
    return static_cast<T*>(static_cast<PBase*>(basePointer));
}

void testTriggersAgainstQuarry(void* quarryBase, PClassDescriptor*, void* user) {
    auto& pass = *static_cast<PTriggerPass*>(user);
    PQuarryTestRecord record = buildQuarryTestRecord(*objectOf<PQuarryComponent>(quarryBase));
    pass.m_record = &record;
    pass.m_world->visitInstancesOfClass(
        PTrigger::getStaticClassDescriptor(),
        [](void* triggerBase, PClassDescriptor*, void* passUser) {
            auto& triggerPass = *static_cast<PTriggerPass*>(passUser);
            objectOf<PTrigger>(triggerBase)->testQuarry(*triggerPass.m_record->m_quarry, *triggerPass.m_record,
                                                        triggerPass.m_scheduler);
        },
        &pass);
    // The record lives on this function's stack, so its address must not outlast the nested visit.
    pass.m_record = nullptr;
}

}  // namespace

void updateTriggers(PWorld& world, PScripting::PScheduler* scheduler) {
    PTriggerPass pass{&world, scheduler, nullptr};
    world.visitInstancesOfClass(PQuarryComponent::getStaticClassDescriptor(), &testTriggersAgainstQuarry, &pass);
    // Runs after all quarries are tested. Remembering a trigger's transform earlier would hide its
    // movement from the quarries still to come.
    world.visitInstancesOfClass(
        PTrigger::getStaticClassDescriptor(),
        [](void* triggerBase, PClassDescriptor*, void*) {
            PTrigger* trigger = objectOf<PTrigger>(triggerBase);
            if (trigger->m_localToWorldMatrix != nullptr) {
                trigger->m_previousLocalToWorldMatrix.setMatrix4x3(trigger->m_localToWorldMatrix->getMatrix());
            }
        },
        nullptr);
    world.visitInstancesOfClass(
        PQuarryComponent::getStaticClassDescriptor(),
        [](void* quarryBase, PClassDescriptor*, void*) {
            PQuarryComponent* quarry = objectOf<PQuarryComponent>(quarryBase);
            PEntity* entity = quarry->getEntity();
            if (entity != nullptr && entity->getWorldMatrix() != nullptr) {
                quarry->m_previousLocalToWorldMatrix.setMatrix4x3(entity->getWorldMatrix()->getMatrix());
            }
        },
        nullptr);
}

// The owner is not among the registered members, so it is not set through them; code has to call
// setOwner(). Without it the receivers still work, but no event is sent.
ZIZUZ_DEFINE_CLASS(PTrigger, PClassDescriptorConcrete, PBase, "PTrigger")
void PTrigger::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTrigger, m_type, 0);
    ZIZUZ_DATA_MEMBER(PTrigger, m_triggerReceivers, 0);
    ZIZUZ_DATA_MEMBER(PTrigger, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PTrigger, m_previousLocalToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PTrigger, m_enabled, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isTriggerType", &PTrigger::isTriggerType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getEnabled", &PTrigger::getEnabled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEnabled", &PTrigger::setEnabled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PTrigger::getLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addEventTypes", &PTrigger::addEventTypes);
}

}  // namespace PGameplay
}  // namespace Zizuz
