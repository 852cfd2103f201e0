// Hands the asset references' part in the passes over loaded clusters
// (resolving imports, classes replaced by published ones, moved lists) to
// the clusters.
#pragma once

namespace Zizuz {

// Installs it once; true.
bool installAssetReferenceClusterPasses();

}  // namespace Zizuz
