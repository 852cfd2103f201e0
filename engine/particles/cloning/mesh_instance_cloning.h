// Cloning of mesh instances with what they own (bounds, material set, stream
// bindings, attach point, occluders, dynamic mesh instance, rigid body) and of
// level-of-detail groups with their levels.
#pragma once

#include "engine/core/result.h"
#include "engine/particles/cloning/clone_predicate.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"

namespace Zizuz {

class PCluster;
class PWorldMatrix;

namespace PCloning {

class PCloneContext;
class PCloneHistoryBase;

// Fills the entry with a clone of source in target. The source cluster may be
// null: then no attach point, occluder or rigid body is looked for. 13 when the
// clone, its world matrix or its bounds cannot be had; later parts that fail
// leave the clone without them.
PResult cloneMeshInstance(PCloneContext* context, PRendering::PMeshInstance* source, PCluster* target,
                          PCluster* sourceCluster, PMeshInstanceCloneEntry& entry, PCloneHistoryBase* history,
                          PClonePredicate* predicate);
// Fills the entry with a clone group whose levels hold the clones of the
// source's mesh instances, all on one world matrix. 13 without memory, or the
// failure of a mesh-instance clone (the clones made before stay).
PResult cloneLODGroup(PCloneContext* context, PLOD::PLODGroup* source, PCluster* target, PCluster* sourceCluster,
                      PLODGroupCloneEntry& entry, PCloneHistoryBase* history, PClonePredicate* predicate);
// The first body of the cluster whose target node (or one of its ancestors)
// has the world matrix, or, without a target node, whose target world matrix
// it is; null when none.
PPhysics::PPhysicsRigidBody* findRigidBodyForWorldMatrix(PWorldMatrix* worldMatrix, PCluster* cluster);
// The world matrix of a group's first mesh instance, levels in order; null without one.
PWorldMatrix* lodGroupWorldMatrix(PLOD::PLODGroup* group);
// A new occluder instance of the geometry in the cluster, on no world matrix; null without memory.
POccluderGeometryInstance* createOccluderInstance(PCluster* cluster, void* geometry);

// Deletes a clone of cloneMeshInstance and what it made for it (bounds, copied
// material set and materials, stream bindings, attach point, occluders,
// dynamic mesh instances, rigid body with model, shapes and material). source
// is the mesh instance it was cloned from, which tells shared parts from copies.
void deleteMeshInstanceClone(PMeshInstanceCloneEntry& entry, PRendering::PMeshInstance* source, PCluster* cluster);
// Deletes a clone of cloneLODGroup with its levels and mesh instances.
void deleteLODGroupClone(PLODGroupCloneEntry& entry, PLOD::PLODGroup* source, PCluster* cluster);

}  // namespace PCloning
}  // namespace Zizuz
