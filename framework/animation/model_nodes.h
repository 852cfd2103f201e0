// Building blocks of the model controller: mesh-instance clones in a
// controller's own cluster, node trees deleted, searched and given their world
// matrices, and the count that tells whether a cluster still holds anything.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PMeshInstance;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

// A copy of the source in the cluster with a world matrix, bounds and
// materials of its own (when the source has them) and its own pose and game
// material ids, so that nothing done to the copy reaches the model. 0; 9 when
// the instance cannot be created; 13 when a part of it cannot, after deleting
// what was made.
int cloneMeshInstance(Zizuz::PCluster* cluster, const Zizuz::PRendering::PMeshInstance* source,
                      Zizuz::PRendering::PMeshInstance** out);
// Deletes the node, its descendants and every sibling after it, children
// first; the result of the last deletion.
Zizuz::PResult deleteNodeTree(Zizuz::PCluster* cluster, Zizuz::PScene::PNode* node);
// Pre-order from the node through its children's trees, then its later
// siblings'; the first exact match, or null.
Zizuz::PScene::PNode* findNodeByName(Zizuz::PScene::PNode* node, const char* name);
// The instance's bounds, then its world matrix, then its own materials
// (those the cluster holds), then the instance; the first failure answers.
Zizuz::PResult deleteObjectWithParts(Zizuz::PCluster* cluster, Zizuz::PRendering::PMeshInstance* object);
// The first nodes a walk visited, in its order: the next walk over the same
// tree can ask for their lines ahead (a node gone since is a harmless hint).
struct FNodeWalkHints {
    static constexpr std::uint32_t kCapacity = 8;
    const Zizuz::PScene::PNode* m_nodes[kCapacity] = {};
    std::uint32_t m_count = 0;
};
// Each node's world matrix (the parent's times its local one) into its
// world-matrix object, through the children and later siblings; with
// hints, the nodes visited are noted there (after what it holds).
void propagateNodeMatrices(Zizuz::PScene::PNode* node, const Zizuz::Math::Matrix4& parentWorld,
                           FNodeWalkHints* hints = nullptr);
// 0 exactly when the cluster holds no object.
std::uint32_t countClusterObjects(Zizuz::PCluster* cluster);
