// The base of every entity component: its link in the owning entity's list,
// the owner, and the component's own class, which type tests and scripts use.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {

class PEntity;

class PComponent : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Every derived component passes its own class.
    explicit PComponent(const PClassDescriptor* componentType) : m_componentType(componentType) {}
    PComponent() : PComponent(getStaticClassDescriptor()) {}
    // Leaves the owning entity.
    ~PComponent() { detachFromEntity(); }
    PComponent(const PComponent&) = delete;
    PComponent& operator=(const PComponent&) = delete;

    // Removes the component from its entity, when it has one.
    void detachFromEntity();
    PEntity* getEntity() const { return m_entity; }
    const PClassDescriptor& getComponentType() const { return *m_componentType; }
    // True when the component's class is the given class or derives from it.
    bool isOfClass(const PClassDescriptor* descriptor) const;

    PComponent* m_next = nullptr;
    PEntity* m_entity = nullptr;
    const PClassDescriptor* m_componentType;
};

}  // namespace Zizuz
