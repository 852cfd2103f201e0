// The spawner's use of hierarchy cloning: instantiating a template into its
// cluster, copying registered materials per instance, the queries on an
// instance's record and its deletion. Installed into the spawner, which sits
// below this library.
#pragma once

#include "engine/core/utility.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"

namespace Zizuz {

class PCluster;

namespace PCloning {

class PCloneContext;

// Clones the hierarchy under root within the cluster (no history, an empty
// predicate); null when the node tree cannot be copied.
PHierarchyCloneData* instantiateHierarchy(PCloneContext* context, PScene::PNode* root, PCluster* cluster);
// Every registered material of a clone mesh instance (free ones and those of
// cloned groups' levels) is replaced by one copy per instance, appended to
// array 27; a clone whose set is shared gets a set of its own first.
void instantiateRegisteredMaterials(PHierarchyCloneData& record, PCluster* cluster,
                                    bool (*isRegistered)(PRendering::PMaterial* material));
// Deletes every clone of the record, sprite animations leaving their
// collections first, then the node clones with their world matrices and the
// materials of array 27. The entities and the record stay.
void deleteHierarchyClones(PHierarchyCloneData& record, PCluster* cluster);

void installInstanceCloning();
void removeInstanceCloning();

// The module that installs the cloning in the spawner at engine start-up.
class PUtilityCloning : public PUtility {
public:
    PUtilityCloning() : PUtility("Cloning") {}

    PResult initialize() override;
    PResult terminate() override;
};

PUtilityCloning& getUtilityCloning();

}  // namespace PCloning
}  // namespace Zizuz
