// Cloning of a scene-node hierarchy and of the objects placed at its nodes
// into a cluster, with the record of every source object and its clone.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PClassDescriptor;
class PCluster;
class PEntity;
class PInstancesComponent;
class PWorldMatrix;

namespace PScene {
class PNode;
}

namespace PCloning {

class PCloneHistoryBase;

// Handed unchanged to every cloning operation. The flag byte and the pointer
// serve the cloning of physics objects, which no area clones yet.
struct PCloneSettings {
    std::uint8_t m_flags = 0;
    void* m_physicsWorld = nullptr;
};

// The kinds of cloned objects, in the order they are cloned, looked up and
// deleted. A node's clone comes with a world matrix of its own.
enum class PCloneKind : std::uint32_t {
    Node,
    LODGroup,
    MeshInstance,
    Light,
    CameraOrthographic,
    CameraPerspective,
    Locator,
    Trigger,
    Spline,
    SpriteAnimationInfo,
    Emitter,
    Count
};
constexpr std::uint32_t kCloneKindCount = static_cast<std::uint32_t>(PCloneKind::Count);

// How the objects of one kind are cloned. The area that owns the kind's class
// installs it; a kind without a description is not cloned. Objects of the
// class (or a subclass) count as placed at a node when they sit at the
// node's world matrix (placementOf).
class PInstanceRecord;

struct PCloneKindDescription {
    PClassDescriptor* (*m_class)();
    // A clone of source in target, its world matrix still the source's; null
    // on failure. Null here: an object of the source's class, its reflected
    // data copied.
    PBase* (*m_clone)(PBase* source, PClassDescriptor* sourceClass, PCluster* sourceCluster, PCluster* target,
                      PInstanceRecord& record, PCloneHistoryBase& history);
    // Places a clone at a world matrix. Null here: its "m_localToWorldMatrix"
    // member is set.
    void (*m_place)(PBase* clone, PClassDescriptor* cloneClass, PWorldMatrix* worldMatrix);
    // Deletes a clone and what it owns. Null here: the cluster deletes the object.
    void (*m_delete)(PBase* clone, PCluster* cluster);
    // Adds the object and what depends on it to an instances component. Null
    // here: the object alone.
    PResult (*m_addDependents)(PInstancesComponent& component, PCluster* cluster, PBase* object,
                               PClassDescriptor* objectClass);
    // True for an object that another kind clones together with its own
    // (the mesh instances of a level of detail). Null here: none.
    bool (*m_isClonedWithOther)(PBase* object);
};

// Null removes the description; the record must outlive its use.
void setCloneKind(PCloneKind kind, const PCloneKindDescription* description);
const PCloneKindDescription* getCloneKind(PCloneKind kind);
// The kind whose class is the class or an ancestor of it, the kinds tried in
// order; Count when none.
PCloneKind findCloneKindOfClass(const PClassDescriptor* descriptor);

// One cloned hierarchy: per kind the sources and their clones at the same
// index, every source and clone in cloning order, the materials cloned for
// it and the entities made for it.
class PInstanceRecord : public PMemoryBase {
public:
    struct PKindObjects {
        PArray<PBase*> m_sources;
        PArray<PBase*> m_clones;
    };

    PInstanceRecord() = default;
    PInstanceRecord(const PInstanceRecord&) = delete;
    PInstanceRecord& operator=(const PInstanceRecord&) = delete;

    PKindObjects& kind(PCloneKind which) { return m_kinds[static_cast<std::uint32_t>(which)]; }
    // The clone of source among the kind's objects, or null.
    PBase* findClone(PCloneKind which, const PBase* source);
    // The clone of source in the first kind that holds it, or null.
    PBase* findCloneOfAnyKind(const PBase* source);
    // Appends the pair to the kind and to the typed lists; 13 when memory runs short.
    PResult addClone(PCloneKind which, PBase* source, PBase* clone, PClassDescriptor* sourceClass,
                     PClassDescriptor* cloneClass);
    PResult addTypedPair(PBase* source, PBase* clone, PClassDescriptor* sourceClass, PClassDescriptor* cloneClass);
    // The world matrix of the clone of the source node that publishes into
    // worldMatrix; null when no cloned node does.
    PWorldMatrix* findCloneWorldMatrix(const PWorldMatrix* worldMatrix);

    PKindObjects m_kinds[kCloneKindCount];
    PArray<PTypedObject> m_sourceObjects;
    PArray<PTypedObject> m_cloneObjects;
    PArray<PBase*> m_materials;
    PArray<PEntity*> m_sourceEntities;
    PArray<PEntity*> m_newEntities;
};

// Clones the subtree of sourceRoot into target: every node with its name,
// local matrix and child order, each with a world matrix of its own (a copy
// of the source's, or one holding the source's world transform). Nodes go to
// the record in pre-order, the root first, each followed in the typed lists
// by its world matrix; the pairs go to the history (null: the null history).
// 13 when memory runs short, after deleting the clones made.
PResult cloneNodeHierarchy(const PCloneSettings* settings, PScene::PNode* sourceRoot, PCluster* source,
                           PCluster* target, PInstanceRecord& record, PCloneHistoryBase* history);
// Clones the objects of source placed at the record's source nodes into
// target, kind after kind in cluster order, and places each clone at the
// clone of its node. 0, or the first failure (13 when memory runs short).
PResult cloneAttachedObjects(PInstanceRecord& record, const PCloneSettings* settings, PCluster* source,
                             PCluster* target, PCloneHistoryBase* history);
// An object of the source's class in target with the source's reflected data
// copied; null when the cluster cannot make it.
PBase* cloneByCopy(PBase* source, PClassDescriptor* sourceClass, PCluster* target);
// Deletes a clone of a kind as its description says.
void deleteClone(PCloneKind kind, PBase* clone, PCluster* cluster);

// The world matrix an object of the class sits at: what its
// "getLocalToWorldMatrix" answers, else its "m_localToWorldMatrix" member;
// null without either.
PWorldMatrix* placementOf(PBase* object, PClassDescriptor* descriptor);

}  // namespace PCloning
}  // namespace Zizuz
