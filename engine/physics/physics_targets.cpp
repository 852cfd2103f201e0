// Targets of bodies and characters.
#include "engine/physics/physics_targets.h"

#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PPhysics {

// The node wins when both are given, so the world-matrix object is then not read.
Math::Matrix4 getTargetMatrix(const PScene::PNode* node, const PWorldMatrix* worldMatrix) {
    if (node != nullptr) {
        PMatrix4 world;
        // The result is returned by value, so it does not depend on the local matrix the node
        // computed into.
        return node->computeWorldMatrix(world).toMatrix4();
    }
    if (worldMatrix != nullptr) {
        return worldMatrix->getMatrix().toMatrix4();
    }
    return Math::Matrix4::identity();
}

// With both targets just the node is written; the world-matrix object keeps its old value.
void writeTargetMatrix(PScene::PNode* node, PWorldMatrix* worldMatrix, const PMatrix4& matrix) {
    if (node != nullptr) {
        node->setWorldMatrix(matrix);
    } else if (worldMatrix != nullptr) {
        worldMatrix->setMatrix(matrix);
    }
}

}  // namespace PPhysics
}  // namespace Zizuz
