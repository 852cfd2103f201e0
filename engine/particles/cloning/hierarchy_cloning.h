// Cloning of a scene-node hierarchy with the objects on its nodes' world
// matrices into a cluster, recorded in a PHierarchyCloneData.
#pragma once

#include "engine/core/result.h"
#include "engine/particles/cloning/clone_predicate.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"

namespace Zizuz {

class PCluster;
class PWorldMatrix;

namespace PScene {
class PNode;
}

namespace PCloning {

class PCloneContext;
class PCloneHistoryBase;

// Copies the node tree under sourceRoot into target (arrays 1 to 4, pre-order,
// the root first), gathers the objects of source hanging on the tree's world
// matrices (arrays 5 to 26) and gives every clone node a world matrix. 13 when
// memory runs short. The predicate is not consulted.
PResult cloneNodeHierarchy(PCloneContext* context, PScene::PNode* sourceRoot, PCluster* target, PCluster* source,
                           PHierarchyCloneData& record, PCloneHistoryBase* history, PClonePredicate* predicate);
// Lists the objects of source on the world matrices of the source nodes'
// world-matrix list into the record, making the clone world matrix at the same
// index on first use.
PResult gatherAttachedObjects(PHierarchyCloneData& record, PCluster* source, PCluster* target,
                              PArray<PWorldMatrix*>& sourceWorldMatrices, PArray<PWorldMatrix*>& cloneWorldMatrices);
// Clones every gathered object into target, completing the entries and arrays
// 1 and 2; then repairs the cloned attach points. The first failure is
// returned at once, what was made before staying.
PResult cloneAttachedObjects(PHierarchyCloneData& record, PCloneContext* context, PCluster* target,
                             PCluster* source, PCloneHistoryBase* history, PClonePredicate* predicate);
// The entry's clone world matrix, else the history's clone of source, else a
// new one (recorded); source's value copied into it. Null when none can be made.
PWorldMatrix* cloneWorldMatrix(PWorldMatrix*& entryWorldMatrix, PWorldMatrix* source, PCluster* target,
                               PCloneHistoryBase& history);

// An object of the source's class in target with the source's reflected data
// copied (pointer members shared); null when the cluster cannot make it.
PBase* cloneByCopy(PBase* source, PClassDescriptor* sourceClass, PCluster* target);

// The next node after node in a pre-order walk of root's subtree, or null.
PScene::PNode* nextInSubtree(PScene::PNode* node, PScene::PNode* root);

// The steps of cloneAttachedObjects that other callers use on their own.
PResult cloneSpline(PObjectCloneEntry& entry, PGameplay::PSpline* source, PGameplay::PSpline* slot, PCluster* target,
                    PCloneHistoryBase& history);
PResult cloneOccluderInstance(PObjectCloneEntry& entry, POccluderGeometryInstance* source, PCluster* target);

}  // namespace PCloning
}  // namespace Zizuz
