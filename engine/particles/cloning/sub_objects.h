// The objects of an instantiated hierarchy, listed for an instances
// component: a node, mesh instance, level-of-detail group or dynamic mesh
// instance with everything that hangs on it, and the rigid bodies and
// occluders on the world matrices met on the way.
#pragma once

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"

namespace Zizuz {

class PCluster;
class PInstancesComponent;
class PWorldMatrix;

namespace PCloning {

// collectSubObjects into a fresh world-matrix list, then addBodiesAndOccluders.
PResult addHierarchySubObjects(PInstancesComponent& component, PCluster* cluster, PBase* object,
                               PClassDescriptor* objectClass);
// Adds the object (by its class) and what hangs on it, each once; appends the
// mesh instances' world matrices to worldMatrices. The first failure.
PResult collectSubObjects(PInstancesComponent& component, PCluster* cluster, PBase* object,
                          PClassDescriptor* objectClass, PArray<PWorldMatrix*>& worldMatrices);
// Adds the cluster's rigid bodies and occluder instances on the listed world
// matrices; releases the list in every case.
PResult addBodiesAndOccluders(PInstancesComponent& component, PCluster* cluster,
                              PArray<PWorldMatrix*>& worldMatrices);
// Lists the nodes of the tree (array 3, pre-order) and the cluster's objects
// on their world matrices into an empty record, each entry naming the object
// itself as its clone. 13 when a list cannot grow.
PResult describeHierarchy(PScene::PNode* root, PCluster* cluster, PHierarchyCloneData& record);
// Every level's mesh instances, level by level, empty places kept.
PResult collectMeshInstances(PLOD::PLODGroup* group, PSharray<PRendering::PMeshInstance*>& instances);

}  // namespace PCloning
}  // namespace Zizuz
