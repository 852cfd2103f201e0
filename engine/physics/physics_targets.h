// The targets that bodies and characters follow or move: a scene node, else
// a world-matrix object.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz {

class PWorldMatrix;

namespace PScene {
class PNode;
}

namespace PPhysics {

// The node's world matrix from its chain, else the world-matrix object's,
// else identity.
Math::Matrix4 getTargetMatrix(const PScene::PNode* node, const PWorldMatrix* worldMatrix);
// Places the node at the world matrix, else stores it in the world-matrix
// object; nothing without either.
void writeTargetMatrix(PScene::PNode* node, PWorldMatrix* worldMatrix, const PMatrix4& matrix);

}  // namespace PPhysics
}  // namespace Zizuz
