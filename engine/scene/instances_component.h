// The instances component: the objects instantiated for an entity (nodes,
// meshes, triggers and the other parts of a placed asset), each with its class.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"
#include "engine/scene/component.h"

namespace Zizuz {


class PInstancesComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PInstancesComponent() : PComponent(getStaticClassDescriptor()) {}

    // Appends a copy in a new buffer of exactly one more element. 13 when it
    // cannot be had; nothing changes then.
    PResult addInstance(const PTypedObject& instance);

    PArray<PTypedObject>& getInstances() { return m_instances; }
    // The element at the index; the empty typed object for an empty element
    // and for an index at or past the end.
    PTypedObject getInstance(std::uint32_t index) const;
    std::uint32_t getInstanceCount() const { return m_instances.count(); }
    // The first element of the class or a class derived from it; the empty
    // typed object when none is, or for a null class.
    PTypedObject getInstanceOfType(const PClassDescriptor* type) const;
    // True when an element holds the object.
    bool holdsInstance(const PBase* object) const;

    PArray<PTypedObject> m_instances;
};

}  // namespace Zizuz
