// Small camera and matrix functions the camera manager and other callers
// share: the perspective matrix (depth to -1 ... 1), ready engine cameras
// built from a look-at, field-of-view widths, a general inverse and a safe
// normalization. Matrices are column-major; cameras look down their
// transform's negative third axis.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz {
class PCameraOrthographic;
class PCameraPerspective;
class PWorldMatrix;
}  // namespace Zizuz

// f = tan(pi/2 - fov/2), q = 1 / (near - far).
Zizuz::Math::Matrix4 perspectiveMatrix(float fov, float aspect, float nearPlane, float farPlane);
// Half-height 1, aspect 16:9, the clip distances, the view from the look-at.
void createOrthographicCamera(Zizuz::PCameraOrthographic& camera, const Zizuz::Math::Vector3& target,
                              const Zizuz::Math::Vector3& eye, float nearPlane, float farPlane);
// Aspect 0 means 16:9. The outputs (each optional) get the look-at basis as
// the packed world transform and as a 4 x 4 matrix.
void createPerspectiveCamera(Zizuz::PCameraPerspective& camera, Zizuz::PWorldMatrix* worldTransformOut,
                             Zizuz::Math::Matrix4* worldMatrixOut, const Zizuz::Math::Vector3& target,
                             const Zizuz::Math::Vector3& eye, float fov, float aspect, float nearPlane,
                             float farPlane);
// back = unit(eye - target), right = unit(back.z, 0, -back.x), up = back x right,
// as columns right, up, back, eye.
Zizuz::Math::Matrix4 lookAtBasis(const Zizuz::Math::Vector3& target, const Zizuz::Math::Vector3& eye);
float distanceToFitWidth(float fov, float width);
float widthAtDistance(float fov, float distance);
Zizuz::Math::Matrix4& invertMatrix4(Zizuz::Math::Matrix4& out, const Zizuz::Math::Matrix4& m);
// v / |v|, or v unchanged when its squared length is 0.
Zizuz::Math::Vector3& normalizeOrKeep(Zizuz::Math::Vector3& out, const Zizuz::Math::Vector3& v);
