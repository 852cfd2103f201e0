// Value getters.
#include "engine/statemachine/binders/value_getter.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/call_binder.h"
#include "engine/statemachine/binders/member_binder.h"

namespace Zizuz {

// Serves a value from a bound method call or a bound data member, with the call tried first, and
// registers the getter's fields and getValue for reflection and scripts.
PValueGetter::~PValueGetter() {
    PString::release(m_targetName.m_buffer);
}

PResult PValueGetter::assign(const PValueGetter& other) {
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    m_callBinder = other.m_callBinder;
    m_memberBinder = other.m_memberBinder;
    m_target = other.m_target;
    // The name goes last, as the one step that can fail: on an error the three pointers are
    // already the other getter's.
    return PString::assign(m_targetName.m_buffer, other.m_targetName.c_str());
}

PBinderValueWrapper* PValueGetter::getValue() {
    if (m_callBinder != nullptr) {
        // A failed call gives null at once; the member binder is not tried as a fallback.
        return m_callBinder->call() == ZE_RESULT_NO_ERROR ? m_callBinder->m_returnValue : nullptr;
    }
    return m_memberBinder != nullptr ? m_memberBinder->readValue() : nullptr;
}

ZIZUZ_DEFINE_CLASS(PValueGetter, PClassDescriptorConcrete, PBase, "PValueGetter")
void PValueGetter::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getValue", &PValueGetter::getValue);
    ZIZUZ_DATA_MEMBER(PValueGetter, m_callBinder, 0);
    ZIZUZ_DATA_MEMBER(PValueGetter, m_memberBinder, 0);
    ZIZUZ_DATA_MEMBER(PValueGetter, m_target, 0);
    ZIZUZ_DATA_MEMBER(PValueGetter, m_targetName, 0);
}

}  // namespace Zizuz
