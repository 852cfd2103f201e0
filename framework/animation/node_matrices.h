// Matrix helpers of the character animation controllers that other areas
// share: a node's world matrix from its chain and rotations from Euler angles.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PScene {
class PNode;
}
}  // namespace Zizuz

// The node's local matrix multiplied by those of all its parents.
Zizuz::PMatrix4& computeNodeWorldMatrix(const Zizuz::PScene::PNode& node, Zizuz::PMatrix4& out);
// The rotation Rz(z) Ry(y) Rx(x) by the angles in radians: a vector turns
// about x first, then y, then z.
Zizuz::Math::Matrix3 eulerToMatrix3(float x, float y, float z);
