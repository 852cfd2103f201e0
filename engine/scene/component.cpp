// The component base class.
#include "engine/scene/component.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/entity.h"

namespace Zizuz {

// Ties a component to its entity and answers class tests from the stored m_componentType. Leaving
// goes through removeComponent, which clears m_entity, so a second detachFromEntity, such as the
// one in the destructor, does nothing.
void PComponent::detachFromEntity() {
    if (m_entity != nullptr) {
        m_entity->removeComponent(*this);
    }
}

// Without a stored class the answer is false, and the null type does not reach derivesFrom.
bool PComponent::isOfClass(const PClassDescriptor* descriptor) const {
    return m_componentType != nullptr && PClassDescriptor::derivesFrom(m_componentType, descriptor);
}

ZIZUZ_DEFINE_CLASS(PComponent, PClassDescriptorConcrete, PBase, "PComponent")
void PComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PComponent, m_next, 0);
    ZIZUZ_DATA_MEMBER(PComponent, m_entity, 0);
    ZIZUZ_DATA_MEMBER(PComponent, m_componentType, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getEntity", &PComponent::getEntity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getComponentType", &PComponent::getComponentType);
    // Default images of derived components name their own class.
    PClassDescriptor::setComponentClass(descriptor, ZIZUZ_OFFSET_OF(PComponent, m_componentType));
}

}  // namespace Zizuz
