// Cloning of node hierarchies and of the objects placed at their nodes.
#include "engine/scene/hierarchy_cloning.h"

#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_clone_kinds.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PCloning {
namespace {

// The descriptions in kind order, starting with the scene's own.
struct PCloneKinds {
    // Fills each slot with the scene's description, so a kind that setCloneKind has not replaced
    // still has its default. The array index is the numeric value of the kind.
    PCloneKinds() {
        for (std::uint32_t index = 0; index < kCloneKindCount; ++index) {
            m_kinds[index] = getSceneCloneKind(static_cast<PCloneKind>(index));
        }
    }
    const PCloneKindDescription* m_kinds[kCloneKindCount];
};

// Returns a reference to the slot itself, which is how setCloneKind replaces a description. The
// table is built on the first call; the caller must pass an index below kCloneKindCount.
const PCloneKindDescription*& kindAt(std::uint32_t index) {
    static PCloneKinds kinds;
    return kinds.m_kinds[index];
}

// Null means the kind has no class: its description was set to null or names none. Such kinds are
// skipped both in class lookup and when attached objects are cloned.
PClassDescriptor* classOfKind(std::uint32_t index) {
    const PCloneKindDescription* description = kindAt(index);
    return description != nullptr && description->m_class != nullptr ? description->m_class() : nullptr;
}

// The default placement for kinds without a m_place function. It finds the matrix member by name
// through reflection, and logs and leaves the clone unplaced when there is no such pointer member.
void placeThroughMember(PBase* clone, PClassDescriptor* cloneClass, PWorldMatrix* worldMatrix) {
    PClassDataMember* member = PClassDescriptor::findDataMember(cloneClass, "m_localToWorldMatrix");
    if (member == nullptr || !member->isPointer()) {
        logPrintf(1, "Cannot place a clone of class '%s': it has no world-matrix member\n", cloneClass->displayName());
        return;
    }
    // Copies the pointer's own bytes into the member, not the matrix it points to. The clone then
    // shares the matrix of the node clone.
    std::memcpy(member->addressIn(clone), &worldMatrix, sizeof(worldMatrix));
}

// The clones of the nodes cloned so far, deleted when a later one fails.
void deleteNodeClones(PInstanceRecord& record, std::uint32_t firstNode, PCluster* target) {
    PInstanceRecord::PKindObjects& nodes = record.kind(PCloneKind::Node);
    // Runs from the newest clone back, so children go before their parents. With firstNode 2 and 5
    // clones it deletes indices 4, 3 and 2. Testing index before subtracting keeps the unsigned
    // value from wrapping when firstNode is 0.
    for (std::uint32_t index = nodes.m_clones.count(); index > firstNode; --index) {
        auto* clone = static_cast<PScene::PNode*>(nodes.m_clones[index - 1]);
        // Read before the node is deleted, because the pointer lives inside it.
        PWorldMatrix* worldMatrix = clone->m_worldMatrix;
        target->deleteObject(clone);
        if (worldMatrix != nullptr) {
            target->deleteObject(worldMatrix);
        }
    }
}

}  // namespace

void setCloneKind(PCloneKind kind, const PCloneKindDescription* description) {
    // Count is the end marker and has no slot in the table.
    if (kind == PCloneKind::Count) {
        return;
    }
    kindAt(static_cast<std::uint32_t>(kind)) = description;
}

const PCloneKindDescription* getCloneKind(PCloneKind kind) {
    return kind == PCloneKind::Count ? nullptr : kindAt(static_cast<std::uint32_t>(kind));
}

PCloneKind findCloneKindOfClass(const PClassDescriptor* descriptor) {
    if (descriptor != nullptr) {
        for (std::uint32_t index = 0; index < kCloneKindCount; ++index) {
            PClassDescriptor* kindClass = classOfKind(index);
            // Accepts derived classes, and the first match in kind order wins. If the classes of
            // two kinds are related, their order decides the answer.
            if (kindClass != nullptr && PClassDescriptor::derivesFrom(descriptor, kindClass)) {
                return static_cast<PCloneKind>(index);
            }
        }
    }
    return PCloneKind::Count;
}

// m_sources and m_clones run in parallel: the clone at an index belongs to the source at the same
// index. The search compares addresses and returns the first match.
PBase* PInstanceRecord::findClone(PCloneKind which, const PBase* source) {
    PKindObjects& objects = kind(which);
    for (std::uint32_t index = 0; index < objects.m_sources.count(); ++index) {
        if (objects.m_sources[index] == source) {
            return objects.m_clones[index];
        }
    }
    return nullptr;
}

PBase* PInstanceRecord::findCloneOfAnyKind(const PBase* source) {
    // Answers null early instead of searching all kinds for a null source.
    if (source == nullptr) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < kCloneKindCount; ++index) {
        if (PBase* clone = findClone(static_cast<PCloneKind>(index), source)) {
            return clone;
        }
    }
    return nullptr;
}

// Appends to both typed lists or to neither, so that equal indices keep naming a source and its
// clone.
PResult PInstanceRecord::addTypedPair(PBase* source, PBase* clone, PClassDescriptor* sourceClass,
                                      PClassDescriptor* cloneClass) {
    if (m_sourceObjects.pushBack(PTypedObject(source, sourceClass)) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (m_cloneObjects.pushBack(PTypedObject(clone, cloneClass)) != ZE_RESULT_NO_ERROR) {
        // Takes back the push that succeeded. The count is at least 1 here, so the subtraction
        // does not reach the ownership bit stored in the same word.
        m_sourceObjects.m_count -= 1;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return ZE_RESULT_NO_ERROR;
}

// Enters one clone in four lists: the source and clone lists of its kind and the two typed lists.
// A failure at any step undoes the earlier pushes, so the record holds the pair completely or not
// at all.
PResult PInstanceRecord::addClone(PCloneKind which, PBase* source, PBase* clone, PClassDescriptor* sourceClass,
                                  PClassDescriptor* cloneClass) {
    PKindObjects& objects = kind(which);
    if (objects.m_sources.pushBack(source) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (objects.m_clones.pushBack(clone) != ZE_RESULT_NO_ERROR) {
        // Keeps both lists of the kind the same length.
        objects.m_sources.m_count -= 1;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (addTypedPair(source, clone, sourceClass, cloneClass) != ZE_RESULT_NO_ERROR) {
        objects.m_sources.m_count -= 1;
        objects.m_clones.m_count -= 1;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return ZE_RESULT_NO_ERROR;
}

// Translates a source node's matrix into that of its clone, comparing addresses and not values. A
// null answer tells cloneAttachedObjects that the object does not stand at a cloned node.
PWorldMatrix* PInstanceRecord::findCloneWorldMatrix(const PWorldMatrix* worldMatrix) {
    if (worldMatrix == nullptr) {
        return nullptr;
    }
    PKindObjects& nodes = kind(PCloneKind::Node);
    for (std::uint32_t index = 0; index < nodes.m_sources.count(); ++index) {
        if (static_cast<PScene::PNode*>(nodes.m_sources[index])->m_worldMatrix == worldMatrix) {
            return static_cast<PScene::PNode*>(nodes.m_clones[index])->m_worldMatrix;
        }
    }
    return nullptr;
}

PWorldMatrix* placementOf(PBase* object, PClassDescriptor* descriptor) {
    PWorldMatrix* worldMatrix = nullptr;
    // Asks the object's class first; the member lookup below is the fallback.
    if (PEntity::findLocalToWorldMatrix(PTypedObject(object, descriptor), &worldMatrix)) {
        return worldMatrix;
    }
    // Classes that give scripts no such method still name the member.
    PClassDataMember* member =
        descriptor != nullptr ? PClassDescriptor::findDataMember(descriptor, "m_localToWorldMatrix") : nullptr;
    // An object whose class has neither a method nor a pointer member yields null, and so counts
    // as not placed.
    if (member != nullptr && member->isPointer()) {
        std::memcpy(&worldMatrix, member->addressIn(object), sizeof(worldMatrix));
    }
    return worldMatrix;
}

// Copies the subtree under sourceRoot into the target cluster, including names, local matrices and
// world matrices. Pairs are added to the record, where later steps look up node clones, and to the
// history, through which matrices that are already cloned are shared. The root's clone is left
// without a parent.
PResult cloneNodeHierarchy(const PCloneSettings*, PScene::PNode* sourceRoot, PCluster*, PCluster* target,
                           PInstanceRecord& record, PCloneHistoryBase* history) {
    if (sourceRoot == nullptr || target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Gives a history to call even when the caller passed none, so the loop needs no null tests.
    PCloneHistoryBase& used = historyOrNull(history);
    PClassDescriptor* nodeDescriptor = PScene::PNode::getStaticClassDescriptor();
    PClassDescriptor* worldMatrixClass = PWorldMatrix::getStaticClassDescriptor();
    // The record may already hold nodes from an earlier call; a failure rolls back only those
    // added after this point.
    const std::uint32_t firstNode = record.kind(PCloneKind::Node).m_clones.count();
    auto fail = [&]() {
        deleteNodeClones(record, firstNode, target);
        return ZE_RESULT_OUT_OF_MEMORY;
    };

    // Pre-order walk; each clone is appended as the last child of its
    // parent's clone, so the child order stays.
    PScene::PNode* node = sourceRoot;
    while (node != nullptr) {
        auto* clone = static_cast<PScene::PNode*>(target->create(1, nodeDescriptor, 0));
        if (clone == nullptr) {
            return fail();
        }
        clone->setName(node->m_name.c_str());
        clone->m_localMatrix = node->m_localMatrix;
        // The root's parent lies outside the cloned subtree, so the root's clone is not linked to
        // anything.
        if (node != sourceRoot) {
            // Pre-order visits a parent before its children, so the parent's clone is already in
            // the record when a child looks it up.
            PScene::PNode* parentClone =
                static_cast<PScene::PNode*>(record.findClone(PCloneKind::Node, node->m_parent));
            clone->m_parent = parentClone;
            // Walks the links rather than the nodes, so the first child and later children are
            // attached by the same assignment. The walk covers all earlier siblings for each new
            // child.
            PScene::PNode** link = &parentClone->m_firstChild;
            while (*link != nullptr) {
                link = &(*link)->m_next;
            }
            *link = clone;
        }
        PWorldMatrix* worldMatrix = nullptr;
        if (node->m_worldMatrix != nullptr) {
            // A matrix that the history already knows is shared instead of being cloned a second
            // time.
            worldMatrix = static_cast<PWorldMatrix*>(used.findClone(node->m_worldMatrix));
        }
        // Remembers whether this pass created the matrix, since only then may the failure path
        // below delete it here.
        bool newWorldMatrix = worldMatrix == nullptr;
        if (newWorldMatrix) {
            worldMatrix = static_cast<PWorldMatrix*>(target->create(1, worldMatrixClass, 0));
            if (worldMatrix == nullptr) {
                // This clone is not in the record yet, so fail would miss it and it has to be
                // deleted here.
                target->deleteObject(clone);
                return fail();
            }
            if (node->m_worldMatrix != nullptr) {
                worldMatrix->m_matrix = node->m_worldMatrix->m_matrix;
            } else {
                // A source node without a world matrix still gets a clone with one, computed from
                // the node. Objects placed at the clone then have a matrix to point to.
                PMatrix4 world;
                worldMatrix->setMatrix(node->computeWorldMatrix(world));
            }
        }
        // Assigned before addClone, because the rollback finds the matrix through the recorded
        // node clone.
        clone->m_worldMatrix = worldMatrix;
        if (record.addClone(PCloneKind::Node, node, clone, nodeDescriptor, nodeDescriptor) != ZE_RESULT_NO_ERROR) {
            target->deleteObject(clone);
            if (newWorldMatrix) {
                target->deleteObject(worldMatrix);
            }
            return fail();
        }
        // Matrices are entered in the typed lists only, and only when the source had one; a
        // computed matrix has no source to pair with.
        if (node->m_worldMatrix != nullptr &&
            record.addTypedPair(node->m_worldMatrix, worldMatrix, worldMatrixClass, worldMatrixClass) !=
                ZE_RESULT_NO_ERROR) {
            // Node and matrix need no separate deletion here: the node is already recorded, so
            // fail reaches both.
            return fail();
        }
        used.recordClone(node, clone, nodeDescriptor);
        // A reused matrix came from the history and is not recorded there again.
        if (newWorldMatrix && node->m_worldMatrix != nullptr) {
            used.recordClone(node->m_worldMatrix, worldMatrix, worldMatrixClass);
        }
        // The next node in pre-order within the subtree.
        if (node->m_firstChild != nullptr) {
            node = node->m_firstChild;
            continue;
        }
        // Climbs until a node has a next sibling or the root is reached. For root A with children
        // B and C, and D under B, the walk goes A, B, D, climbs to B, takes C, then climbs to A
        // and ends.
        while (node != sourceRoot && node->m_next == nullptr) {
            node = node->m_parent;
        }
        // Stopping at sourceRoot keeps the walk inside the subtree, even when the root has
        // siblings of its own.
        node = node == sourceRoot ? nullptr : node->m_next;
    }
    return ZE_RESULT_NO_ERROR;
}

// Clones the objects of the source cluster that stand at nodes already in the record, so
// cloneNodeHierarchy has to run first with the same record. Each kind is handled in two passes:
// gather the objects with their new matrices, then clone, place and record them. Clones recorded
// before a failure stay in the record.
PResult cloneAttachedObjects(PInstanceRecord& record, const PCloneSettings*, PCluster* source, PCluster* target,
                             PCloneHistoryBase* history) {
    if (source == nullptr || target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PCloneHistoryBase& used = historyOrNull(history);
    // The objects to clone are gathered first: when source and target are
    // one cluster, its lists grow while they are cloned.
    PArray<PBase*> found;
    // Parallel to found: the entry at an index is the matrix for the clone of the object at that
    // index.
    PArray<PWorldMatrix*> foundAt;
    for (std::uint32_t kindIndex = 1; kindIndex < kCloneKindCount; ++kindIndex) {
        PClassDescriptor* kindClass = classOfKind(kindIndex);
        if (kindClass == nullptr) {
            continue;
        }
        const PCloneKindDescription& description = *kindAt(kindIndex);
        // Emptied for each kind, so that objects of the previous kind are not cloned again under
        // this one.
        found.reset();
        foundAt.reset();
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, source, kindClass); !iterator.atEnd(); iterator.advance()) {
            auto* object = static_cast<PBase*>(iterator.object());
            // Leaves out objects that the kind's own test says are cloned along with another
            // object.
            if (description.m_isClonedWithOther != nullptr && description.m_isClonedWithOther(object)) {
                continue;
            }
            // Looks up the object's matrix among the source nodes; objects that stand elsewhere or
            // have no placement are skipped.
            PWorldMatrix* placement = record.findCloneWorldMatrix(placementOf(object, iterator.m_list->m_class));
            if (placement == nullptr) {
                continue;
            }
            if (found.pushBack(object) != ZE_RESULT_NO_ERROR || foundAt.pushBack(placement) != ZE_RESULT_NO_ERROR) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        for (std::uint32_t index = 0; index < found.count(); ++index) {
            PBase* object = found[index];
            // The instance list names the object's real class, which may derive from the kind's
            // class. Copying with the base class alone could lose the derived fields.
            PInstanceList* list = source->findInstanceList(object);
            PClassDescriptor* objectClass = list != nullptr ? list->m_class : kindClass;
            // An object already in the history is not cloned twice; its existing clone is placed
            // and recorded like a new one.
            PBase* clone = static_cast<PBase*>(used.findClone(object));
            if (clone == nullptr) {
                // A kind may bring its own clone function, for objects that need more than a copy
                // of their members; otherwise the generic copy is used.
                clone = description.m_clone != nullptr
                            ? description.m_clone(object, objectClass, source, target, record, used)
                            : cloneByCopy(object, objectClass, target);
                if (clone == nullptr) {
                    return ZE_RESULT_OUT_OF_MEMORY;
                }
                used.recordClone(object, clone, objectClass);
            }
            PWorldMatrix* placement = foundAt[index];
            // Runs after the copy, which may have left the clone pointing to the source's matrix.
            if (description.m_place != nullptr) {
                description.m_place(clone, objectClass, placement);
            } else {
                placeThroughMember(clone, objectClass, placement);
            }
            PResult added = record.addClone(static_cast<PCloneKind>(kindIndex), object, clone, objectClass, objectClass);
            if (added != ZE_RESULT_NO_ERROR) {
                deleteClone(static_cast<PCloneKind>(kindIndex), clone, target);
                return added;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Makes an instance first and then copies the source over it through the class descriptor. The
// result is null when allocation fails, or when the class has neither a default constructor nor a
// default instance.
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
    // Without an instance there is nothing to copy into, and the null goes back to the caller as
    // the failure.
    if (clone != nullptr) {
        PClassDescriptor::copyInstance(sourceClass, clone, source);
    }
    return static_cast<PBase*>(clone);
}

// Undoes a clone in the way its kind requires: a description with m_delete takes over the whole
// deletion, and otherwise the cluster deletes the single object. A null clone or cluster is
// ignored.
void deleteClone(PCloneKind kind, PBase* clone, PCluster* cluster) {
    if (clone == nullptr || cluster == nullptr) {
        return;
    }
    // Null for Count and for kinds whose description was taken out; both then use the plain
    // deletion below.
    const PCloneKindDescription* description = getCloneKind(kind);
    if (description != nullptr && description->m_delete != nullptr) {
        description->m_delete(clone, cluster);
    } else {
        cluster->deleteObject(clone);
    }
}

}  // namespace PCloning
}  // namespace Zizuz
