// The spawner: instantiation of template hierarchies, the registries of
// instances by cache name and of records by root entity, the range cache and
// deletion.
#include "engine/scene/spawner.h"

#include <cstring>
#include <functional>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_string.h"
#include "engine/core/log.h"
#include "engine/core/pooled_tree.h"
#include "engine/rendering/material.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/name_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scriptable_component.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PGameplay {
namespace {

using PCloning::PHierarchyCloneData;
using PHandedOut = PInstanceCloning::PHandedOut;

const PInstanceCloning& cloning() {
    return *PSpawner::s_instanceCloning;
}

constexpr std::uint32_t kMapNodesPerChunk = 8;

const char* cacheKey(const char* cacheName) {
    return cacheName != nullptr && cacheName[0] != '\0' ? cacheName : "Default";
}

struct PTextLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
struct PAddressLess {
    bool operator()(const PEntity* a, const PEntity* b) const { return std::less<const PEntity*>()(a, b); }
};

// The root entities filed under one cache name, in creation order.
struct PCacheEntry : PRedBlackTreeNode {
    explicit PCacheEntry(char* name) : m_key(name) {}
    ~PCacheEntry() { PMemoryBase::operator delete(const_cast<char*>(m_key)); }
    const char* m_key;
    PArray<PEntity*> m_roots;
};

struct PRecordEntry : PRedBlackTreeNode {
    PRecordEntry(PEntity* root, PHierarchyCloneData* record) : m_key(root), m_record(record) {}
    PEntity* m_key;
    PHierarchyCloneData* m_record;
};

struct PMaterialLess {
    bool operator()(const PRendering::PMaterial* a, const PRendering::PMaterial* b) const {
        return std::less<const PRendering::PMaterial*>()(a, b);
    }
};
struct PMaterialEntry : PRedBlackTreeNode {
    explicit PMaterialEntry(PRendering::PMaterial* material) : m_key(material) {}
    PRendering::PMaterial* m_key;
};

struct PSpawnerState {
    PPooledTree<PCacheEntry, PTextLess> m_caches{"PMapPair", kMapNodesPerChunk};
    PPooledTree<PRecordEntry, PAddressLess> m_records{"PMapPair", kMapNodesPerChunk};
    PPooledTree<PMaterialEntry, PMaterialLess> m_materials{"PMapPair", kMapNodesPerChunk};
    PArray<PEntity*> m_rangeCache;
    bool m_rangeCacheActive = false;
};

PSpawnerState& state() {
    static PSpawnerState instance;
    return instance;
}

PCacheEntry* findCache(const char* cacheName) {
    return state().m_caches.find(cacheKey(cacheName));
}

PComponent* asComponent(PBase* basePointer) {
    return static_cast<PComponent*>(basePointer);
}

PComponent* firstComponentOfExactly(PEntity* entity, const PClassDescriptor* wanted) {
    for (PComponent* component = entity->m_firstComponent; component != nullptr; component = component->m_next) {
        if (component->m_componentType == wanted) {
            return component;
        }
    }
    return nullptr;
}

template <class T>
T* firstComponentOfExactly(PEntity* entity) {
    return static_cast<T*>(firstComponentOfExactly(entity, T::getStaticClassDescriptor()));
}

// The components a copy takes by data: neither instances nor name components.
bool isCopiedByData(const PComponent& component) {
    return !component.isOfClass(PInstancesComponent::getStaticClassDescriptor()) &&
           !component.isOfClass(PNameComponent::getStaticClassDescriptor());
}

// Removes the first occurrence of value; the last element takes its place.
template <class T>
bool removeSwappingLast(PArray<T>& array, T value) {
    for (std::uint32_t index = 0; index < array.count(); ++index) {
        if (array[index] == value) {
            array[index] = array[array.count() - 1];
            array.m_count -= 1;
            if (array.count() == 0) {
                array.reset();
            }
            return true;
        }
    }
    return false;
}

// The template: the root entity of the first name component named name and
// the node its instances component leads to.
bool findTemplate(const char* name, PEntity*& rootEntity, PScene::PNode*& rootNode) {
    PCluster* cluster = PSpawner::s_cluster;
    PClusterObjectIterator iterator;
    PNameComponent* named = nullptr;
    for (PCluster::beginObjectsOfType(iterator, cluster, PNameComponent::getStaticClassDescriptor());
         !iterator.atEnd(); iterator.advance()) {
        auto* candidate = static_cast<PNameComponent*>(asComponent(static_cast<PBase*>(iterator.object())));
        const char* candidateName = candidate->m_name.c_str();
        if (candidateName != nullptr && std::strcmp(candidateName, name) == 0) {
            named = candidate;
            break;
        }
    }
    rootEntity = named != nullptr ? named->getEntity() : nullptr;
    if (rootEntity == nullptr) {
        return false;
    }
    PInstancesComponent* instances = firstComponentOfExactly<PInstancesComponent>(rootEntity);
    if (instances == nullptr || instances->getInstanceCount() == 0) {
        return false;
    }
    PTypedObject first = instances->m_instances[0];
    if (first.m_object == nullptr || first.m_classDescriptor == nullptr) {
        return false;
    }
    if (PClassDescriptor::derivesFrom(first.m_classDescriptor, PScene::PNode::getStaticClassDescriptor())) {
        rootNode = static_cast<PScene::PNode*>(first.m_object);
        return true;
    }
    PWorldMatrix* worldMatrix = nullptr;
    if (!PEntity::findLocalToWorldMatrix(first, &worldMatrix) || worldMatrix == nullptr) {
        return false;
    }
    rootNode = PScene::PNode::findNodeForWorldMatrix(cluster, worldMatrix);
    return rootNode != nullptr;
}

// Copies the source component's reflected data into target, which keeps its
// own place in its entity's list.
void copyComponentData(PComponent& target, PComponent& source) {
    PClassDescriptor* type = const_cast<PClassDescriptor*>(source.m_componentType);
    PComponent* next = target.m_next;
    PEntity* entity = target.m_entity;
    PClassDescriptor::copyInstance(type, static_cast<PBase*>(&target), static_cast<PBase*>(&source));
    target.m_next = next;
    target.m_entity = entity;
    target.m_componentType = source.m_componentType;
}

// Gives the copy the source's data and attaches it to the entity, at the
// front of its list; the installed state copy runs on it (an animatable copy
// takes the source's slots). True when that copy took state.
bool attachCopy(PEntity* entity, PComponent& copy, PComponent& source) {
    copyComponentData(copy, source);
    copy.m_next = nullptr;
    copy.m_entity = nullptr;
    entity->addComponent(copy);
    return PSpawner::s_copyComponentState != nullptr && PSpawner::s_copyComponentState(copy, source);
}

PEntity* instantiateEntity(PEntity* source, PScene::PNode* clonedNode, PHierarchyCloneData& record) {
    PCluster* cluster = PSpawner::s_cluster;
    PClassDescriptor* entityClass = PEntity::getStaticClassDescriptor();
    auto* entity = static_cast<PEntity*>(static_cast<PBase*>(cluster->create(1, entityClass, 0)));
    if (entity == nullptr) {
        logPrintf(1, "PSpawner: no memory for an entity of the instance\n");
        return nullptr;
    }
    PArray<PEntity*>& sources = cloning().m_sourceEntities(&record);
    PArray<PEntity*>& clones = cloning().m_cloneEntities(&record);
    if (sources.pushBack(source) != ZE_RESULT_NO_ERROR || clones.pushBack(entity) != ZE_RESULT_NO_ERROR) {
        if (sources.count() > clones.count()) {
            sources.m_count -= 1;
        }
        cluster->deleteObject(entity);
        logPrintf(1, "PSpawner: no memory to record an entity of the instance\n");
        return nullptr;
    }
    entity->setWorldMatrix(clonedNode != nullptr ? clonedNode->m_worldMatrix : nullptr);

    if (PInstancesComponent* instances = firstComponentOfExactly<PInstancesComponent>(source)) {
        PClassDescriptor* instancesClass = PInstancesComponent::getStaticClassDescriptor();
        auto* copy = static_cast<PInstancesComponent*>(asComponent(static_cast<PBase*>(cluster->create(1, instancesClass, 0))));
        if (copy != nullptr) {
            entity->addComponent(*copy);
            for (const PTypedObject& instance : instances->m_instances) {
                PBase* clone = cloning().m_findClone(&record, instance.m_object);
                copy->addInstance(PTypedObject(clone, instance.m_classDescriptor));
                if (clone != nullptr) {
                    cloning().m_addSubObjects(*copy, cluster, clone, instance.m_classDescriptor);
                }
            }
        }
    }

    if (PNameComponent* name = firstComponentOfExactly<PNameComponent>(source)) {
        PClassDescriptor* nameClass = PNameComponent::getStaticClassDescriptor();
        PInstanceList* list = cluster->allocateInstances(1, nameClass, 0);
        if (list != nullptr) {
            auto* copy = ::new (nameClass->objectStart(list->m_firstInstance)) PNameComponent();
            entity->addComponent(*copy);
            const char* sourceName = name->m_name.c_str();
            const std::size_t length = sourceName != nullptr ? std::strlen(sourceName) : 0;
            char* text = static_cast<char*>(memAlignedAlloc(length + 2, 2));
            if (text != nullptr) {
                text[0] = '@';
                std::memcpy(text + 1, sourceName != nullptr ? sourceName : "", length + 1);
                copy->setName(text);
                PMemoryBase::operator delete(text);
            }
        }
    }

    for (PComponent* component = source->m_firstComponent; component != nullptr; component = component->m_next) {
        if (!isCopiedByData(*component)) {
            continue;
        }
        auto* type = const_cast<PClassDescriptor*>(component->m_componentType);
        void* basePointer = cluster->create(1, type, 0);
        if (basePointer == nullptr) {
            continue;
        }
        PComponent* copy = asComponent(static_cast<PBase*>(basePointer));
        if (!attachCopy(entity, *copy, *component) && PSpawner::s_scheduler != nullptr &&
            copy->isOfClass(PScriptableComponent::getStaticClassDescriptor())) {
            static_cast<PScriptableComponent*>(copy)->bindScript(PSpawner::s_scheduler, nullptr, nullptr);
        }
    }
    return entity;
}

void takeOutLightsAndEmitters(PHierarchyCloneData& record) {
    if (PArray<PBase*>* lights = PSpawner::s_lightList) {
        for (std::uint32_t index = 0; index < cloning().m_handedOutCount(&record, PHandedOut::kLights); ++index) {
            if (PBase* light = cloning().m_handedOut(&record, PHandedOut::kLights, index)) {
                removeSwappingLast(*lights, light);
            }
        }
    }
    if (PSpawner::s_emitterBudgetBlock != nullptr && PSpawner::s_removeEmitterInstance != nullptr) {
        for (std::uint32_t index = 0; index < cloning().m_handedOutCount(&record, PHandedOut::kEmitterInstances);
             ++index) {
            if (PBase* emitter = cloning().m_handedOut(&record, PHandedOut::kEmitterInstances, index)) {
                PSpawner::s_removeEmitterInstance(PSpawner::s_emitterBudgetBlock, emitter);
            }
        }
    }
}

void handOutLightsAndEmitters(PHierarchyCloneData& record) {
    if (PSpawner::s_lightList != nullptr) {
        for (std::uint32_t index = 0; index < cloning().m_handedOutCount(&record, PHandedOut::kLights); ++index) {
            PBase* light = cloning().m_handedOut(&record, PHandedOut::kLights, index);
            if (light != nullptr && PSpawner::s_lightList->pushBack(light) != ZE_RESULT_NO_ERROR) {
                logPrintf(1, "PSpawner: no room to list a light of the instance\n");
            }
        }
    }
    if (PSpawner::s_emitterBudgetBlock != nullptr && PSpawner::s_addEmitterInstance != nullptr) {
        for (std::uint32_t index = 0; index < cloning().m_handedOutCount(&record, PHandedOut::kEmitterInstances);
             ++index) {
            if (PBase* emitter = cloning().m_handedOut(&record, PHandedOut::kEmitterInstances, index)) {
                PSpawner::s_addEmitterInstance(PSpawner::s_emitterBudgetBlock, emitter);
            }
        }
    }
}

void deleteRecordObjects(PHierarchyCloneData* record) {
    if (PSpawner::s_onDeleting != nullptr) {
        PSpawner::s_onDeleting(record);
    }
    takeOutLightsAndEmitters(*record);
    PCluster* cluster = PSpawner::s_cluster;
    if (cluster != nullptr) {
        cloning().m_deleteClones(record, cluster);
        PArray<PEntity*>& entities = cloning().m_cloneEntities(record);
        for (std::uint32_t index = entities.count(); index > 0; --index) {
            PEntity* entity = entities[index - 1];
            while (PComponent* component = entity->m_firstComponent) {
                entity->removeComponent(*component);
                cluster->deleteObject(static_cast<PBase*>(component));
            }
            cluster->deleteObject(entity);
        }
    }
    cloning().m_destroy(record);
}

// Deletes the root's record and forgets it, the range cache included.
void deleteInstanceMemory(PEntity* root) {
    PSpawnerState& spawner = state();
    PRecordEntry* entry = root != nullptr ? spawner.m_records.find(root) : nullptr;
    if (entry == nullptr) {
        return;
    }
    PHierarchyCloneData* record = entry->m_record;
    spawner.m_records.erase(entry);
    // A deleted root would otherwise stay fetchable through the range cache
    // or a cache name it is still filed under.
    while (removeSwappingLast(spawner.m_rangeCache, root)) {
    }
    for (PCacheEntry* cache = spawner.m_caches.first(); cache != nullptr; cache = spawner.m_caches.next(cache)) {
        removeSwappingLast(cache->m_roots, root);
    }
    deleteRecordObjects(record);
}

// Files the root under the cache name; false when no entry can be had.
bool fileUnderCacheName(const char* cacheName, PEntity* root) {
    PSpawnerState& spawner = state();
    const char* key = cacheKey(cacheName);
    PCacheEntry* entry = spawner.m_caches.find(key);
    if (entry == nullptr) {
        char* copy = stringDuplicate(key);
        entry = copy != nullptr ? spawner.m_caches.insert(copy) : nullptr;
        if (entry == nullptr) {
            PMemoryBase::operator delete(copy);
            return false;
        }
    }
    return entry->m_roots.pushBack(root) == ZE_RESULT_NO_ERROR;
}

void dropCacheEntry(PCacheEntry* entry) {
    // The entry leaves first, so the deletions do not edit the array walked.
    PArray<PEntity*> roots;
    roots.adopt(entry->m_roots.m_els, entry->m_roots.m_count);
    entry->m_roots.m_els = nullptr;
    entry->m_roots.m_count = 0;
    state().m_caches.erase(entry);
    for (PEntity* root : roots) {
        deleteInstanceMemory(root);
    }
}

}  // namespace

PHierarchyCloneData* PSpawner::findRecord(PEntity* root) {
    PRecordEntry* entry = root != nullptr ? state().m_records.find(root) : nullptr;
    return entry != nullptr ? entry->m_record : nullptr;
}

PEntity* PSpawner::InstantiateHierarchy(const char* cacheName, const char* templateName) {
    if (s_cluster == nullptr || s_instanceCloning == nullptr || templateName == nullptr) {
        return nullptr;
    }
    PEntity* templateEntity = nullptr;
    PScene::PNode* templateNode = nullptr;
    if (!findTemplate(templateName, templateEntity, templateNode)) {
        return nullptr;
    }
    PHierarchyCloneData* record = cloning().m_instantiate(s_context, templateNode, s_cluster);
    if (record == nullptr) {
        return nullptr;
    }
    PEntity* root = instantiateEntity(templateEntity, cloning().m_cloneNode(record, 0), *record);
    if (root == nullptr) {
        deleteRecordObjects(record);
        return nullptr;
    }
    PClassDescriptor* nodeClass = PScene::PNode::getStaticClassDescriptor();
    for (std::uint32_t index = 0; index < cloning().m_nodeCount(record); ++index) {
        PEntity* follower =
            PEntity::FindEntityForObject(PTypedObject(cloning().m_sourceNode(record, index), nodeClass));
        if (follower != nullptr && !cloning().m_sourceEntities(record).contains(follower)) {
            instantiateEntity(follower, cloning().m_cloneNode(record, index), *record);
        }
    }
    handOutLightsAndEmitters(*record);
    cloning().m_instantiateMaterials(record, s_cluster, &PSpawner::isRegisteredForInstantiation);
    if (state().m_records.insert(root, record) == nullptr) {
        // An instance no registry holds could never be deleted.
        logPrintf(1, "PSpawner: no room to file an instance of '%s'\n", templateName);
        deleteRecordObjects(record);
        return nullptr;
    }
    if (!fileUnderCacheName(cacheName, root)) {
        logPrintf(1, "PSpawner: no room to file an instance of '%s' under '%s'\n", templateName, cacheKey(cacheName));
    }
    if (s_onInstantiated != nullptr) {
        s_onInstantiated(cacheKey(cacheName), record);
    }
    return root;
}

bool PSpawner::ResetTransformsAndComponents(PEntity* root) {
    PHierarchyCloneData* record = findRecord(root);
    if (record == nullptr) {
        return false;
    }
    for (std::uint32_t index = 0; index < cloning().m_nodeCount(record); ++index) {
        cloning().m_cloneNode(record, index)->m_localMatrix = cloning().m_sourceNode(record, index)->m_localMatrix;
    }
    PArray<PEntity*>& sources = cloning().m_sourceEntities(record);
    PArray<PEntity*>& clones = cloning().m_cloneEntities(record);
    for (std::uint32_t index = 0; index < clones.count() && index < sources.count(); ++index) {
        PEntity* source = sources[index];
        PEntity* entity = clones[index];
        for (PComponent* component = source->m_firstComponent; component != nullptr;
             component = component->m_next) {
            if (!isCopiedByData(*component)) {
                continue;
            }
            PComponent* copy = firstComponentOfExactly(entity, component->m_componentType);
            if (copy == nullptr) {
                continue;
            }
            entity->removeComponent(*copy);
            attachCopy(entity, *copy, *component);
        }
    }
    return true;
}

void PSpawner::PrepareCacheOfInstancesInRange(const char* cacheName, float x, float y, float z, float radius) {
    PSpawnerState& spawner = state();
    spawner.m_rangeCache.reset();
    if (PCacheEntry* entry = findCache(cacheName)) {
        const Math::Vector3 centre(x, y, z);
        for (PEntity* root : entry->m_roots) {
            PInstancesComponent* instances = firstComponentOfExactly<PInstancesComponent>(root);
            PTypedObject node = instances != nullptr
                                    ? instances->getInstanceOfType(PScene::PNode::getStaticClassDescriptor())
                                    : PTypedObject(nullptr, getPBaseClassDescriptor());
            PWorldMatrix* worldMatrix =
                node.m_object != nullptr ? static_cast<PScene::PNode*>(node.m_object)->m_worldMatrix : nullptr;
            if (worldMatrix != nullptr &&
                Math::length(worldMatrix->getMatrix().getTranslation() - centre) <= radius) {
                spawner.m_rangeCache.pushBack(root);
            }
        }
    }
    spawner.m_rangeCacheActive = true;
}

void PSpawner::ClearCacheOfInstancesInRange() {
    state().m_rangeCacheActive = false;
}

std::uint32_t PSpawner::GetInstancesCount(const char* cacheName) {
    PSpawnerState& spawner = state();
    if (spawner.m_rangeCacheActive) {
        return spawner.m_rangeCache.count();
    }
    PCacheEntry* entry = findCache(cacheName);
    return entry != nullptr ? entry->m_roots.count() : 0;
}

PEntity* PSpawner::GetInstance(const char* cacheName, std::uint32_t index) {
    PSpawnerState& spawner = state();
    if (spawner.m_rangeCacheActive) {
        return index < spawner.m_rangeCache.count() ? spawner.m_rangeCache[index] : nullptr;
    }
    PCacheEntry* entry = findCache(cacheName);
    return entry != nullptr && index < entry->m_roots.count() ? entry->m_roots[index] : nullptr;
}

std::uint32_t PSpawner::GetInstanceSubEntitiesCount(PEntity* root) {
    PHierarchyCloneData* record = findRecord(root);
    const std::uint32_t count = record != nullptr ? cloning().m_cloneEntities(record).count() : 0;
    return count > 0 ? count - 1 : 0;
}

PEntity* PSpawner::GetInstanceSubEntity(PEntity* root, std::uint32_t index) {
    PHierarchyCloneData* record = findRecord(root);
    if (record == nullptr || index >= GetInstanceSubEntitiesCount(root)) {
        return nullptr;
    }
    return cloning().m_cloneEntities(record)[index + 1];
}

std::uint32_t PSpawner::GetInstanceSubObjectsCount(PEntity* root, PClassDescriptor* descriptor) {
    PHierarchyCloneData* record = findRecord(root);
    return record != nullptr && descriptor != nullptr ? cloning().m_subObjectCount(record, descriptor) : 0;
}

PTypedObject PSpawner::GetInstanceSubObject(PEntity* root, PClassDescriptor* descriptor, std::uint32_t index) {
    PHierarchyCloneData* record = findRecord(root);
    if (record == nullptr || descriptor == nullptr) {
        return PTypedObject(nullptr, getPBaseClassDescriptor());
    }
    return cloning().m_subObject(record, descriptor, index);
}

void PSpawner::DeleteInstanceReferences(const char* cacheName, PEntity* root) {
    PCacheEntry* entry = findCache(cacheName);
    if (root == nullptr || entry == nullptr) {
        return;
    }
    if (PHierarchyCloneData* record = findRecord(root)) {
        takeOutLightsAndEmitters(*record);
    }
    removeSwappingLast(entry->m_roots, root);
}

void PSpawner::DeleteInstanceMemory(PEntity* root) {
    deleteInstanceMemory(root);
}

void PSpawner::DeleteInstance(const char* cacheName, PEntity* root) {
    DeleteInstanceReferences(cacheName, root);
    DeleteInstanceMemory(root);
}

void PSpawner::DeleteAllInstances(const char* cacheName) {
    if (PCacheEntry* entry = findCache(cacheName)) {
        dropCacheEntry(entry);
    }
}

void PSpawner::Clear() {
    PSpawnerState& spawner = state();
    while (PCacheEntry* entry = spawner.m_caches.first()) {
        dropCacheEntry(entry);
    }
    // Records no longer filed under a name are forgotten, their objects left
    // in the cluster.
    for (PRecordEntry* entry = spawner.m_records.first(); entry != nullptr; entry = spawner.m_records.next(entry)) {
        if (s_instanceCloning != nullptr) {
            cloning().m_destroy(entry->m_record);
        }
        entry->m_record = nullptr;
    }
    spawner.m_caches.clear();
    spawner.m_records.clear();
}

void PSpawner::RegisterMaterialForInstantiation(PRendering::PMaterial* material) {
    PSpawnerState& spawner = state();
    if (material != nullptr && spawner.m_materials.find(material) == nullptr &&
        spawner.m_materials.insert(material) == nullptr) {
        logPrintf(1, "PSpawner: no room to register a material for instantiation\n");
    }
}

void PSpawner::UnregisterAllMaterials() {
    state().m_materials.clear();
}

bool PSpawner::isRegisteredForInstantiation(PRendering::PMaterial* material) {
    return material != nullptr && state().m_materials.find(material) != nullptr;
}

PClassDescriptor* PSpawner::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorAbstract<PSpawner>, PSpawner, PBase> registration(
        "PSpawner", [](PClassDescriptor* descriptor) {
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "InstantiateHierarchy", &PSpawner::InstantiateHierarchy);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "ResetTransformsAndComponents", &PSpawner::ResetTransformsAndComponents);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "PrepareCacheOfInstancesInRange",
                                  &PSpawner::PrepareCacheOfInstancesInRange);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "ClearCacheOfInstancesInRange", &PSpawner::ClearCacheOfInstancesInRange);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetInstancesCount", &PSpawner::GetInstancesCount);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetInstance", &PSpawner::GetInstance);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetInstanceSubEntitiesCount", &PSpawner::GetInstanceSubEntitiesCount);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetInstanceSubEntity", &PSpawner::GetInstanceSubEntity);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetInstanceSubObjectsCount", &PSpawner::GetInstanceSubObjectsCount);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetInstanceSubObject", &PSpawner::GetInstanceSubObject);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "DeleteInstanceReferences", &PSpawner::DeleteInstanceReferences);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "DeleteInstanceMemory", &PSpawner::DeleteInstanceMemory);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "DeleteInstance", &PSpawner::DeleteInstance);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "DeleteAllInstances", &PSpawner::DeleteAllInstances);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "Clear", &PSpawner::Clear);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "RegisterMaterialForInstantiation",
                                  &PSpawner::RegisterMaterialForInstantiation);
            ZIZUZ_SCRIPT_FUNCTION(descriptor, "UnregisterAllMaterials", &PSpawner::UnregisterAllMaterials);
        });
    return &registration.m_descriptor;
}

}  // namespace PGameplay
}  // namespace Zizuz
