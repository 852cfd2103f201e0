// The local-matrix pass over a cluster's scene nodes, which the effect
// manager runs after moving an effect's nodes.
#pragma once

#include <cstdint>

namespace Zizuz {
class PCluster;
}

namespace FSceneUtils {

// Updates every node of the cluster's first non-empty node list in jobs of
// at most 100 consecutive nodes on the shared pool, and waits for them. The
// number of jobs the pool ran (0 for a cluster without nodes).
std::uint32_t updateLocalMatrices(Zizuz::PCluster* cluster);

}  // namespace FSceneUtils
