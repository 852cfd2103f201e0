// What others ask of a character's head: where it is, which way it faces
// (for a window placed beside a speaker, with the turn the head has still
// to make when asked to predict it), and its neck.
#include <cmath>

#include "engine/core/angles.h"
#include "game/field/char_work.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::kPi;
using Zizuz::Math::kTwoPi;

namespace {

// The screen angle of a step from a point, as atan2(dx, dy).
bool screenAngle(const ObjectWorld& world, const float from[2], const Vector3& to, float& angle) {
    float at[2];
    if (!world.worldToScreen(to, at)) {
        return false;
    }
    angle = std::atan2(at[0] - from[0], at[1] - from[1]);
    return true;
}

}  // namespace

Vector3 CharWork::getHeadPositionAbove(float offset) const { return getHeadPosition() + Vector3(0.0f, offset, 0.0f); }

Vector3 CharWork::getHeadForward() const {
    Matrix4 head;
    if (!nodeWorldMatrix(m_headLocator, head)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const Vector3 z = head.getCol(2).getXYZ();
    const float l = Zizuz::Math::length(z);
    return l > 0.0f ? z / l : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 CharWork::getHeadAngles() const {
    const Vector3 forward = getHeadForward();
    if (forward.getX() == 0.0f && forward.getY() == 0.0f && forward.getZ() == 0.0f) {
        return forward;
    }
    return Vector3(std::asin(std::fmax(-1.0f, std::fmin(1.0f, forward.getY()))),
                   std::atan2(forward.getX(), forward.getZ()), 0.0f);
}

float CharWork::getHeadFacing(std::int32_t mode, Vector3* out, bool predict) const {
    Matrix4 frame;
    if (!nodeWorldMatrix(m_headLocator, frame)) {
        return 0.0f;
    }
    if (predict && m_headBone != nullptr) {
        // The turn still to come: the look direction's, the body's that
        // remains, less what the head already took when nothing is looked at.
        float p = 0.0f;
        float y = 0.0f;
        if (m_lookDir.getX() != 0.0f || m_lookDir.getY() != 0.0f) {
            p = std::atan2(m_lookDir.getY(), m_lookDir.getZ());
            y = std::atan2(m_lookDir.getX(), m_lookDir.getZ());
        }
        if (m_facing.getY() != m_facingTarget.getY() || m_turnTargetId != kNoId) {
            y += m_facingTarget.getY() - m_facing.getY();
        }
        if (m_lookTargetRaw.getX() == 0.0f && m_lookTargetRaw.getY() == 0.0f) {
            p -= m_headAngles.getX();
            y -= m_headAngles.getY();
        }
        frame = frame * Matrix4::rotationY(y) * Matrix4::rotationX(p);
    }
    Vector3 z = frame.getCol(2).getXYZ();
    const float zl = Zizuz::Math::length(z);
    z = zl > 0.0f ? z / zl : Vector3(0.0f, 0.0f, 1.0f);
    if (out != nullptr) {
        *out = z;
    }
    const ObjectWorld& world = getObjectWorld();
    const Vector3 head = frame.getTranslation();
    if (mode == 0) {
        if (out != nullptr) {
            return 0.0f;
        }
        Vector3 up = frame.getCol(1).getXYZ();
        const float ul = Zizuz::Math::length(up);
        up = ul > 0.0f ? up / ul : Vector3(0.0f, 1.0f, 0.0f);
        float at[2];
        float a = 0.0f;
        float b = 0.0f;
        if (!world.worldToScreen(head, at) || !screenAngle(world, at, head + z * 0.2f, a) ||
            !screenAngle(world, at, head + up * 0.2f, b)) {
            return 0.0f;
        }
        float d = b - a;
        while (d > kPi) {
            d -= kTwoPi;
        }
        while (d < -kPi) {
            d += kTwoPi;
        }
        return d < 0.0f ? 1.0f : (d > 0.0f ? -1.0f : 0.0f);
    }
    if (mode == 1) {
        Vector3 eye;
        if (!world.getCameraEye(eye)) {
            return 0.0f;
        }
        const Vector3 toward(eye.getX() - head.getX(), 0.0f, eye.getZ() - head.getZ());
        const Vector3 face(z.getX(), 0.0f, z.getZ());
        const float tl = Zizuz::Math::length(toward);
        const float fl = Zizuz::Math::length(face);
        if (tl <= 0.0f || fl <= 0.0f) {
            return 0.0f;
        }
        const float c = Zizuz::Math::dot(toward / tl, face / fl);
        return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
    }
    return 0.0f;
}
