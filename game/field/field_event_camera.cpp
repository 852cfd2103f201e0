// The event camera on the field: conversations framed around their
// participants, two-shots across a line, and timed character turns. The
// wall checks sweep a sphere of radius 0.3 over the camera's collision mask
// unless the camera's fixed flag is set.
#include <cmath>

#include "engine/core/angles.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_event_host.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

namespace {

using Zizuz::Math::Vector3;

constexpr float kConversationFov = 0.6038839f;
constexpr float kSweepRadius = 0.3f;
constexpr std::uint16_t kSweepMask = 7442;

constexpr std::uint32_t kBusyLookFlags = 0x4041;
constexpr std::uint32_t kEventCharacterFlag = 0x20000;
constexpr std::uint32_t kNoBackViewFlags = 0x8002000;

// The head node less the drop; without one the position, raised to the
// character's standing height less the drop when asked.
Vector3 headPoint(const CharWork& c, float drop, bool standingHeight) {
    Zizuz::Math::Matrix4 head;
    if (CharWork::nodeWorldMatrix(c.getHeadNode(), head)) {
        return head.getTranslation() - Vector3(0.0f, drop, 0.0f);
    }
    return standingHeight ? c.getPosition() + Vector3(0.0f, c.getSize(0) - drop, 0.0f) : c.getPosition();
}

// A positive angle turns +Z towards +X: (0, 0, 1) turned by 90 degrees becomes (1, 0, 0). This
// agrees with the atan2(x, z) angles used below.
Vector3 turnAboutY(const Vector3& v, float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    return Vector3(v.getX() * c + v.getZ() * s, v.getY(), -v.getX() * s + v.getZ() * c);
}

// Reports only whether something was hit; the details of the hit are dropped.
bool blocked(const KX3CameraMngr& camera, const Vector3& from, const Vector3& to) {
    CameraSweepHit hit;
    return camera.sweepSphere(&hit, kSweepRadius, from, to, kSweepMask);
}

}  // namespace

// Works out a target, yaw and pitch from the first participant, the partner, and the subject, then
// adjusts the yaw for back views and walls before it touches the camera. The subject and the
// participants it reads must be valid, as only the count and the subject are checked.
void FieldEventHost::frameConversation(ScriptCharacter* const* participants, std::uint32_t count,
                                       ScriptCharacter* subject, float distance, float height, float angleDeg) {
    if (count == 0 || subject == nullptr) {
        return;
    }
    KX3CameraMngr& camera = m_field.getCameraMngr();
    const bool sweeps = (camera.getFlags() & KX3CameraMngr::kNoWallSweep) == 0;
    CharWork& partner = *asChar(participants[0]);
    const Vector3 subjectPoint = headPoint(*asChar(subject), 0.2f, true);
    // Alone, the partner is seen at its look point (its head), not its feet.
    float look[3] = {};
    partner.getLookPoint(0.0f, look);
    Vector3 centre(look[0], look[1], look[2]);
    // Two or more participants are framed around the average of their head points, which replaces
    // the partner's look point.
    if (count >= 2) {
        centre = Vector3(0.0f, 0.0f, 0.0f);
        for (std::uint32_t n = 0; n < count; ++n) {
            centre += headPoint(*asChar(participants[n]), 0.1f, false);
        }
        centre = centre * (1.0f / static_cast<float>(count));
    }
    const float partnerYaw = partner.getRotation().getY();
    const Vector3 facing = turnAboutY(Vector3(0.0f, 0.0f, 1.0f), partnerYaw);
    if (!partner.hasFlags(kBusyLookFlags)) {
        partner.resetLook(0.0f);
    }
    Vector3 toSubject = subjectPoint - centre;
    const float length = Zizuz::Math::length(toSubject);
    // If subject and centre coincide there is no direction to take, so +Z stands in for it.
    toSubject = length > 0.0f ? toSubject / length : Vector3(0.0f, 0.0f, 1.0f);
    // Rounding can push a unit vector's component just past 1, where asin gives NaN; the clamp
    // prevents that. The same holds for the other clamps in this method.
    float pitch = std::asin(std::max(-1.0f, std::min(1.0f, toSubject.getY())));
    const float offset = std::acos(std::max(-1.0f, std::min(1.0f, Zizuz::Math::dot(facing, toSubject))));
    // The sign tells on which side of the partner's facing the subject stands. Facing +Z with the
    // subject at +X, cross is -1, side is 1 and the offset is 90 degrees, so yaw becomes
    // partnerYaw - 90 degrees.
    const float cross = facing.getX() * toSubject.getZ() - facing.getZ() * toSubject.getX();
    const std::uint8_t side = cross < 0.0f ? 1 : 2;
    const float towardsSide = side == 1 ? -1.0f : 1.0f;
    float yaw = partnerYaw + towardsSide * offset;
    m_field.m_conversationSide = side;
    // Used for a single partner: the target moves 0.15 sideways towards the subject's side. In the
    // example above that is +0.15 on X.
    const Vector3 sideways = turnAboutY(Vector3(side == 2 ? -0.15f : 0.15f, 0.0f, 0.0f), partnerYaw);
    const Vector3 partnerPoint = headPoint(partner, 0.1f, false);
    const Vector3 target = count >= 2 ? centre : partnerPoint + sideways;
    // A given angle replaces the computed yaw and is absolute, not relative to the partner. A
    // negative one means that the yaw is chosen here.
    if (angleDeg >= 0.0f) {
        yaw = angleDeg * kDegreesToRadians;
    } else if (count >= 2) {
        // Looking along the line the camera already looks along reads as no
        // cut: turn further.
        const Vector3 toCamera = camera.getLiveTarget() - subjectPoint;
        const Vector3 toCentre = centre - subjectPoint;
        // The remainder wraps the difference into -180 to 180 degrees: 170 against -170 gives -20,
        // not 340.
        const float difference = std::remainder(
            std::atan2(toCamera.getX(), toCamera.getZ()) - std::atan2(toCentre.getX(), toCentre.getZ()), 2.0f * kPi);
        if (std::fabs(difference) < 16.0f * kDegreesToRadians) {
            // The turn keeps the sign of the difference: 5 degrees adds 20 to the yaw, -5 takes 20
            // away.
            yaw += (difference < 0.0f ? -20.0f : 20.0f) * kDegreesToRadians;
        }
    }
    // The height raises only this trial eye. The pitch is then measured from it to the unraised
    // target, so the height reaches the camera as pitch. A level eye 3 away with height 3 has a
    // view length of 4.24 and gives 45 degrees.
    const Vector3 raisedTarget = target + Vector3(0.0f, height, 0.0f);
    Vector3 eye = KX3CameraMngr::calcEyePosition(raisedTarget, distance, yaw, pitch);
    Vector3 view = eye - target;
    const float viewLength = Zizuz::Math::length(view);
    if (viewLength > 0.0f) {
        pitch = std::asin(std::max(-1.0f, std::min(1.0f, view.getY() / viewLength)));
    }
    // A single partner marked for it is never seen from behind: 45 degrees
    // off its facing, turned back towards the first angle while walled.
    if (count == 1 && partner.hasFlags(kNoBackViewFlags)) {
        eye = KX3CameraMngr::calcEyePosition(target, distance, yaw, pitch);
        Vector3 eyeDirection = eye - target;
        const float eyeLength = Zizuz::Math::length(eyeDirection);
        eyeDirection = eyeLength > 0.0f ? eyeDirection / eyeLength : facing;
        const float dot = std::max(-1.0f, std::min(1.0f, Zizuz::Math::dot(facing, eyeDirection)));
        // A negative dot means the eye is more than 90 degrees off the partner's facing, which is
        // behind it.
        if (dot < 0.0f) {
            yaw = partnerYaw + towardsSide * 45.0f * kDegreesToRadians;
            if (sweeps) {
                // Ten tries run from 45 degrees back to the first angle. With dot -0.5 that angle
                // is 120, so the step is (120 - 45) / 9 = 8.33 degrees and the tenth try is at
                // 120.
                const float step = (std::acos(dot) - 45.0f * kDegreesToRadians) / 9.0f;
                for (std::int32_t attempt = 0; attempt < 10; ++attempt) {
                    eye = KX3CameraMngr::calcEyePosition(target, distance, yaw, pitch);
                    if (!blocked(camera, eye, target)) {
                        break;
                    }
                    yaw += towardsSide * step;
                }
            }
        }
    }
    if (sweeps) {
        // The first clear yaw of +0.1, -0.1, +0.2, -0.2, ...
        float tried = yaw;
        for (std::int32_t step = 0; step <= 10; ++step) {
            // Odd steps turn one way and even ones the other: step 3 gives 0.1 * 2 = +0.2 radians
            // and step 4 gives -0.2. The last try is -0.5, and it is kept even if it is blocked
            // too.
            const float turn = step == 0 ? 0.0f : 0.1f * static_cast<float>((step + 1) / 2) * (step % 2 == 1 ? 1.0f : -1.0f);
            tried = yaw + turn;
            eye = KX3CameraMngr::calcEyePosition(target, distance, tried, pitch);
            if (!blocked(camera, target, eye)) {
                break;
            }
        }
        yaw = tried;
    }
    // The camera is given angles, target and distance, not an eye; the eyes computed above served
    // for the pitch and the wall checks.
    camera.setAngles(Vector3(pitch, yaw, 0.0f), 0.0f, 0, 0);
    camera.setTarget(target, 0.0f, 0, 0);
    camera.setDistance(distance, 0.0f, 0, 0);
    camera.changeFov(kConversationFov, 0.0f, 0);
}

// Looks at the middle of A and B from 3 units away, starting from the direction the camera already
// views from. C serves only for the line to A that the view must not lie along.
void FieldEventHost::frameTwoShot(std::int32_t, const float pointA[3], const float pointB[3], const float pointC[3]) {
    KX3CameraMngr& camera = m_field.getCameraMngr();
    const Vector3 a(pointA[0], pointA[1], pointA[2]);
    const Vector3 b(pointB[0], pointB[1], pointB[2]);
    const Vector3 c(pointC[0], pointC[1], pointC[2]);
    const Vector3 mid = (a + b) * 0.5f;
    Vector3 direction = camera.getLiveEye() - camera.getLiveTarget();
    // A view from below is levelled without losing length: (3, -4, 0) has length 5 and becomes (5,
    // 0, 0). One from straight below becomes zero, and the +Z fallback further down takes over.
    auto flatten = [](Vector3 v) {
        const float full = Zizuz::Math::length(v);
        if (v.getY() < 0.0f) {
            v.setY(0.0f);
            const float flat = Zizuz::Math::length(v);
            v = flat > 0.0f ? v * (full / flat) : v;
        }
        return v;
    };
    direction = flatten(direction);
    const Vector3 line = a - c;
    const float between = std::atan2(direction.getX(), direction.getZ()) - std::atan2(line.getX(), line.getZ());
    const float wrapped = std::remainder(between, 2.0f * kPi);
    // Within 12 degrees of the line from C to A, the direction is rebuilt from the camera's target
    // angles, 16 degrees further round on the side it already leans to.
    if (std::fabs(wrapped) < 12.0f * kDegreesToRadians) {
        const Vector3 angles = camera.getTargetAngles();
        const float turn = wrapped < 0.0f ? -16.0f * kDegreesToRadians : 16.0f * kDegreesToRadians;
        direction = flatten(KX3CameraMngr::calcEyePosition(camera.getLiveTarget(),
                                                           Zizuz::Math::length(camera.getLiveEye() - camera.getLiveTarget()),
                                                           angles.getY() + turn, angles.getX()) -
                            camera.getLiveTarget());
    }
    const float length = Zizuz::Math::length(direction);
    Vector3 unit = length > 0.0f ? direction / length : Vector3(0.0f, 0.0f, 1.0f);
    Vector3 eye = mid + unit * 3.0f;
    if ((camera.getFlags() & KX3CameraMngr::kNoWallSweep) == 0) {
        // Each try turns from this fixed direction, so the turns do not add up: 0, +10, -10, +20
        // and so on to -50 degrees.
        const Vector3 base = unit;
        for (std::int32_t step = 0; step <= 10; ++step) {
            const float turn = step == 0 ? 0.0f : 10.0f * kDegreesToRadians * static_cast<float>((step + 1) / 2) * (step % 2 == 1 ? 1.0f : -1.0f);
            unit = turnAboutY(base, turn);
            eye = mid + unit * 3.0f;
            // Both ends are drawn in by 0.1, so the sweep covers 2.8 of the 3 units. It has to be
            // clear in both directions.
            const Vector3 from = mid + unit * 0.1f;
            const Vector3 to = eye - unit * 0.1f;
            if (!blocked(camera, from, to) && !blocked(camera, to, from)) {
                break;
            }
        }
    }
    camera.setEye(eye, 0.0f, 3, 0);
    camera.setTarget(mid, 0.0f, 3, 0);
    camera.setFlags(KX3CameraMngr::kSnap);
}

void FieldEventHost::turnCharacter(ScriptCharacter* character, const float rotation[3], float time,
                                   std::uint32_t flags) {
    CharWork* c = asChar(character);
    const Vector3 to(rotation[0], rotation[1], rotation[2]);
    // Time 0 sets the rotation at once, with no turn and no animation. The spring joints are reset
    // after it, so they start from the new facing.
    if (time == 0.0f) {
        c->setRotation(to);
        c->resetSpringJoints();
        return;
    }
    // Measured before the turn starts, because it needs the old rotation. The shorter way round
    // counts: from 350 to 10 degrees leaves 20.
    const float remaining = std::fabs(std::remainder(to.getY() - c->getRotation().getY(), 2.0f * kPi));
    // Bit 0x2 picks the turn at a constant rate; bit 0x1 below suppresses the turning animation.
    if ((flags & 0x2u) != 0) {
        c->turnAtConstantRate(to, time);
    } else {
        c->turnTo(to, time, 2.0f);
    }
    // A turn of one degree or less plays no animation, and neither does a negative time.
    if (time > 0.0f && (flags & 0x1u) == 0 && remaining > kDegreesToRadians) {
        (void)c->play_ani(0, "AniTurn", true, false, true, -1.0f, 1.0f, 0.0f, 0);
    }
}

// Goes over the event characters on the field, leaving out those with the busy look flags. Without
// a player character it does nothing.
void FieldEventHost::resetParticipantLookAt(bool reset) {
    if (m_field.getPlayerChara() == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < m_field.getCharacterCount(); ++n) {
        CharWork* c = m_field.getCharacter(n);
        if (c == nullptr || !c->hasFlags(kEventCharacterFlag) || c->hasFlags(kBusyLookFlags)) {
            continue;
        }
        if (reset) {
            c->resetLook(0.0f);
        } else {
            // Without reset, the look-at object is cleared through setLookAtObject instead of
            // resetLook.
            c->setLookAtObject(nullptr, 10.0f, true);
        }
    }
}
