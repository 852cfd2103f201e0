/*
 * Builds projection and look-at matrices, sets up engine cameras from them and offers small width,
 * inverse and normalization helpers. Both camera builders follow one path: reset the camera, set
 * its projection and clip distances, then derive the view from a look-at basis passed through a
 * short-lived transform.
 */
#include "game/camera_effects/camera_functions.h"

#include <cmath>

#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// The planes must differ and the aspect must not be 0. With near 1 and far 3, q is -0.5 and the
// depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Matrix4 perspectiveMatrix(float fov, float aspect, float nearPlane, float farPlane) {
    const float f = std::tan(1.5707964f - fov * 0.5f);
    const float q = 1.0f / (nearPlane - farPlane);
    return Matrix4(Vector4(f / aspect, 0.0f, 0.0f, 0.0f), Vector4(0.0f, f, 0.0f, 0.0f),
                   Vector4(0.0f, 0.0f, (nearPlane + farPlane) * q, -1.0f),
                   Vector4(0.0f, 0.0f, 2.0f * nearPlane * farPlane * q, 0.0f));
}

// The eye must be apart from the target horizontally, because right is built from back's x and z
// alone; that keeps it level, without roll. Eye (0, 0, 10) over target zero gives back (0, 0, 1),
// right (1, 0, 0) and up (0, 1, 0).
Matrix4 lookAtBasis(const Vector3& target, const Vector3& eye) {
    const Vector3 back = Zizuz::Math::normalize(eye - target);
    const Vector3 right = Zizuz::Math::normalize(Vector3(back.getZ(), 0.0f, -back.getX()));
    const Vector3 up = Zizuz::Math::cross(back, right);
    return Matrix4(Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(back, 0.0f), Vector4(eye, 1.0f));
}

namespace {

// The camera takes its view from a temporary transform and keeps no pointer
// to it afterwards.
void takeViewFrom(Zizuz::PCamera& camera, const Matrix4& basis) {
    Zizuz::PWorldMatrix transform;
    transform.setMatrix(basis);
    camera.m_localToWorldMatrix = &transform;
    camera.updateFromTransform();
    // The transform lives on this stack frame, so the pointer must be cleared before returning.
    camera.m_localToWorldMatrix = nullptr;
}

}  // namespace

void createOrthographicCamera(Zizuz::PCameraOrthographic& camera, const Vector3& target, const Vector3& eye,
                              float nearPlane, float farPlane) {
    camera = Zizuz::PCameraOrthographic();
    camera.m_height = 1.0f;
    camera.updateProjection();
    camera.m_aspect = 1.7777778f;
    camera.updateProjection();
    camera.setNearPlane(nearPlane);
    camera.setFarPlane(farPlane);
    takeViewFrom(camera, lookAtBasis(target, eye));
}

void createPerspectiveCamera(Zizuz::PCameraPerspective& camera, Zizuz::PWorldMatrix* worldTransformOut,
                             Matrix4* worldMatrixOut, const Vector3& target, const Vector3& eye, float fov,
                             float aspect, float nearPlane, float farPlane) {
    // Assigning a new camera drops all earlier settings, so a reused camera starts from the
    // defaults.
    camera = Zizuz::PCameraPerspective();
    camera.m_aspect = aspect != 0.0f ? aspect : 1.7777778f;
    camera.updateProjection();
    camera.m_FOV = fov;
    camera.updateProjection();
    camera.setNearPlane(nearPlane);
    camera.setFarPlane(farPlane);
    // Computed once, so the camera's view and both optional outputs agree exactly.
    const Matrix4 basis = lookAtBasis(target, eye);
    takeViewFrom(camera, basis);
    if (worldMatrixOut != nullptr) {
        *worldMatrixOut = basis;
    }
    if (worldTransformOut != nullptr) {
        worldTransformOut->setMatrix(basis);
    }
}

// The inverse of widthAtDistance for the same angle: at 90 degrees a width of 4 fits at distance
// 2, and distance 2 gives back 4. The angle must span the same axis as the width.
float distanceToFitWidth(float fov, float width) { return width * 0.5f / std::tan(fov * 0.5f); }

float widthAtDistance(float fov, float distance) { return std::tan(fov * 0.5f) * 2.0f * distance; }

Matrix4& invertMatrix4(Matrix4& out, const Matrix4& m) {
    out = Zizuz::Math::inverse(m);
    return out;
}

Vector3& normalizeOrKeep(Vector3& out, const Vector3& v) {
    const float squared = Zizuz::Math::lengthSqr(v);
    // Only an exact zero is kept, which avoids dividing by it; (3, 0, 4) has squared length 25 and
    // becomes (0.6, 0, 0.8).
    out = squared == 0.0f ? v : v / std::sqrt(squared);
    return out;
}
