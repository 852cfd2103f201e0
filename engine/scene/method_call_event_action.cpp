// The method-call event action.
#include "engine/scene/method_call_event_action.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"

namespace Zizuz {
namespace PEvent {
namespace {

// Loaded actions bind their methods against the cluster that holds them.
class PMethodCallEventActionClassDescriptor : public PClassDescriptorConcrete<PMethodCallEventAction> {
public:
    using PClassDescriptorConcrete<PMethodCallEventAction>::PClassDescriptorConcrete;

    // Returns success whatever happens to the single binders, so a method that cannot be bound
    // does not make this step fail.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        updateCallBindersOfList(list, [](PBase& object) -> PCallBinder& {
            return static_cast<PMethodCallEventAction&>(object).m_callBinder;
        });
        return ZE_RESULT_NO_ERROR;
    }
};

// Gives log lines a printable name: a receiver without a class, or a class without a name, yields
// a placeholder, so a null never reaches "%s".
const char* receiverClassName(const PCallBinder& binder) {
    const PClassDescriptor* receiverClass = binder.getReceiver().m_classDescriptor;
    return receiverClass != nullptr && receiverClass->m_name != nullptr ? receiverClass->m_name : "<unknown>";
}

}  // namespace

PMethodCallEventAction::PMethodCallEventAction(const PMethodCallEventAction& source, PCluster& cluster)
    : m_callBinder(source.m_callBinder, cluster) {}

// All arguments are checked before the call, so the method never runs with only some of them set.
// Only pointer arguments can count as unset by their value; a wrapper of another kind passes as
// soon as its slot is filled.
void PMethodCallEventAction::triggerEvent(const PEventData&) {
    for (std::uint32_t index = 0; index < m_callBinder.getArgumentCount(); ++index) {
        // An empty slot, which loaded data can hold, is an argument not set either.
        PBinderValueWrapper* argument = m_callBinder.getArgument(index);
        // The empty-slot test must come first, since the other two read through the wrapper.
        if (argument == nullptr || (argument->isPointer() && argument->getPointedValue() == nullptr)) {
            // The index counts from zero: if the second argument is missing, the message says 1.
            logPrintf(1, "Could not execute method call event action; argument %d not set.\n", static_cast<int>(index));
            return;
        }
    }
    const PResult result = m_callBinder.call();
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Could not execute method call event action (%d).\n", static_cast<int>(result));
    }
}

PEventAction* PMethodCallEventAction::clone(PCluster* cluster) {
    // A null cluster takes the same way out as a failed allocation: the result is null and nothing
    // has been built.
    PInstanceList* list = cluster != nullptr ? cluster->allocateInstances(1, getStaticClassDescriptor(), 0) : nullptr;
    if (list == nullptr) {
        return nullptr;
    }
    // The copy is built in place in the instance just allocated, at the address the class
    // descriptor gives for the object's start.
    auto* copy = ::new (getStaticClassDescriptor()->objectStart(list->m_firstInstance))
        PMethodCallEventAction(*this, *cluster);
    const char* method = copy->m_callBinder.getMethod().c_str();
    // An action without a method name is a valid copy with nothing to bind, so it is skipped here
    // and causes no warning.
    if (method != nullptr && method[0] != '\0') {
        const PResult result = copy->m_callBinder.updateMethod(*cluster);
        if (result != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Cannot find PMethodCallEventAction method '%s' on class '%s' (Error %d)\n", method,
                      receiverClassName(copy->m_callBinder), static_cast<int>(result));
        }
    }
    // The copy is returned even when binding failed; the caller learns of that only from the log.
    return copy;
}

PClassDescriptor* PMethodCallEventAction::getStaticClassDescriptor() {
    // The class is registered on the first call, and later calls return the same descriptor. Fixup
    // of loaded actions depends on the custom descriptor class named here.
    static PStaticClassRegistration<PMethodCallEventActionClassDescriptor, PMethodCallEventAction, PEventAction>
        registration("PMethodCallEventAction", &describeClass);
    return &registration.m_descriptor;
}

void PMethodCallEventAction::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMethodCallEventAction, m_callBinder, 0);
}

}  // namespace PEvent
}  // namespace Zizuz
