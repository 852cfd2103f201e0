// The spawner: live copies of a template hierarchy kept in a cluster (its
// nodes, the objects placed at them and the entities that follow them),
// filed under cache names so that scripts can count, fetch, query, reset and
// delete them. All its state is process-wide.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PBase;
class PClassDescriptor;
class PCluster;
class PComponent;
class PEntity;
class PInstancesComponent;

namespace PCloning {
class PCloneContext;
class PHierarchyCloneData;
}  // namespace PCloning

namespace PRendering {
class PMaterial;
}

namespace PScene {
class PNode;
}

namespace PParticle {
class PParticleBudgetBlock;
}

namespace PScripting {
class PScheduler;
}

namespace PGameplay {

// What the hierarchy cloning, which sits above the scene, installs for the
// spawner: the record of one instance is its own.
struct PInstanceCloning {
    enum PHandedOut : std::uint32_t { kLights, kEmitterInstances };
    using IsRegistered = bool (*)(PRendering::PMaterial* material);

    // A record of the hierarchy under root cloned within the cluster; null
    // when the node tree could not be copied.
    PCloning::PHierarchyCloneData* (*m_instantiate)(PCloning::PCloneContext* context, PScene::PNode* root,
                                                    PCluster* cluster);
    // Copies the registered materials of the clone mesh instances, one copy
    // per material per instance.
    void (*m_instantiateMaterials)(PCloning::PHierarchyCloneData* record, PCluster* cluster,
                                   IsRegistered isRegistered);
    // Deletes the record's clones and materials; the entities stay.
    void (*m_deleteClones)(PCloning::PHierarchyCloneData* record, PCluster* cluster);
    void (*m_destroy)(PCloning::PHierarchyCloneData* record);
    std::uint32_t (*m_nodeCount)(PCloning::PHierarchyCloneData* record);
    PScene::PNode* (*m_sourceNode)(PCloning::PHierarchyCloneData* record, std::uint32_t index);
    PScene::PNode* (*m_cloneNode)(PCloning::PHierarchyCloneData* record, std::uint32_t index);
    PArray<PEntity*>& (*m_sourceEntities)(PCloning::PHierarchyCloneData* record);
    PArray<PEntity*>& (*m_cloneEntities)(PCloning::PHierarchyCloneData* record);
    // The clone of a source object, or null.
    PBase* (*m_findClone)(PCloning::PHierarchyCloneData* record, const PBase* source);
    // The handed-out clones of a kind; null for an entry without a clone.
    std::uint32_t (*m_handedOutCount)(PCloning::PHierarchyCloneData* record, PHandedOut kind);
    PBase* (*m_handedOut)(PCloning::PHierarchyCloneData* record, PHandedOut kind, std::uint32_t index);
    // The clones of the kind the class belongs to.
    std::uint32_t (*m_subObjectCount)(PCloning::PHierarchyCloneData* record, PClassDescriptor* descriptor);
    PTypedObject (*m_subObject)(PCloning::PHierarchyCloneData* record, PClassDescriptor* descriptor,
                                std::uint32_t index);
    // Adds the object and what hangs on it to the component.
    PResult (*m_addSubObjects)(PInstancesComponent& component, PCluster* cluster, PBase* object,
                               PClassDescriptor* objectClass);
};

class PSpawner {
public:
    // The reflected class "PSpawner": no data, no instances, the script functions.
    static PClassDescriptor* getStaticClassDescriptor();

    using InstantiatedCallback = void (*)(const char* cacheName, PCloning::PHierarchyCloneData* record);
    using DeletingCallback = void (*)(PCloning::PHierarchyCloneData* record);
    // Copies what a spawned component's reflected data does not carry from
    // the component it copies; true when it took state. The animation module
    // installs the one of animatable components (their slots).
    using ComponentStateCopy = bool (*)(PComponent& copy, PComponent& source);

    // Settings; all unset at start. The application assigns what it uses.
    // Without a cluster, or before the cloning is installed, nothing is
    // instantiated.
    static inline PCluster* s_cluster = nullptr;
    static inline const PInstanceCloning* s_instanceCloning = nullptr;
    // Lent to the mesh-instance clones; may be absent.
    static inline PCloning::PCloneContext* s_context = nullptr;
    static inline InstantiatedCallback s_onInstantiated = nullptr;
    static inline DeletingCallback s_onDeleting = nullptr;
    // Handed to every copied scriptable component.
    static inline PScripting::PScheduler* s_scheduler = nullptr;
    // Receive the cloned lights and emitters while an instance lives. The
    // emitters join the budget block through the hand-offs the particle
    // module installs.
    using EmitterHandOff = void (*)(PParticle::PParticleBudgetBlock* block, PBase* emitterInstance);
    static inline PArray<PBase*>* s_lightList = nullptr;
    static inline PParticle::PParticleBudgetBlock* s_emitterBudgetBlock = nullptr;
    static inline EmitterHandOff s_addEmitterInstance = nullptr;
    static inline EmitterHandOff s_removeEmitterInstance = nullptr;
    static inline ComponentStateCopy s_copyComponentState = nullptr;

    // The template is the entity named templateName by its name component;
    // its copy goes under cacheName (null or empty: "Default"). The new root
    // entity, or null without a cluster or template.
    static PEntity* InstantiateHierarchy(const char* cacheName, const char* templateName);
    // Puts the template's local matrices and component data back on the
    // copy; false for an entity that is no spawned root.
    static bool ResetTransformsAndComponents(PEntity* root);
    // While the range cache is active, counts and fetches under any cache
    // name answer from it: the roots of cacheName whose node lies within
    // radius of the point.
    static void PrepareCacheOfInstancesInRange(const char* cacheName, float x, float y, float z, float radius);
    static void ClearCacheOfInstancesInRange();
    static std::uint32_t GetInstancesCount(const char* cacheName);
    static PEntity* GetInstance(const char* cacheName, std::uint32_t index);
    // The entities made besides the root.
    static std::uint32_t GetInstanceSubEntitiesCount(PEntity* root);
    static PEntity* GetInstanceSubEntity(PEntity* root, std::uint32_t index);
    // The clones of the kind of the class (the first kind whose class is it
    // or an ancestor of it).
    static std::uint32_t GetInstanceSubObjectsCount(PEntity* root, PClassDescriptor* descriptor);
    static PTypedObject GetInstanceSubObject(PEntity* root, PClassDescriptor* descriptor, std::uint32_t index);
    // Takes the root out of the cache name's instances and its lights and
    // emitters out of the lists; the copy itself stays.
    static void DeleteInstanceReferences(const char* cacheName, PEntity* root);
    // Deletes the copy's objects and forgets its record.
    static void DeleteInstanceMemory(PEntity* root);
    static void DeleteInstance(const char* cacheName, PEntity* root);
    static void DeleteAllInstances(const char* cacheName);
    // Deletes every instance filed under a cache name and releases the registries.
    static void Clear();
    // Materials copied for every instance that uses them; a second
    // registration changes nothing.
    static void RegisterMaterialForInstantiation(PRendering::PMaterial* material);
    static void UnregisterAllMaterials();
    static bool isRegisteredForInstantiation(PRendering::PMaterial* material);

    // The record of a spawned root entity, or null.
    static PCloning::PHierarchyCloneData* findRecord(PEntity* root);
};

}  // namespace PGameplay
}  // namespace Zizuz
