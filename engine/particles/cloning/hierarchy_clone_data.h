// The record of one cloned hierarchy: every source object and its clone, the
// objects gathered at the hierarchy's nodes per kind with their entries, the
// materials made for the instance and its entities.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PCluster;
class PEntity;
class PInstanceList;
class PWorldMatrix;

namespace POccluderGeometry {
class POccluderGeometryInstance;
}
namespace PSprite {
class PSpriteAnimationInfoInstance;
}

namespace PScene {
class PNode;
}
namespace PRendering {
class PDynamicMeshInstance;
class PLight;
class PMaterial;
class PMeshInstance;
class PMeshInstanceAttachPoint;
class PMeshInstanceBounds;
}  // namespace PRendering
namespace PLOD {
class PLODGroup;
}
namespace PGameplay {
class PLocator;
class PSpline;
class PTrigger;
}  // namespace PGameplay
class PCameraOrthographic;
class PCameraPerspective;
namespace PParticle {
class PEmitterInstance;
}
namespace PPhysics {
class PPhysicsRigidBody;
}

namespace PCloning {

using POccluderGeometry::POccluderGeometryInstance;
using PSprite::PSpriteAnimationInfoInstance;

// One object of the plain kinds. Gathering fills the clone world matrix; the
// kind's step the rest, the clone world matrix then being the clone's own.
struct PObjectCloneEntry {
    std::uintptr_t m_reserved = 0;
    PWorldMatrix* m_cloneWorldMatrix = nullptr;
    PWorldMatrix* m_sourceWorldMatrix = nullptr;
    PBase* m_clone = nullptr;
};

struct PMeshInstanceCloneEntry {
    PMeshInstanceCloneEntry() = default;
    PMeshInstanceCloneEntry(const PMeshInstanceCloneEntry& other) { *this = other; }
    // A copy owns copies of the lists.
    PMeshInstanceCloneEntry& operator=(const PMeshInstanceCloneEntry& other);

    std::uintptr_t m_reserved = 0;
    // In: the world matrix the clone is to use, or null; out: the clone's.
    PWorldMatrix* m_cloneWorldMatrix = nullptr;
    PWorldMatrix* m_sourceWorldMatrix = nullptr;
    PRendering::PMeshInstance* m_clone = nullptr;
    // In: bounds made for the clone beforehand, or null; out: the clone's.
    PRendering::PMeshInstanceBounds* m_bounds = nullptr;
    PSharray<POccluderGeometryInstance*> m_occluders;
    PSharray<PRendering::PDynamicMeshInstance*> m_dynamicInstances;
    // What belongs to the dynamic mesh instances made for the clone.
    PArray<PTypedObject> m_subObjects;
    PRendering::PMeshInstanceAttachPoint* m_attachPoint = nullptr;
    // Lists to take the clone's and its bounds' storage from, or null.
    PInstanceList* m_meshInstanceList = nullptr;
    PInstanceList* m_boundsList = nullptr;
    // In: a body already standing for the clone (no new one is made); out:
    // the clone's body.
    PPhysics::PPhysicsRigidBody* m_rigidBody = nullptr;
};

struct PLODGroupCloneEntry {
    PLODGroupCloneEntry() = default;
    PLODGroupCloneEntry(const PLODGroupCloneEntry& other) { *this = other; }
    PLODGroupCloneEntry& operator=(const PLODGroupCloneEntry& other);

    std::uintptr_t m_reserved = 0;
    // In: from gathering, or null; out: the one world matrix of the group's clones.
    PWorldMatrix* m_cloneWorldMatrix = nullptr;
    PWorldMatrix* m_sourceWorldMatrix = nullptr;
    PLOD::PLODGroup* m_clone = nullptr;
    PRendering::PMeshInstance* m_firstCloneMeshInstance = nullptr;
    PWorldMatrix* m_sharedWorldMatrix = nullptr;
    PSharray<POccluderGeometryInstance*> m_occluders;
    PSharray<PRendering::PDynamicMeshInstance*> m_dynamicInstances;
    PSharray<PRendering::PMeshInstanceAttachPoint*> m_attachPoints;
    // The mesh entries' sub-objects, then each clone level.
    PArray<PTypedObject> m_subObjects;
    PPhysics::PPhysicsRigidBody* m_rigidBody = nullptr;
};

class PHierarchyCloneData : public PMemoryBase {
public:
    PHierarchyCloneData() = default;
    PHierarchyCloneData(const PHierarchyCloneData&) = delete;
    PHierarchyCloneData& operator=(const PHierarchyCloneData&) = delete;

    // Appends the pair to arrays 1 and 2; 13 when either cannot grow (neither then does).
    PResult addClonePair(PBase* source, PClassDescriptor* sourceClass, PBase* clone);

    // 1, 2
    PArray<PTypedObject> m_sourceObjects;
    PArray<PTypedObject> m_cloneObjects;
    // 3, 4
    PArray<PScene::PNode*> m_cloneNodes;
    PArray<PScene::PNode*> m_sourceNodes;
    // 5, 6
    PArray<PRendering::PMeshInstance*> m_meshInstances;
    PArray<PMeshInstanceCloneEntry> m_meshInstanceEntries;
    // 7, 8
    PArray<PRendering::PLight*> m_lights;
    PArray<PObjectCloneEntry> m_lightEntries;
    // 9, 10
    PArray<PLOD::PLODGroup*> m_lodGroups;
    PArray<PLODGroupCloneEntry> m_lodGroupEntries;
    // 11, 12
    PArray<PCameraOrthographic*> m_orthographicCameras;
    PArray<PObjectCloneEntry> m_orthographicCameraEntries;
    // 13, 14
    PArray<PCameraPerspective*> m_perspectiveCameras;
    PArray<PObjectCloneEntry> m_perspectiveCameraEntries;
    // 15, 16
    PArray<PGameplay::PLocator*> m_locators;
    PArray<PObjectCloneEntry> m_locatorEntries;
    // 17, 18
    PArray<PGameplay::PTrigger*> m_triggers;
    PArray<PObjectCloneEntry> m_triggerEntries;
    // 19, 20
    PArray<PGameplay::PSpline*> m_splines;
    PArray<PObjectCloneEntry> m_splineEntries;
    // 21, 22
    PArray<PSpriteAnimationInfoInstance*> m_spriteAnimations;
    PArray<PObjectCloneEntry> m_spriteAnimationEntries;
    // 23, 24
    PArray<PParticle::PEmitterInstance*> m_emitterInstances;
    PArray<PObjectCloneEntry> m_emitterInstanceEntries;
    // 25, 26
    PArray<POccluderGeometryInstance*> m_occluderInstances;
    PArray<PObjectCloneEntry> m_occluderInstanceEntries;
    // 27: materials made for instantiated materials.
    PArray<PRendering::PMaterial*> m_materials;
    // 28, 29
    PArray<PEntity*> m_sourceEntities;
    PArray<PEntity*> m_cloneEntities;
};

// The entry at the index of source in sources, or null.
template <class Source, class Entry>
Entry* findEntry(PArray<Source*>& sources, PArray<Entry>& entries, const void* source) {
    for (std::uint32_t index = 0; index < sources.count() && index < entries.count(); ++index) {
        if (sources[index] == source) {
            return &entries[index];
        }
    }
    return nullptr;
}

// Appends a copy of every element of from to to; 13 when to cannot grow.
template <class T>
PResult appendAll(PSharray<T>& to, PSharray<T>& from);
PResult appendAll(PArray<PTypedObject>& to, PArray<PTypedObject>& from);
// Resizes a shared array of pointers, keeping the entries up to the smaller
// count and leaving new places null; 13 when storage cannot be had.
PResult resizePointerSharray(void* array, std::uint32_t count);
// Appends one pointer; 13 when the array cannot grow.
PResult appendPointer(void* array, void* value);

template <class T>
PResult appendAll(PSharray<T>& to, PSharray<T>& from) {
    for (std::uint32_t index = 0; index < from.count(); ++index) {
        if (appendPointer(&to, from[index]) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PCloning
}  // namespace Zizuz
