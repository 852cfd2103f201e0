// The instances component.
#include "engine/scene/instances_component.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace {

// Holds an array of objects paired with their classes and finds them by index, class or object,
// with four getters exposed to scripts. The searches run from the front, so the first match wins.
// A failed lookup returns a null object paired with the PBase class descriptor, so the result
// still names a class.
PTypedObject emptyTypedObject() {
    return PTypedObject(nullptr, getPBaseClassDescriptor());
}

}  // namespace

PResult PInstancesComponent::addInstance(const PTypedObject& instance) {
    return m_instances.pushBack(instance);
}

PTypedObject PInstancesComponent::getInstance(std::uint32_t index) const {
    if (index >= m_instances.count()) {
        return emptyTypedObject();
    }
    return m_instances[index];
}

PTypedObject PInstancesComponent::getInstanceOfType(const PClassDescriptor* type) const {
    if (type != nullptr) {
        for (const PTypedObject& instance : m_instances) {
            // The class stored with the element decides, not the object, so an element with a null
            // object can match.
            if (PClassDescriptor::derivesFrom(instance.m_classDescriptor, type)) {
                return instance;
            }
        }
    }
    return emptyTypedObject();
}

bool PInstancesComponent::holdsInstance(const PBase* object) const {
    for (const PTypedObject& instance : m_instances) {
        // Compares addresses only; a null argument is found when an element's object is null.
        if (instance.m_object == object) {
            return true;
        }
    }
    return false;
}

ZIZUZ_DEFINE_CLASS(PInstancesComponent, PClassDescriptorConcrete, PComponent, "PInstancesComponent")
void PInstancesComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInstancesComponent, m_instances, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInstances", &PInstancesComponent::getInstances);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInstance", &PInstancesComponent::getInstance);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInstanceCount", &PInstancesComponent::getInstanceCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInstanceOfType", &PInstancesComponent::getInstanceOfType);
}

}  // namespace Zizuz
