// Reflected classes for the scene tests: two components on one line of
// descent and a class whose "getLocalToWorldMatrix" answers no world matrix.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/class_registration.h"
#include "engine/scene/component.h"
#include "engine/scene/event_action.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_data.h"

namespace ZizuzTest {

class PTestComponent : public Zizuz::PComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestComponent() : PComponent(getStaticClassDescriptor()) {}

protected:
    explicit PTestComponent(const Zizuz::PClassDescriptor* type) : PComponent(type) {}
};

class PTestDerivedComponent : public PTestComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestDerivedComponent() : PTestComponent(getStaticClassDescriptor()) {}
};

class PTestOtherComponent : public Zizuz::PComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestOtherComponent() : PComponent(getStaticClassDescriptor()) {}
};

class PTestPlacedThing : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    int getLocalToWorldMatrix() const { return 7; }
};

// An event with a payload and 16-byte alignment; its size is a multiple of 16.
class alignas(16) PTestEvent : public Zizuz::PEvent::PEventData {
    ZIZUZ_REFLECTED_CLASS();
    PTestEvent() : PEventData(getStaticClassDescriptor()) {}
    ~PTestEvent() override { s_destroyed += 1; }
    Zizuz::PEvent::PEventData* constructInPlace(void* memory) const override { return constructDefault<PTestEvent>(memory); }
    Zizuz::PResult copyTo(Zizuz::PEvent::PEventData& target) const override;

    int m_payload = 0;
    // Results the next copies give, for the failure paths.
    static inline Zizuz::PResult s_copyResult = Zizuz::ZE_RESULT_NO_ERROR;
    // Atomic: the local events of several queueing threads end at once.
    static inline std::atomic<int> s_destroyed{0};
};

// Records what it saw and runs an optional reaction.
class PTestEventAction : public Zizuz::PEvent::PEventAction {
    ZIZUZ_REFLECTED_CLASS();
    const Zizuz::PClassDescriptor* getActionClassDescriptor() const override { return getStaticClassDescriptor(); }
    void triggerEvent(const Zizuz::PEvent::PEventData& event) override;
    PEventAction* clone(Zizuz::PCluster*) override { return nullptr; }

    // Plain members only: cluster objects start as a copy of the class default.
    const char* m_label = "";
    // Shared by the actions of a test: one line per run, "label:event:payload".
    std::vector<std::string>* m_log = nullptr;
    void (*m_reaction)(void* user, const Zizuz::PEvent::PEventData& event) = nullptr;
    void* m_user = nullptr;
};

// A subclass of the connector, which entities do not take for their connector.
class PTestDerivedConnector : public Zizuz::PEvent::PEventConnectorComponent {
    ZIZUZ_REFLECTED_CLASS();
    PTestDerivedConnector() : PEventConnectorComponent(getStaticClassDescriptor()) {}
};

void registerSceneTestClasses();

}  // namespace ZizuzTest
