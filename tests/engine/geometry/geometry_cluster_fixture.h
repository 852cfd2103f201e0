// A cluster of geometry objects for the tests and the fuzz seeds: a mesh
// with a skinned segment, face topology, the morph-then-skin network with
// its packet, and a two-segment modifier-network dynamic mesh over that
// network with its raw inputs and mesh instances; and the start-up of the
// modules that read it.
#pragma once

#include <cstdint>

#include "engine/core/cluster.h"

namespace Zizuz {
namespace PDynamicGeometry {
class PModifierNetwork;
class PModifierNetworkDynamicMesh;
class PMorphModifierWeightsUserDataObject;
}  // namespace PDynamicGeometry
namespace PRendering {
class PModifierNetworkDynamicMeshInstance;
}
}  // namespace Zizuz

namespace GeometryTest {

// The dynamic mesh's segments: their vertex counts, and the weights of the
// three morph targets that both segments' network instances share.
inline constexpr std::uint32_t kDeformedSegments = 2;
inline constexpr std::uint32_t kDeformedVertices[kDeformedSegments] = {13, 9};
inline constexpr float kMorphWeights[3] = {0.5f, 0.25f, -0.75f};

// The raw network inputs of segment s, as the fixture writes them.
float morphTargetValue(std::uint32_t segment, std::uint32_t target, std::uint32_t index);
float normalValue(std::uint32_t segment, std::uint32_t index);
void skinInfluence(std::uint32_t segment, std::uint32_t vertex, float weights[4], std::uint8_t bones[4]);
// The skinned mesh's bind matrix of joint j (row-vector layout).
void bindMatrix(std::uint32_t joint, float out[16]);

struct GeometryClusterFixture {
    bool m_complete = false;
    Zizuz::PDynamicGeometry::PModifierNetwork* m_network = nullptr;
    Zizuz::PDynamicGeometry::PModifierNetworkDynamicMesh* m_dynamicMesh = nullptr;
    // Both segments' network instances carry the one shared weights object.
    Zizuz::PRendering::PModifierNetworkDynamicMeshInstance* m_weighted = nullptr;
    // Network instances without user data.
    Zizuz::PRendering::PModifierNetworkDynamicMeshInstance* m_plain = nullptr;
    Zizuz::PDynamicGeometry::PMorphModifierWeightsUserDataObject* m_weights = nullptr;
};

// The rendering, geometry and dynamic-geometry modules, before the
// reflection and the serialization module start.
void startGeometryForClusters();
GeometryClusterFixture buildGeometryClusterFixture(Zizuz::PCluster& cluster);
// False when an object could not be made.
bool buildGeometryCluster(Zizuz::PCluster& cluster);

}  // namespace GeometryTest
