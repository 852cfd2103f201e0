// Entities, their component lists and the world-matrix registry.
#include "engine/scene/entity.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/namespace.h"
#include "engine/core/script_hooks.h"
#include "engine/scene/component.h"
#include "engine/scene/live_objects.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace {

// Keeps each entity's component list, and a process-wide red-black tree that maps a world matrix's
// address to the entity following it. The tree links entries stored inside the entities, so an
// entity must leave the tree before it goes away. setWorldMatrix and the post-load pass put
// entries in, and the lookups by matrix or by object read them back. Components form a singly
// linked list through m_next, with m_entity pointing back to the owner; the two must change
// together.
PRedBlackTree& registry() {
    static PRedBlackTree tree;
    return tree;
}

PEntity::PRegistryEntry* findEntry(const PWorldMatrix* key) {
    PRedBlackTree& tree = registry();
    // Keys are compared as integers because C++ guarantees no order for < on unrelated pointers.
    // insertIntoRegistry has to use the same order, or lookups would take the wrong branch.
    const auto wanted = reinterpret_cast<std::uintptr_t>(key);
    for (PRedBlackTreeNode* node = tree.root(); node != tree.sentinel();) {
        auto* entry = static_cast<PEntity::PRegistryEntry*>(node);
        const auto present = reinterpret_cast<std::uintptr_t>(entry->m_key);
        if (wanted == present) {
            return entry;
        }
        node = wanted < present ? node->m_left : node->m_right;
    }
    return nullptr;
}

// A zero parent marks an entry as not linked; isRegistered and registerLoaded both test for it.
void zeroEntry(PEntity::PRegistryEntry& entry) {
    entry.m_left = nullptr;
    entry.m_right = nullptr;
    entry.m_parent = 0;
    entry.m_key = nullptr;
    entry.m_value = nullptr;
}

// The descriptor kind of entities: the post-load registration and the
// components that scripts read by class name.
class PEntityClassDescriptor : public PClassDescriptorConcrete<PEntity> {
public:
    using PClassDescriptorConcrete<PEntity>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        forEachLiveObject<PEntity>(list, [](PEntity& entity) { entity.registerLoaded(); });
        return ZE_RESULT_NO_ERROR;
    }

    // Returns how many components were pushed, or -1 when the name is not a component class or no
    // script hooks are set; 0 means the class is valid but nothing was pushed.
    std::int32_t getObjectsOfClass(void* object, lua_State* context, const char* className) override {
        PClassDescriptor* wanted = PNamespace::getClassDescriptor(PNamespace::GetGlobalNamespace(), className);
        const PScriptHooks* hooks = getScriptHooks();
        if (wanted == nullptr || hooks == nullptr ||
            !PClassDescriptor::derivesFrom(wanted, PComponent::getStaticClassDescriptor())) {
            return -1;
        }
        std::int32_t pushed = 0;
        auto* entity = static_cast<PEntity*>(object);
        for (PComponent* component = entity->m_firstComponent; component != nullptr; component = component->m_next) {
            if (component->isOfClass(wanted) && hooks->reserveStack(context, 1)) {
                hooks->pushObject(context, static_cast<PBase*>(component),
                                  const_cast<PClassDescriptor*>(component->m_componentType));
                ++pushed;
            }
        }
        return pushed;
    }
};

}  // namespace

PEntity::PEntity() {
    zeroEntry(m_registryEntry);
}

PEntity::~PEntity() {
    // The components outlive this list, so each is unhooked by hand; with m_entity null, a
    // component's own destructor does not call back into this entity.
    while (PComponent* component = m_firstComponent) {
        m_firstComponent = component->m_next;
        component->m_next = nullptr;
        component->m_entity = nullptr;
    }
    if (isRegistered()) {
        registry().remove(&m_registryEntry);
    }
    zeroEntry(m_registryEntry);
}

// Both tests are needed: a zeroed entry has no parent, while an entry turned away for a duplicate
// key is marked as detached.
bool PEntity::isRegistered() const {
    return m_registryEntry.parent() != nullptr && !m_registryEntry.isDetached();
}

void PEntity::insertIntoRegistry() {
    m_registryEntry.detach();
    m_registryEntry.m_key = m_worldMatrix;
    m_registryEntry.m_value = this;
    PRedBlackTree& tree = registry();
    const auto key = reinterpret_cast<std::uintptr_t>(m_worldMatrix);
    // The walk starts at the header, whose left link leads to the root, so an empty tree needs no
    // special case: link already points at the place to fill.
    PRedBlackTreeNode* parent = tree.header();
    PRedBlackTreeNode** link = &parent->m_left;
    while (*link != tree.sentinel()) {
        parent = *link;
        const auto present = reinterpret_cast<std::uintptr_t>(static_cast<PRegistryEntry*>(parent)->m_key);
        if (key == present) {
            // The earlier entity keeps the key; this one stays out, detached.
            return;
        }
        link = key < present ? &parent->m_left : &parent->m_right;
    }
    m_registryEntry.m_left = tree.sentinel();
    m_registryEntry.m_right = tree.sentinel();
    m_registryEntry.m_parent = reinterpret_cast<std::uintptr_t>(parent);
    m_registryEntry.setRed(true);
    *link = &m_registryEntry;
    tree.rebalanceAfterInsert(&m_registryEntry);
}

// The old entry leaves the tree before the matrix changes, because its position there belongs to
// the old key. Say A and then B are given matrix M: A is linked, B meets the equal key and stays
// out, and a lookup of M gives A.
void PEntity::setWorldMatrix(PWorldMatrix* worldMatrix) {
    if (m_worldMatrix != nullptr) {
        if (isRegistered()) {
            registry().remove(&m_registryEntry);
        }
        zeroEntry(m_registryEntry);
    }
    m_worldMatrix = worldMatrix;
    if (worldMatrix != nullptr) {
        insertIntoRegistry();
    }
}

void PEntity::registerLoaded() {
    if (m_worldMatrix != nullptr && m_registryEntry.parent() == nullptr) {
        insertIntoRegistry();
    }
}

PResult PEntity::addComponent(PComponent& component) {
    if (component.m_entity == this) {
        return ZE_RESULT_NO_ERROR;
    }
    if (!component.isOfClass(PComponent::getStaticClassDescriptor())) {
        return ZE_RESULT_NAME_EXISTS;
    }
    // The test runs both ways, so neither a base nor a derived class of a present component gets
    // in. An entity holding a PCameraControllerComponent refuses a PScriptedComponent, and one
    // holding a PScriptedComponent refuses the controller.
    for (PComponent* present = m_firstComponent; present != nullptr; present = present->m_next) {
        if (present->isOfClass(component.m_componentType) || component.isOfClass(present->m_componentType)) {
            return ZE_RESULT_NAME_EXISTS;
        }
    }
    // The move waits until the checks have passed, so a refused component stays with its former
    // entity.
    if (component.m_entity != nullptr) {
        component.m_entity->removeComponent(component);
    }
    component.m_entity = this;
    // New components go to the front, so getComponent finds the latest added when several share
    // the requested base class.
    component.m_next = m_firstComponent;
    m_firstComponent = &component;
    return ZE_RESULT_NO_ERROR;
}

PResult PEntity::removeComponent(PComponent& component) {
    if (component.m_entity != this) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // link points at the pointer to change, either m_firstComponent or a previous m_next, so
    // removing the head needs no separate branch.
    for (PComponent** link = &m_firstComponent; *link != nullptr; link = &(*link)->m_next) {
        if (*link == &component) {
            *link = component.m_next;
            component.m_next = nullptr;
            break;
        }
    }
    component.m_entity = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PTypedObject PEntity::getComponent(const PClassDescriptor& type) {
    for (PComponent* component = m_firstComponent; component != nullptr; component = component->m_next) {
        if (component->isOfClass(&type)) {
            return PTypedObject(component, const_cast<PClassDescriptor*>(component->m_componentType));
        }
    }
    return PTypedObject(nullptr, const_cast<PClassDescriptor*>(&type));
}

PEntity* PEntity::FindEntityForWorldMatrix(PWorldMatrix* worldMatrix) {
    if (worldMatrix == nullptr) {
        return nullptr;
    }
    PRegistryEntry* entry = findEntry(worldMatrix);
    return entry != nullptr ? entry->m_value : nullptr;
}

bool PEntity::findLocalToWorldMatrix(PTypedObject object, PWorldMatrix** worldMatrix) {
    *worldMatrix = nullptr;
    if (object.m_object == nullptr || object.m_classDescriptor == nullptr) {
        return false;
    }
    PClassDescriptor* worldMatrixClass = PWorldMatrix::getStaticClassDescriptor();
    if (PClassDescriptor::derivesFrom(object.m_classDescriptor, worldMatrixClass)) {
        *worldMatrix = static_cast<PWorldMatrix*>(object.m_object);
        return true;
    }
    // Walks from the object's own class up through its bases, so the nearest method of that name
    // decides; if its return type does not fit, the search ends with false instead of trying a
    // base.
    for (PClassDescriptor* walk = object.m_classDescriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_methods.first(); entry != nullptr; entry = walk->m_methods.next(entry)) {
            if (entry->m_name == nullptr || std::strcmp(entry->m_name, "getLocalToWorldMatrix") != 0) {
                continue;
            }
            PCaller* caller = static_cast<PClassMethod*>(entry)->m_caller;
            PType* result = caller != nullptr ? caller->getReturnType() : nullptr;
            // The method must return a reference type whose unmarked class is exactly
            // PWorldMatrix, since the call writes its result through a PWorldMatrix pointer.
            if (result == nullptr || !PCaller::isReference(result) || PCaller::unmarked(result) != worldMatrixClass) {
                return false;
            }
            return caller->callWithArguments(object.m_object, nullptr, worldMatrix);
        }
    }
    return false;
}

PEntity* PEntity::FindEntityForObject(PTypedObject object) {
    PWorldMatrix* worldMatrix = nullptr;
    return findLocalToWorldMatrix(object, &worldMatrix) ? FindEntityForWorldMatrix(worldMatrix) : nullptr;
}

// Registers with PEntityClassDescriptor as the descriptor kind, which is what brings in the load
// pass and the component lookup by class name; the static is built on the first call.
PClassDescriptor* PEntity::getStaticClassDescriptor() {
    static PStaticClassRegistration<PEntityClassDescriptor, PEntity, PBase> registration("PEntity", &describeClass);
    return &registration.m_descriptor;
}

void PEntity::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEntity, m_firstComponent, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PEntity, m_worldMatrix, PClassMember::kFlagHidden);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getComponent", &PEntity::getComponent);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWorldMatrix", &PEntity::getWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setWorldMatrix", &PEntity::setWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addComponent", &PEntity::addComponent);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeComponent", &PEntity::removeComponent);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "FindEntityForWorldMatrix", &PEntity::FindEntityForWorldMatrix);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "FindEntityForObject", &PEntity::FindEntityForObject);
}

}  // namespace Zizuz
