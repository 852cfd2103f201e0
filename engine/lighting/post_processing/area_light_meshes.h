// The unit shapes of area lights that the PBR lighter draws where the
// lights are seen: a rectangle, a sphere, a disc, and a tube's side with its
// two caps, positions only, each a mesh instance in a cluster.
#pragma once

#include <cstdint>

namespace Zizuz {
class PCluster;
namespace PRendering {
class PMeshInstance;
}

namespace PPostProcessing {

enum PAreaLightMesh : std::uint32_t {
    kAreaMeshRectangle,
    kAreaMeshSphere,
    kAreaMeshDisc,
    kAreaMeshTubeSide,
    kAreaMeshTubeCapNegative,
    kAreaMeshTubeCapPositive,
    kAreaMeshCount
};

// 4 vertices, 6 indices: the square from (-1, -1, 0) to (1, 1, 0).
PRendering::PMeshInstance* createAreaRectangleMesh(PCluster* cluster);
// 202 vertices, 1200 indices: the unit sphere, ten rings of twenty between
// the poles at +Y and -Y.
PRendering::PMeshInstance* createAreaSphereMesh(PCluster* cluster);
// 21 vertices, 60 indices: the unit disc in the XY plane.
PRendering::PMeshInstance* createAreaDiscMesh(PCluster* cluster);
// 40 vertices, 120 indices: the unit cylinder along X from -1 to 1, open.
PRendering::PMeshInstance* createAreaTubeSideMesh(PCluster* cluster);
// 81 vertices, 420 indices: the half of the unit sphere toward -X (side -1)
// or +X (side 1).
PRendering::PMeshInstance* createAreaTubeCapMesh(PCluster* cluster, float side);

}  // namespace PPostProcessing
}  // namespace Zizuz
