// The unit light volumes the deferred lighters draw: a cone with its apex at
// the origin over the unit circle at z = -1 (spot lights) and a unit sphere
// (point lights), each a mesh instance of one triangle-list segment with
// 16-bit indices, made in a cluster.
#pragma once

#include <cstdint>
#include <vector>

namespace Zizuz {
class PCluster;
namespace PRendering {
class PMeshInstance;
}

namespace PPostProcessing {

// A mesh of one triangle-list segment over the positions (three floats a
// vertex) and 16-bit indices, and an instance of it, both in the cluster;
// null when an object cannot be made.
PRendering::PMeshInstance* createPositionMesh(PCluster* cluster, const std::vector<float>& positions,
                                              const std::vector<std::uint16_t>& indices);
// Unbinds the data of a mesh made by createPositionMesh in the
// post-processing cluster (unless that cluster no longer holds it) and
// clears the slot.
void releasePositionMesh(PRendering::PMeshInstance** slot);
// segments + 2 vertices and segments * 6 indices; null for 0 segments, for
// 65535 or more (the indices would not fit 16 bits) and when an object
// cannot be made.
PRendering::PMeshInstance* createConeMesh(PCluster* cluster, std::uint32_t segments);
// (segments + 1)^2 vertices and segments^2 * 6 indices; null for 0
// segments, for 256 or more, and when an object cannot be made.
PRendering::PMeshInstance* createSphereMesh(PCluster* cluster, std::uint32_t segments);

}  // namespace PPostProcessing
}  // namespace Zizuz
