// The member binder: binding a data member by name and reading it.
#include "engine/statemachine/binders/member_binder.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_data_member.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/loaded_binders.h"

namespace Zizuz {
namespace {

// Loaded binders find their members once the cluster that holds them is ready.
class PMemberBinderClassDescriptor : public PClassDescriptorConcrete<PMemberBinder> {
public:
    using PClassDescriptorConcrete<PMemberBinder>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        bindLoadedInstances(list, [](PBase& object, PCluster& cluster) {
            static_cast<PMemberBinder&>(object).bindMember(cluster);
        });
        return ZE_RESULT_NO_ERROR;
    }
};

// The type word of a member's value: pointers carry the mark.
const PType* wordOf(const PClassDataMember* member) {
    return member->isPointer() ? PCaller::markReference(member->m_type) : member->m_type;
}

}  // namespace

PMemberBinder::PMemberBinder() : m_target(nullptr, getPBaseClassDescriptor()) {}

PMemberBinder::~PMemberBinder() {
    PString::release(m_member.m_buffer);
}

PResult PMemberBinder::assign(const PMemberBinder& other) {
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    m_target.m_object = other.m_target.m_object;
    m_target.m_classDescriptor = other.m_target.m_classDescriptor;
    m_boundMember = other.m_boundMember;
    m_returnValue = other.m_returnValue;
    m_cluster = other.m_cluster;
    return PString::assign(m_member.m_buffer, other.m_member.c_str());
}

PResult PMemberBinder::bindMember(PCluster& cluster) {
    m_boundMember = nullptr;
    PClassDataMember* member = m_target.m_classDescriptor != nullptr
                                   ? PClassDescriptor::findDataMember(m_target.m_classDescriptor, m_member.c_str())
                                   : nullptr;
    if (member == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    if (member->getArrayKind() != 0) {
        return ZE_RESULT_WRONG_TYPE;
    }
    const PType* word = wordOf(member);
    if (m_returnValue == nullptr || !m_returnValue->canPassAs(word)) {
        PBinderValueWrapper* fresh = PBinderValueWrapper::createForParameter(word, cluster);
        if (fresh == nullptr) {
            return ZE_RESULT_WRONG_TYPE;
        }
        // The old wrapper is left to its cluster: a copy of this binder may still read it.
        m_returnValue = fresh;
        m_cluster = &cluster;
    }
    m_boundMember = member;
    return ZE_RESULT_NO_ERROR;
}

PBinderValueWrapper* PMemberBinder::readValue() {
    if (m_returnValue == nullptr || m_boundMember == nullptr) {
        return nullptr;
    }
    // A target or wrapper replaced since the binding must still hold a value
    // of the member's size and place, or the copy would run past it.
    PBase* object = m_target.m_object;
    if (object == nullptr ||
        !PClassDescriptor::derivesFrom(m_target.m_classDescriptor, m_boundMember->m_classDescriptor) ||
        !m_returnValue->canPassAs(wordOf(m_boundMember))) {
        return nullptr;
    }
    std::memcpy(m_returnValue->getValueStorage(), const_cast<PClassDataMember*>(m_boundMember)->addressIn(object),
                m_returnValue->getValueSize());
    return m_returnValue;
}

PClassDescriptor* PMemberBinder::getStaticClassDescriptor() {
    static PStaticClassRegistration<PMemberBinderClassDescriptor, PMemberBinder, PBase> registration("PMemberBinder",
                                                                                                   &describeClass);
    return &registration.m_descriptor;
}

void PMemberBinder::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMemberBinder, m_target, 0);
    ZIZUZ_DATA_MEMBER(PMemberBinder, m_member, 0);
    ZIZUZ_DATA_MEMBER(PMemberBinder, m_returnValue, 0);
}

}  // namespace Zizuz
