// Node-hierarchy cloning: the node tree, the gathering of the objects on its
// world matrices, and the clone steps of the plain kinds in their order.
#include "engine/particles/cloning/hierarchy_cloning.h"

#include "engine/particles/cloning/clone_objects.h"
#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/particles/cloning/emitter_instance_cloning.h"
#include "engine/particles/cloning/mesh_instance_cloning.h"
#include "engine/particles/cloning/sub_objects.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/particles/emitter_instance.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PRendering::PMeshInstance;
using PRendering::PMeshInstanceAttachPoint;
using PRendering::PMeshInstanceBounds;
using PScene::PNode;

// Clones a node tree and the objects placed by its world matrices, in two phases that share one
// PHierarchyCloneData. cloneNodeHierarchy copies the nodes and calls gatherAttachedObjects, which
// fills the record's source and entry arrays and gives the entries their clone world matrices.
// cloneAttachedObjects then walks those arrays kind by kind, makes the clones and adds the
// finished pairs to the record. Plain kinds, splines and emitter instances first ask the history
// for an existing clone. Sources and entries are matched by index, so the arrays of a kind must
// stay equal in length and order.
constexpr std::uint32_t kSharedListSlots = 1024;

// Objects from the shared 1024-slot lists of a class: the list found (or
// made) for the first one serves the next ones while it has room, so the
// cluster's lists are searched once per run of objects, not per object.
class PSharedSlots {
public:
    PSharedSlots(PCluster* cluster, PClassDescriptor* descriptor) : m_cluster(cluster), m_class(descriptor) {}

    // When the current list has no free slot left, the cluster is asked, and the list in which the
    // new object landed serves the following calls. A failed allocation resets m_list to null, so
    // the next call asks the cluster again.
    void* take() {
        if (m_list != nullptr) {
            if (void* object = m_list->allocateSlot()) {
                return object;
            }
        }
        void* object = m_cluster->allocateObject(m_class, kSharedListSlots);
        m_list = object != nullptr ? m_cluster->findInstanceList(object) : nullptr;
        return object;
    }

private:
    PCluster* m_cluster;
    PClassDescriptor* m_class;
    // Null before the first object and after a failed allocation; take() then goes straight to the
    // cluster.
    PInstanceList* m_list = nullptr;
};

// Null has to be refused before the search: the array can hold null for nodes without a world
// matrix, and an object without placement would otherwise match one of them. gatherAttachedObjects
// also relies on this to leave objects out by giving a null key.
std::int32_t indexOf(PArray<PWorldMatrix*>& worldMatrices, const PWorldMatrix* worldMatrix) {
    if (worldMatrix == nullptr) {
        return -1;
    }
    for (std::uint32_t index = 0; index < worldMatrices.count(); ++index) {
        if (worldMatrices[index] == worldMatrix) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

// Gives the array size for cloneNodeHierarchy, which walks the tree with the same nextInSubtree,
// so count and walk agree.
std::uint32_t countNodes(PNode* root) {
    std::uint32_t count = 0;
    for (PNode* node = root; node != nullptr; node = nextInSubtree(node, root)) {
        ++count;
    }
    return count;
}

// Gathering of one kind: each object of the class whose key world matrix is
// a source node's takes that node's clone world matrix, made on first use.
template <class Source, class Entry, class Key, class MakeEntry>
PResult gatherKind(PCluster* source, PSharedSlots& worldMatrixSlots, PClassDescriptor* kindClass,
                   PArray<Source*>& sources, PArray<Entry>& entries, PArray<PWorldMatrix*>& sourceWorldMatrices,
                   PArray<PWorldMatrix*>& cloneWorldMatrices, Key keyOf, MakeEntry makeEntry) {
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, source, kindClass); !iterator.atEnd(); iterator.advance()) {
        auto* object = objectAt<Source>(iterator.object());
        const std::int32_t at = indexOf(sourceWorldMatrices, keyOf(object));
        if (at < 0) {
            continue;
        }
        // A reference into the array, so a matrix made here is kept for the node. If a light and a
        // mesh instance sit on the same node, the first one gathered makes the matrix and the
        // other reuses it.
        PWorldMatrix*& cloneWorldMatrix = cloneWorldMatrices[static_cast<std::uint32_t>(at)];
        if (cloneWorldMatrix == nullptr) {
            cloneWorldMatrix = objectAt<PWorldMatrix>(worldMatrixSlots.take());
            if (cloneWorldMatrix == nullptr) {
                continue;
            }
        }
        Entry entry;
        entry.m_cloneWorldMatrix = cloneWorldMatrix;
        if (!makeEntry(entry)) {
            continue;
        }
        if (sources.pushBack(object) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (entries.pushBack(entry) != ZE_RESULT_NO_ERROR) {
            // Drops the source again, so that sources and entries keep matching by index.
            sources.m_count -= 1;
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// For kinds that need nothing beyond the clone world matrix; true tells gatherKind to keep the
// entry.
bool plainEntry(PObjectCloneEntry&) {
    return true;
}

// One instance list for all objects of a kind; slots are taken one by one.
PInstanceList* listForKind(PCluster* target, PClassDescriptor* kindClass, std::uint32_t count) {
    return count != 0 ? target->allocateFreeListInstances(count, kindClass) : nullptr;
}

// The shared part of the steps of lights, cameras, locators, triggers and
// sprite animations: the history's clone, else a slot (or a single object)
// with a clone world matrix. fill copies what the kind copies; found is true
// for a clone the history gave.
template <class T, class Fill>
PResult clonePlain(PObjectCloneEntry& entry, T* source, PWorldMatrix* sourceWorldMatrix, PClassDescriptor* kindClass,
                   PInstanceList* list, PCluster* target, PCloneHistoryBase& history, Fill fill) {
    auto* clone = findCloneOf(history, source);
    bool found = clone != nullptr;
    if (!found) {
        void* made = takeSlot(list);
        // Without a slot from the list, a single object is made in the cluster; only when that
        // fails too does the step give up.
        if (made == nullptr) {
            made = target->create(1, kindClass, 0);
            if (made == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        clone = objectAt<T>(made);
        PWorldMatrix* worldMatrix = cloneWorldMatrix(entry.m_cloneWorldMatrix, sourceWorldMatrix, target, history);
        if (worldMatrix == nullptr) {
            // A slot object left behind would keep its list alive: it goes too.
            deleteClusterObject(target, clone);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        fill(*clone, *source, worldMatrix, false);
        // Recorded only after the clone is placed and filled, so the failure paths above leave no
        // deleted object in the history.
        recordCloneOf(history, source, clone, kindClass);
    } else {
        // No world matrix is passed for a clone the history gave. The fill functions therefore
        // have to test found before they store one, or the clone would lose its placement.
        fill(*clone, *source, nullptr, true);
    }
    entry.m_clone = basePointer(clone);
    // Taken from the clone itself, which is right both for a new clone and for one from the
    // history that stands on another matrix than the entry's.
    entry.m_cloneWorldMatrix = clone->m_localToWorldMatrix;
    entry.m_sourceWorldMatrix = sourceWorldMatrix;
    return ZE_RESULT_NO_ERROR;
}

// Runs one plain kind over its two arrays and stops at the first failure; clones finished before
// it stay in the target and in the record. The pair is added after clonePlain because that call
// sets m_clone in the entry. A clone taken from the history is added as a pair too.
template <class T, class Fill>
PResult runPlainStep(PHierarchyCloneData& record, PArray<T*>& sources, PArray<PObjectCloneEntry>& entries,
                     PClassDescriptor* kindClass, PCluster* target, PCloneHistoryBase& history, Fill fill) {
    PInstanceList* list = listForKind(target, kindClass, sources.count());
    for (std::uint32_t index = 0; index < sources.count() && index < entries.count(); ++index) {
        T* source = sources[index];
        PResult result = clonePlain(entries[index], source, source->m_localToWorldMatrix, kindClass, list, target,
                                    history, fill);
        if (result == ZE_RESULT_NO_ERROR) {
            result = record.addClonePair(basePointer(source), kindClass, entries[index].m_clone);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Lights and cameras: the source's reflected members, then the clone's own
// world matrix.
template <class T>
auto copyByMembers(PClassDescriptor* kindClass) {
    // The class is captured by value because the returned function is used after copyByMembers has
    // ended.
    return [kindClass](T& clone, T& source, PWorldMatrix* worldMatrix, bool found) {
        if (found) {
            return;
        }
        PClassDescriptor::copyInstance(kindClass, &clone, &source);
        // Has to follow the copy: whatever copyInstance wrote to this member, the clone ends on
        // its own matrix and not on the source's.
        clone.m_localToWorldMatrix = worldMatrix;
    };
}

void placeAt(PGameplay::PLocator& clone, PGameplay::PLocator& source, PWorldMatrix* worldMatrix, bool found) {
    if (found) {
        return;
    }
    clone.m_localToWorldMatrix = worldMatrix;
    clone.setName(source.getName());
    clone.m_shapeType = source.m_shapeType;
}

// Merges the source's receivers into whatever the clone already has. The receivers themselves are
// not cloned; both triggers then point to the same ones. For a clone list of A, null and a source
// list of A, B, C, A is already held, B takes the null place and C is appended, which gives A, B,
// C.
void placeTrigger(PGameplay::PTrigger& clone, PGameplay::PTrigger& source, PWorldMatrix* worldMatrix, bool found) {
    if (found) {
        return;
    }
    clone.m_localToWorldMatrix = worldMatrix;
    for (std::uint32_t index = 0; index < source.m_triggerReceivers.count(); ++index) {
        PGameplay::PTriggerReceiverComponent* receiver = source.m_triggerReceivers[index];
        std::int32_t empty = -1;
        bool held = false;
        for (std::uint32_t place = 0; place < clone.m_triggerReceivers.count(); ++place) {
            if (clone.m_triggerReceivers[place] == receiver) {
                held = true;
                break;
            }
            // Remembers the first null place only, and the search goes on, because the receiver
            // may still turn up further along.
            if (empty < 0 && clone.m_triggerReceivers[place] == nullptr) {
                empty = static_cast<std::int32_t>(place);
            }
        }
        if (held) {
            continue;
        }
        if (empty >= 0) {
            clone.m_triggerReceivers[static_cast<std::uint32_t>(empty)] = receiver;
        } else if (appendPointer(&clone.m_triggerReceivers, receiver) != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Cloning: no memory for the receivers of a trigger clone\n");
        }
    }
}

// A clone sprite animation draws into the source's collection, which gets
// room for one more sprite.
void placeSpriteAnimation(PSprite::PSpriteAnimationInfoInstance& clone, PSprite::PSpriteAnimationInfoInstance& source,
                          PWorldMatrix* worldMatrix, bool found) {
    // Only the placement depends on found; the collection, animation, interval and flips below are
    // copied again even for a clone the history gave.
    if (!found) {
        clone.m_localToWorldMatrix = worldMatrix;
    }
    clone.m_spriteCollection = source.m_spriteCollection;
    if (PSprite::PSpriteCollection* collection = clone.m_spriteCollection) {
        const std::uint32_t capacity = collection->getMaxSpriteCount();
        // Grows only a full collection, by half and one more: 10 becomes 10 + 5 + 1 = 16. The
        // extra one is what lets small sizes grow, since 0 becomes 1 and 1 becomes 2. If resizing
        // fails, the clone is still completed and only a message is logged.
        if (collection->getCurrentSpriteCount() >= capacity &&
            collection->resize(capacity + capacity / 2 + 1, false) != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Cloning: the sprite collection of a sprite animation clone cannot grow\n");
        }
    }
    clone.m_spriteAnimInfo = source.m_spriteAnimInfo;
    clone.m_interval = source.m_interval;
    clone.m_flipX = flagOf(source.m_flipX);
    clone.m_flipY = flagOf(source.m_flipY);
}

// The attach point's source becomes the clone of the mesh instance it
// follows, the first clone of its group for one in a level.
void repairAttachPoints(PHierarchyCloneData& record, PCluster* source) {
    PClassDescriptor* attachClass = PMeshInstanceAttachPoint::getStaticClassDescriptor();
    for (std::uint32_t index = 0; index < record.m_meshInstanceEntries.count(); ++index) {
        PMeshInstanceCloneEntry& entry = record.m_meshInstanceEntries[index];
        if (entry.m_attachPoint == nullptr) {
            continue;
        }
        PWorldMatrix* sourceWorldMatrix = record.m_meshInstances[index]->m_localToWorldMatrix;
        PMeshInstanceAttachPoint* original = nullptr;
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, source, attachClass); !iterator.atEnd(); iterator.advance()) {
            auto* candidate = objectAt<PMeshInstanceAttachPoint>(iterator.object());
            // An attach point is recognised by the world matrix it drives, which is that of the
            // source mesh instance. The first match in the source cluster is taken.
            if (candidate->m_destination == sourceWorldMatrix) {
                original = candidate;
                break;
            }
        }
        if (original == nullptr || original->m_source == nullptr) {
            continue;
        }
        PMeshInstance* followed = original->m_source;
        PMeshInstance* repaired = nullptr;
        // A mesh instance in a level has no mesh entry of its own, as gathering leaves it out, so
        // it can only be reached through the entry of its group.
        if (followed->m_lodLevel != nullptr) {
            if (PLODGroupCloneEntry* group =
                    findEntry(record.m_lodGroups, record.m_lodGroupEntries, followed->m_lodLevel->m_lodGroup)) {
                repaired = group->m_firstCloneMeshInstance;
            }
        } else if (PMeshInstanceCloneEntry* followedEntry =
                       findEntry(record.m_meshInstances, record.m_meshInstanceEntries, followed)) {
            repaired = followedEntry->m_clone;
        }
        // If the followed instance is not part of this hierarchy, no entry is found and the attach
        // point keeps the source it has.
        if (repaired != nullptr) {
            entry.m_attachPoint->m_source = repaired;
            // The index is taken from the template together with the source, so the pair stays
            // consistent.
            entry.m_attachPoint->m_sourceMatrixIndex = original->m_sourceMatrixIndex;
        }
    }
}

}  // namespace

// One pre-order step without a stack: first child, else next sibling, else the next sibling of the
// nearest ancestor that has one. Climbing ends at root, so siblings of root are not visited. For
// root R with children A and B, and C below A, the order is R, A, C, B, then null. The node must
// lie in the subtree of root, since the climb relies on reaching it through m_parent.
PNode* nextInSubtree(PNode* node, PNode* root) {
    if (node->m_firstChild != nullptr) {
        return node->m_firstChild;
    }
    while (node != root && node->m_next == nullptr) {
        node = node->m_parent;
    }
    return node == root ? nullptr : node->m_next;
}

// Works for a class known only by its descriptor. Null comes back when the object cannot be made,
// and also when the class has neither a default constructor nor a default instance.
PBase* cloneByCopy(PBase* source, PClassDescriptor* sourceClass, PCluster* target) {
    void* clone = nullptr;
    if (!sourceClass->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor)) {
        clone = target->create(1, sourceClass, 0);
    } else if (PClassDescriptor::getDefaultInstance(sourceClass) != nullptr) {
        // A class without default constructor starts as a copy of its
        // default instance, which the copy below then overwrites.
        PInstanceList* list = target->allocateInstances(1, sourceClass, 0);
        clone = list != nullptr ? PClassDescriptor::constructInstanceFromDefault(sourceClass, list->m_firstInstance)
                                : nullptr;
    }
    if (clone != nullptr) {
        PClassDescriptor::copyInstance(sourceClass, clone, source);
    }
    return static_cast<PBase*>(clone);
}

// Picks the matrix in a fixed order: the one in the entry, then the history's clone of source,
// then a new one. Source may be null; a new matrix is then neither filled nor recorded. The choice
// is written back through entryWorldMatrix, so a later call with the same entry gets the same
// matrix.
PWorldMatrix* cloneWorldMatrix(PWorldMatrix*& entryWorldMatrix, PWorldMatrix* source, PCluster* target,
                               PCloneHistoryBase& history) {
    PWorldMatrix* clone = entryWorldMatrix;
    if (clone == nullptr && source != nullptr) {
        // Lets objects that stand on the same source matrix share one clone matrix even when their
        // entries came without one.
        clone = findCloneOf(history, source);
    }
    if (clone == nullptr) {
        PClassDescriptor* worldMatrixClass = PWorldMatrix::getStaticClassDescriptor();
        clone = objectAt<PWorldMatrix>(target->create(1, worldMatrixClass, 0));
        if (clone == nullptr) {
            return nullptr;
        }
        if (source != nullptr) {
            recordCloneOf(history, source, clone, worldMatrixClass);
        }
    }
    if (source != nullptr) {
        // Done for a matrix from the entry or the history too; one made during gathering has not
        // been given the source's values before this point.
        clone->m_matrix = source->m_matrix;
    }
    entryWorldMatrix = clone;
    return clone;
}

// Works in four passes: build the clone tree, record and fill its nodes, gather the attached
// objects, give the nodes their world matrices. The last pass must follow gathering, which has
// already made the matrices of nodes that place something. Only a failed node allocation in the
// first pass takes the new nodes back; a later error returns with the tree still in the target.
PResult cloneNodeHierarchy(PCloneContext*, PNode* sourceRoot, PCluster* target, PCluster* source,
                           PHierarchyCloneData& record, PCloneHistoryBase* history, PClonePredicate*) {
    if (sourceRoot == nullptr || target == nullptr || source == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PCloneHistoryBase& used = historyOrNull(history);
    PClassDescriptor* nodeClass = PNode::getStaticClassDescriptor();
    const std::uint32_t count = countNodes(sourceRoot);
    PArray<PNode*> sourceNodes;
    PArray<PNode*> cloneNodes;
    PArray<PWorldMatrix*> sourceWorldMatrices;
    // All four arrays are indexed by the pre-order position of the node. A null here means that no
    // matrix has been made for that node yet.
    PArray<PWorldMatrix*> cloneWorldMatrices;
    if (sourceNodes.resize(count) != ZE_RESULT_NO_ERROR || cloneNodes.resize(count) != ZE_RESULT_NO_ERROR ||
        sourceWorldMatrices.resize(count) != ZE_RESULT_NO_ERROR ||
        cloneWorldMatrices.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }

    // Pre-order; each clone goes after its parent clone's last copied child.
    std::uint32_t made = 0;
    PSharedSlots nodeSlots(target, nodeClass);
    for (PNode* node = sourceRoot; node != nullptr && made < count; node = nextInSubtree(node, sourceRoot)) {
        auto* clone = objectAt<PNode>(nodeSlots.take());
        if (clone == nullptr) {
            // Goes backwards, so children are deleted before their parents. History and record are
            // first written in the next loop, so neither holds a pointer to these nodes.
            for (std::uint32_t index = made; index > 0; --index) {
                deleteClusterObject(target, cloneNodes[index - 1]);
            }
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        sourceNodes[made] = node;
        cloneNodes[made] = clone;
        // The root clone is not linked to any parent here, even if the source root has one.
        if (node != sourceRoot) {
            PNode* parentClone = nullptr;
            // In pre-order a parent comes before its children, so its clone is already among the
            // first made entries and the search ends with a parent; the child link below depends
            // on that.
            for (std::uint32_t index = made; index > 0; --index) {
                if (sourceNodes[index - 1] == node->m_parent) {
                    parentClone = cloneNodes[index - 1];
                    break;
                }
            }
            clone->m_parent = parentClone;
            // Follows the sibling chain to its null end and links there, which keeps the source's
            // order: B goes into the m_next of A, and C into that of B. Linking at the front would
            // reverse the children.
            PNode** link = &parentClone->m_firstChild;
            while (*link != nullptr) {
                link = &(*link)->m_next;
            }
            *link = clone;
        }
        ++made;
    }

    for (std::uint32_t index = 0; index < count; ++index) {
        PNode* node = sourceNodes[index];
        PNode* clone = cloneNodes[index];
        recordCloneOf(used, node, clone, nodeClass);
        if (record.m_sourceNodes.pushBack(node) != ZE_RESULT_NO_ERROR ||
            record.m_cloneNodes.pushBack(clone) != ZE_RESULT_NO_ERROR ||
            record.addClonePair(basePointer(node), nodeClass, basePointer(clone)) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        clone->setName(node->m_name.c_str());
        clone->m_localMatrix = node->m_localMatrix;
        // These pointers are the keys by which gathering tells whether an object belongs to one of
        // the nodes.
        sourceWorldMatrices[index] = node->m_worldMatrix;
    }

    // Fills cloneWorldMatrices only for nodes on which something was found; the other places are
    // completed in the loop below.
    PResult gathered = gatherAttachedObjects(record, source, target, sourceWorldMatrices, cloneWorldMatrices);
    if (gathered != ZE_RESULT_NO_ERROR) {
        return gathered;
    }

    PSharedSlots worldMatrixSlots(target, PWorldMatrix::getStaticClassDescriptor());
    for (std::uint32_t index = 0; index < count; ++index) {
        PWorldMatrix* worldMatrix = cloneWorldMatrices[index];
        if (worldMatrix == nullptr) {
            worldMatrix = objectAt<PWorldMatrix>(worldMatrixSlots.take());
        }
        cloneNodes[index]->m_worldMatrix = worldMatrix;
        // A node without a world matrix would place nothing that follows it.
        if (worldMatrix == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Each kind is a separate pass over the source cluster that keeps the objects whose world matrix
// belongs to a cloned node. The passes share cloneWorldMatrices, so objects of different kinds on
// one node get one clone matrix. The first error ends the chain, because each later pass runs only
// while result is still good.
PResult gatherAttachedObjects(PHierarchyCloneData& record, PCluster* source, PCluster* target,
                              PArray<PWorldMatrix*>& sourceWorldMatrices, PArray<PWorldMatrix*>& cloneWorldMatrices) {
    PSharedSlots worldMatrixSlots(target, PWorldMatrix::getStaticClassDescriptor());
    PSharedSlots boundsSlots(target, PMeshInstanceBounds::getStaticClassDescriptor());
    auto run = [&](auto& sources, auto& entries, PClassDescriptor* kindClass, auto keyOf, auto makeEntry) {
        return gatherKind(source, worldMatrixSlots, kindClass, sources, entries, sourceWorldMatrices,
                          cloneWorldMatrices, keyOf, makeEntry);
    };
    PResult result = run(
        record.m_lodGroups, record.m_lodGroupEntries, PLOD::PLODGroup::getStaticClassDescriptor(),
        [](PLOD::PLODGroup* group) { return lodGroupWorldMatrix(group); },
        [](PLODGroupCloneEntry&) { return true; });
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(
            record.m_meshInstances, record.m_meshInstanceEntries, PMeshInstance::getStaticClassDescriptor(),
            [](PMeshInstance* instance) {
                // Mesh instances in a level are handled with their LOD group; the null key makes
                // indexOf answer -1, so they get no entry here.
                return instance->m_lodLevel == nullptr ? instance->m_localToWorldMatrix : nullptr;
            },
            [&boundsSlots](PMeshInstanceCloneEntry& entry) {
                // May stay null when no slot can be had. The entry is kept even so, and
                // cloneAttachedObjects then provides a bounds list.
                entry.m_bounds = objectAt<PMeshInstanceBounds>(boundsSlots.take());
                return true;
            });
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_lights, record.m_lightEntries, PRendering::PLight::getStaticClassDescriptor(),
                     &localToWorldOf<PRendering::PLight>, &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_orthographicCameras, record.m_orthographicCameraEntries,
                     PCameraOrthographic::getStaticClassDescriptor(), &localToWorldOf<PCameraOrthographic>,
                     &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_perspectiveCameras, record.m_perspectiveCameraEntries,
                     PCameraPerspective::getStaticClassDescriptor(), &localToWorldOf<PCameraPerspective>,
                     &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_locators, record.m_locatorEntries, PGameplay::PLocator::getStaticClassDescriptor(),
                     &localToWorldOf<PGameplay::PLocator>, &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_triggers, record.m_triggerEntries, PGameplay::PTrigger::getStaticClassDescriptor(),
                     &localToWorldOf<PGameplay::PTrigger>, &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_splines, record.m_splineEntries, PGameplay::PSpline::getStaticClassDescriptor(),
                     &localToWorldOf<PGameplay::PSpline>, &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_spriteAnimations, record.m_spriteAnimationEntries,
                     PSprite::PSpriteAnimationInfoInstance::getStaticClassDescriptor(),
                     &localToWorldOf<PSprite::PSpriteAnimationInfoInstance>, &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(
            record.m_emitterInstances, record.m_emitterInstanceEntries,
            PParticle::PEmitterInstance::getStaticClassDescriptor(),
            [](PParticle::PEmitterInstance* instance) { return emitterWorldMatrix(instance); }, &plainEntry);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = run(record.m_occluderInstances, record.m_occluderInstanceEntries,
                     POccluderGeometryInstance::getStaticClassDescriptor(),
                     &localToWorldOf<POccluderGeometryInstance>, &plainEntry);
    }
    return result;
}

// The slot is storage the caller has set aside, or null to have a single object created here. It
// is looked at only when the history has no clone, so the caller should take a slot only in that
// case.
PResult cloneSpline(PObjectCloneEntry& entry, PGameplay::PSpline* source, PGameplay::PSpline* slot, PCluster* target,
                    PCloneHistoryBase& history) {
    PClassDescriptor* splineClass = PGameplay::PSpline::getStaticClassDescriptor();
    auto* clone = findCloneOf(history, source);
    if (clone == nullptr) {
        clone = slot;
        if (clone == nullptr) {
            clone = objectAt<PGameplay::PSpline>(target->create(1, splineClass, 0));
            if (clone == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        PWorldMatrix* worldMatrix =
            cloneWorldMatrix(entry.m_cloneWorldMatrix, source->m_localToWorldMatrix, target, history);
        // World matrix and control points are essential: without them the clone, slot or not, is
        // deleted and the step fails. Missing frames or a missing length table further down are
        // only logged.
        if (worldMatrix == nullptr || clone->m_controlPoints.assign(source->m_controlPoints) != ZE_RESULT_NO_ERROR) {
            deleteClusterObject(target, clone);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        clone->m_localToWorldMatrix = worldMatrix;
        // A clone that lost its loop, tension or frames would follow another
        // path than its template; its length table is built for it.
        if (clone->m_eulers.assign(source->m_eulers) != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Cloning: no memory for the frames of a spline clone\n");
        }
        clone->m_isLoop = flagOf(source->m_isLoop);
        clone->m_tension = source->m_tension;
        clone->m_sampleSpacing = source->m_sampleSpacing;
        // Comes after the members above are set, because the table is built from the clone as it
        // then stands. A spline with 0 or 1 control points gets no table.
        if (clone->m_controlPoints.count() > 1 && clone->buildSampleTable() != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Cloning: the length table of a spline clone cannot be built\n");
        }
        recordCloneOf(history, source, clone, splineClass);
    }
    entry.m_clone = basePointer(clone);
    entry.m_cloneWorldMatrix = clone->m_localToWorldMatrix;
    entry.m_sourceWorldMatrix = source->m_localToWorldMatrix;
    return ZE_RESULT_NO_ERROR;
}

// Neither asks the history nor writes to it, so each call makes another instance over the source's
// occluder, even for a source cloned before.
PResult cloneOccluderInstance(PObjectCloneEntry& entry, POccluderGeometryInstance* source, PCluster* target) {
    POccluderGeometryInstance* clone = createOccluderInstance(target, source->m_occluder);
    if (clone == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PWorldMatrix* worldMatrix = entry.m_cloneWorldMatrix;
    // An entry from gathering already has its matrix; this branch serves an entry that was filled
    // without one.
    if (worldMatrix == nullptr) {
        worldMatrix = objectAt<PWorldMatrix>(target->create(1, PWorldMatrix::getStaticClassDescriptor(), 0));
        if (worldMatrix == nullptr) {
            deleteClusterObject(target, clone);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    clone->m_localToWorldMatrix = worldMatrix;
    entry.m_clone = basePointer(clone);
    entry.m_cloneWorldMatrix = worldMatrix;
    entry.m_sourceWorldMatrix = source->m_localToWorldMatrix;
    return ZE_RESULT_NO_ERROR;
}

// Expects the record as gathering left it, with sources and entries of equal length. LOD groups
// and mesh instances come first because the attach-point repair needs their clones. The first
// error returns at once, and the clones made until then stay in the target and the record. A null
// source cluster is accepted here, but the attach points are then left unrepaired.
PResult cloneAttachedObjects(PHierarchyCloneData& record, PCloneContext* context, PCluster* target, PCluster* source,
                             PCloneHistoryBase* history, PClonePredicate* predicate) {
    if (target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Stands in for a missing predicate, so the calls below have an object to work on in either
    // case.
    PClonePredicate empty;
    PClonePredicate& callers = predicate != nullptr ? *predicate : empty;
    useDefaultWhenEmpty(callers);
    // Built after useDefaultWhenEmpty has run on the predicate, so it wraps the predicate in its
    // final state.
    PClonePredicate wrapped = noOccluderPredicate(callers);
    PCloneHistoryBase& used = historyOrNull(history);

    PClassDescriptor* groupClass = PLOD::PLODGroup::getStaticClassDescriptor();
    for (std::uint32_t index = 0; index < record.m_lodGroups.count(); ++index) {
        PLODGroupCloneEntry& entry = record.m_lodGroupEntries[index];
        PResult result = cloneLODGroup(context, record.m_lodGroups[index], target, source, entry, &used, &wrapped);
        if (result == ZE_RESULT_NO_ERROR) {
            result = record.addClonePair(basePointer(record.m_lodGroups[index]), groupClass, basePointer(entry.m_clone));
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }

    PClassDescriptor* meshClass = PMeshInstance::getStaticClassDescriptor();
    const std::uint32_t meshCount = record.m_meshInstances.count();
    if (meshCount != 0) {
        PInstanceList* meshList = target->allocateFreeListInstances(meshCount, meshClass);
        bool allBounded = true;
        // A single entry without bounds is enough to need the list below. The list is sized for
        // all mesh instances and not only for those lacking bounds: with 5 entries, 1 of them
        // without, it has 5 places.
        for (PMeshInstanceCloneEntry& entry : record.m_meshInstanceEntries) {
            allBounded = allBounded && entry.m_bounds != nullptr;
        }
        PInstanceList* boundsList =
            allBounded ? nullptr
                       : target->allocateFreeListInstances(meshCount, PMeshInstanceBounds::getStaticClassDescriptor());
        for (PMeshInstanceCloneEntry& entry : record.m_meshInstanceEntries) {
            entry.m_meshInstanceList = meshList;
            entry.m_boundsList = boundsList;
        }
    }
    for (std::uint32_t index = 0; index < meshCount; ++index) {
        PMeshInstanceCloneEntry& entry = record.m_meshInstanceEntries[index];
        PResult result = cloneMeshInstance(context, record.m_meshInstances[index], target, source, entry, &used, &wrapped);
        if (result == ZE_RESULT_NO_ERROR) {
            result = record.addClonePair(basePointer(record.m_meshInstances[index]), meshClass, basePointer(entry.m_clone));
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Waits until the whole mesh loop is done, since an attach point may follow an instance with a
    // higher index whose clone was not there before. The search needs the source cluster, so it is
    // left out without one.
    if (source != nullptr) {
        repairAttachPoints(record, source);
    }

    PClassDescriptor* lightClass = PRendering::PLight::getStaticClassDescriptor();
    PClassDescriptor* orthographicClass = PCameraOrthographic::getStaticClassDescriptor();
    PClassDescriptor* perspectiveClass = PCameraPerspective::getStaticClassDescriptor();
    PResult result = runPlainStep(record, record.m_lights, record.m_lightEntries, lightClass, target, used,
                                  copyByMembers<PRendering::PLight>(lightClass));
    if (result == ZE_RESULT_NO_ERROR) {
        result = runPlainStep(record, record.m_orthographicCameras, record.m_orthographicCameraEntries,
                              orthographicClass, target, used, copyByMembers<PCameraOrthographic>(orthographicClass));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = runPlainStep(record, record.m_perspectiveCameras, record.m_perspectiveCameraEntries, perspectiveClass,
                              target, used, copyByMembers<PCameraPerspective>(perspectiveClass));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = runPlainStep(record, record.m_locators, record.m_locatorEntries,
                              PGameplay::PLocator::getStaticClassDescriptor(), target, used, &placeAt);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = runPlainStep(record, record.m_triggers, record.m_triggerEntries,
                              PGameplay::PTrigger::getStaticClassDescriptor(), target, used, &placeTrigger);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }

    PClassDescriptor* splineClass = PGameplay::PSpline::getStaticClassDescriptor();
    // Splines have a loop of their own because copying the control points can fail and must then
    // undo the clone, while the fill functions of runPlainStep return nothing.
    PInstanceList* splineList = listForKind(target, splineClass, record.m_splines.count());
    for (std::uint32_t index = 0; index < record.m_splines.count(); ++index) {
        PGameplay::PSpline* spline = record.m_splines[index];
        // The slot is taken only for a spline the history does not know.
        auto* slot = findCloneOf(used, spline) == nullptr ? objectAt<PGameplay::PSpline>(takeSlot(splineList)) : nullptr;
        result = cloneSpline(record.m_splineEntries[index], spline, slot, target, used);
        if (result == ZE_RESULT_NO_ERROR) {
            result = record.addClonePair(basePointer(spline), splineClass, record.m_splineEntries[index].m_clone);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }

    result = runPlainStep(record, record.m_spriteAnimations, record.m_spriteAnimationEntries,
                          PSprite::PSpriteAnimationInfoInstance::getStaticClassDescriptor(), target, used,
                          &placeSpriteAnimation);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }

    PClassDescriptor* occluderClass = POccluderGeometryInstance::getStaticClassDescriptor();
    for (std::uint32_t index = 0; index < record.m_occluderInstances.count(); ++index) {
        POccluderGeometryInstance* occluder = record.m_occluderInstances[index];
        result = cloneOccluderInstance(record.m_occluderInstanceEntries[index], occluder, target);
        if (result == ZE_RESULT_NO_ERROR) {
            result = record.addClonePair(basePointer(occluder), occluderClass,
                                         record.m_occluderInstanceEntries[index].m_clone);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }

    PClassDescriptor* emitterClass = PParticle::PEmitterInstance::getStaticClassDescriptor();
    for (std::uint32_t index = 0; index < record.m_emitterInstances.count(); ++index) {
        PParticle::PEmitterInstance* emitter = record.m_emitterInstances[index];
        PObjectCloneEntry& entry = record.m_emitterInstanceEntries[index];
        // Made before the history is asked. If the history turns out to have a clone,
        // cloneEmitterInstance deletes this instance again and puts the known one in the entry.
        entry.m_clone = basePointer(newEmitterInstanceLike(emitter, target));
        result = cloneEmitterInstance(entry, emitter, target, used);
        if (result == ZE_RESULT_NO_ERROR) {
            result = record.addClonePair(basePointer(emitter), emitterClass, entry.m_clone);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Needs the entry's m_clone, so it follows the clone step, and it has to run in every
        // round: the clones with a lower index are corrected here if they still name this source
        // as their predecessor.
        relinkDeathPredecessors(record, index);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PCloning
}  // namespace Zizuz
