// Triggers: oriented box volumes that detect quarries entering and leaving
// them, tell their owner's entity by event and call their receivers' scripts;
// and the per-frame pass that tests every quarry against every trigger.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/sharray.h"
#include "engine/geometry/oriented_box.h"
#include "engine/scene/trigger_type.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {

class PCluster;
class PComponent;
class PWorld;

namespace PEvent {
class PEventHandlerList;
}

namespace PScripting {
class PScheduler;
}

namespace PGameplay {

class PQuarryComponent;
class PTriggerReceiverComponent;

// A quarry's boxes at the previous pass and now.
struct PQuarryTestRecord {
    PQuarryComponent* m_quarry;
    POrientedBox m_previous;
    POrientedBox m_current;
};
// The previous box placed by the quarry's previous transform, the current
// one by its entity's world matrix (the identity without either).
PQuarryTestRecord buildQuarryTestRecord(PQuarryComponent& quarry);

class PTrigger : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Type "UnsetTrigger", no receivers, no transform, identity as the
    // previous transform, enabled, no owner.
    PTrigger();
    PTrigger(const PTrigger&) = delete;
    PTrigger& operator=(const PTrigger&) = delete;

    // True when the name equals the type's name byte for byte.
    bool isTriggerType(const char* name) const;
    bool getEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    // Announces "TriggerEntered" and "TriggerExited" on the list.
    void addEventTypes(PEvent::PEventHandlerList* list, PCluster* cluster);

    // The component whose entity receives the trigger's events; none by default.
    void setOwner(PComponent* owner) { m_owner = owner; }
    PComponent* getOwner() const { return m_owner; }

    // Compares the quarry's overlap now with its overlap at the last pass
    // and reacts to an entry or an exit: the owner's event first, then every
    // receiver in order. Without a transform, or disabled, nothing happens.
    void testQuarry(PQuarryComponent& quarry, const PQuarryTestRecord& record, PScripting::PScheduler* scheduler);

    PTriggerType* m_type;
    PSharray<PTriggerReceiverComponent*> m_triggerReceivers;
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    PWorldMatrix m_previousLocalToWorldMatrix;
    bool m_enabled = true;

private:
    void callReceiver(PTriggerReceiverComponent& receiver, PQuarryComponent& quarry, bool entering,
                      PScripting::PScheduler* scheduler);

    PComponent* m_owner = nullptr;
};

// The trigger pass over a world, on frames whose time step is not zero:
// every quarry against every trigger, then every transform remembered as
// the previous one. The scheduler may be null.
void updateTriggers(PWorld& world, PScripting::PScheduler* scheduler);

}  // namespace PGameplay
}  // namespace Zizuz
