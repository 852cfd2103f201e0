// The occluder module: at engine start-up it completes the occluder classes
// and builds the built-in unit cube, published as the asset "Occluder Cube"
// from a cluster of its own, which its shutdown releases.
#pragma once

#include "engine/core/cluster.h"
#include "engine/core/utility.h"

namespace Zizuz {

class PAssetReference;

namespace POccluderGeometry {

class PUtilityOccluderGeometry : public PUtility {
public:
    PUtilityOccluderGeometry() : PUtility("OccluderGeometry") {}

    // The cube mesh's failure, or 9 when the shape or its asset reference
    // cannot be made.
    PResult initialize() override;
    // Releases the module's cluster and those chained after it.
    PResult terminate() override;

    // The reference of the built-in cube while the module runs, else null.
    PAssetReference* getCubeReference() const { return m_cubeReference; }

private:
    PCluster m_cluster;
    PAssetReference* m_cubeReference = nullptr;
};

// The module object that the start-up table links.
PUtilityOccluderGeometry& getUtilityOccluderGeometry();

}  // namespace POccluderGeometry
}  // namespace Zizuz
