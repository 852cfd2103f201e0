// Reflected classes for the scene tests.
#include "tests/engine/scene/scene_test_classes.h"

#include "engine/core/caller.h"
#include "engine/core/object_model.h"

namespace ZizuzTest {

ZIZUZ_DEFINE_CLASS(PTestComponent, PClassDescriptorConcrete, Zizuz::PComponent, "PTestComponent")
void PTestComponent::describeClass(Zizuz::PClassDescriptor*) {}

// Names PTestComponent as its parent, which gives the tests a two-step line of descent;
// PTestOtherComponent below hangs directly under PComponent and so is no relative of this line.
ZIZUZ_DEFINE_CLASS(PTestDerivedComponent, PClassDescriptorConcrete, PTestComponent, "PTestDerivedComponent")
void PTestDerivedComponent::describeClass(Zizuz::PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PTestOtherComponent, PClassDescriptorConcrete, Zizuz::PComponent, "PTestOtherComponent")
void PTestOtherComponent::describeClass(Zizuz::PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PTestPlacedThing, PClassDescriptorConcrete, Zizuz::PBase, "PTestPlacedThing")
void PTestPlacedThing::describeClass(Zizuz::PClassDescriptor* descriptor) {
    // Scripts find this method under the name of a matrix getter, but it returns the integer 7, so
    // code that looks it up by name must cope with a result of the wrong type.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PTestPlacedThing::getLocalToWorldMatrix);
}

// The base part is copied first, and its failure leaves the payload untouched. The target must
// already be a PTestEvent, since the cast does not check it.
Zizuz::PResult PTestEvent::copyTo(Zizuz::PEvent::PEventData& target) const {
    Zizuz::PResult result = PEventData::copyTo(target);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    static_cast<PTestEvent&>(target).m_payload = m_payload;
    // A forced failure is reported after the payload has been written. The value is static and
    // stays set until a test puts it back.
    return s_copyResult;
}

ZIZUZ_DEFINE_CLASS(PTestEvent, PClassDescriptorConcrete, Zizuz::PEvent::PEventData, "PTestEvent")
void PTestEvent::describeClass(Zizuz::PClassDescriptor*) {}

void PTestEventAction::triggerEvent(const Zizuz::PEvent::PEventData& event) {
    if (m_log != nullptr) {
        // The class must match exactly, so an event of another class, even a derived one, logs -1.
        // A payload of 7 in event "Hit" under label "a" gives "a:Hit:7".
        const int payload = event.m_eventType == PTestEvent::getStaticClassDescriptor()
                                ? static_cast<const PTestEvent&>(event).m_payload
                                : -1;
        m_log->push_back(std::string(m_label) + ":" + event.m_eventName + ":" + std::to_string(payload));
    }
    // Runs after the log entry, so events triggered by the reaction are logged behind this one.
    if (m_reaction != nullptr) {
        m_reaction(m_user, event);
    }
}

ZIZUZ_DEFINE_CLASS(PTestEventAction, PClassDescriptorConcrete, Zizuz::PEvent::PEventAction, "PTestEventAction")
void PTestEventAction::describeClass(Zizuz::PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PTestDerivedConnector, PClassDescriptorConcrete, Zizuz::PEvent::PEventConnectorComponent,
                   "PTestDerivedConnector")
void PTestDerivedConnector::describeClass(Zizuz::PClassDescriptor*) {}

void registerSceneTestClasses() {
    Zizuz::PClassDescriptor* classes[] = {
        PTestComponent::getStaticClassDescriptor(),
        PTestDerivedComponent::getStaticClassDescriptor(),
        PTestOtherComponent::getStaticClassDescriptor(),
        PTestPlacedThing::getStaticClassDescriptor(),
        PTestEvent::getStaticClassDescriptor(),
        PTestEventAction::getStaticClassDescriptor(),
        PTestDerivedConnector::getStaticClassDescriptor(),
    };
    Zizuz::initializeClasses(classes);
}

}  // namespace ZizuzTest
