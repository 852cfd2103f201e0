// Bindable variables.
#include "engine/statemachine/binders/bindable_variable.h"

#include "engine/core/data_member_registration.h"
#include "engine/statemachine/binders/value_getter.h"

namespace Zizuz {

// Copies and frees a pair whose halves are owned differently: each variable holds its own
// duplicate of the name and releases it, while copies share the getter pointer, which is not freed
// here.
PBindableVariable::PBindableVariable(const PBindableVariable& other) : m_binder(other.m_binder) {
    m_name.m_buffer = stringDuplicate(other.m_name.c_str());
}

PBindableVariable& PBindableVariable::operator=(const PBindableVariable& other) {
    // Without this test, assign would get the buffer it is replacing as its source.
    if (&other != this) {
        PString::assign(m_name.m_buffer, other.m_name.c_str());
        m_binder = other.m_binder;
    }
    return *this;
}

PBindableVariable::~PBindableVariable() {
    PString::release(m_name.m_buffer);
}

ZIZUZ_DEFINE_CLASS(PBindableVariable, PClassDescriptorConcrete, PBase, "PBindableVariable")
void PBindableVariable::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBindableVariable, m_name, 0);
    ZIZUZ_DATA_MEMBER(PBindableVariable, m_binder, 0);
}

}  // namespace Zizuz
