// Node and rotation matrices.
#include "framework/animation/node_matrices.h"

#include "engine/scene/node.h"

Zizuz::PMatrix4& computeNodeWorldMatrix(const Zizuz::PScene::PNode& node, Zizuz::PMatrix4& out) {
    return node.computeWorldMatrix(out);
}

Zizuz::Math::Matrix3 eulerToMatrix3(float x, float y, float z) {
    using Zizuz::Math::Matrix3;
    // Rotations do not commute, so the order of the factors is part of the result. With y and z at
    // zero the first two are identities and only rotationX(x) remains.
    return Matrix3::rotationZ(z) * Matrix3::rotationY(y) * Matrix3::rotationX(x);
}
