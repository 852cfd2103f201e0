// The motion updates.
#include "engine/particles/update_motion.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/angles.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/particles/particle_process_block.h"

using Zizuz::Math::kTwoPi;

namespace Zizuz {
namespace PParticle {
namespace {

// Beyond this the stepping wrap would take too many rounds.
constexpr float kSteppedRange = 64.0f * kTwoPi;

// Vector part first and scalar last, the order in which spin3D unpacks its floats; {0, 0, 0, 1}
// stands for no rotation.
struct Quat {
    float x, y, z, w;
};

// The Hamilton product p q. The order of the arguments matters: seen as rotations, q acts first
// and p second.
Quat multiply(const Quat& p, const Quat& q) {
    return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
            p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

// The record's float array at the element (copied, so records need no alignment).
template <std::size_t N>
void load(const unsigned char* at, float (&out)[N]) {
    std::memcpy(out, at, sizeof(out));
}
// The array's length sets how many bytes are written, so a short array leaves the rest of the
// element as it was.
template <std::size_t N>
void store(unsigned char* at, const float (&in)[N]) {
    std::memcpy(at, in, sizeof(in));
}

// Records are 16-byte aligned and their elements at multiples of 16, so an
// element is read and written in place as floats.
float* element(PParticleProcessBlock& block, std::uint32_t index, std::uint32_t offset) {
    return reinterpret_cast<float*>(block.record(index) + offset);
}

// The box starts inside out, so the first point added replaces both corners. That holds for
// coordinates within 100000 of the origin on each axis. A NaN coordinate fails both comparisons
// and leaves the box unchanged.
struct Bounds {
    float m_min[3] = {100000.0f, 100000.0f, 100000.0f};
    float m_max[3] = {-100000.0f, -100000.0f, -100000.0f};
    void add(const float* p) {
        for (int axis = 0; axis < 3; ++axis) {
            m_min[axis] = p[axis] < m_min[axis] ? p[axis] : m_min[axis];
            m_max[axis] = p[axis] > m_max[axis] ? p[axis] : m_max[axis];
        }
    }
    void write(PParticleProcessBlock& block) const {
        std::memcpy(block.m_boundsMin, m_min, sizeof(m_min));
        std::memcpy(block.m_boundsMax, m_max, sizeof(m_max));
    }
};

// The element holds position in floats 0 to 2, velocity in 4 to 6 and remaining lifetime in 8. The
// position moves by the old velocity before gravity and drag change it: from rest with a step of
// 0.1 and gravity -9.81, the first step only sets the velocity to -0.981 and the second moves the
// particle by -0.0981.
void ballistic(PParticleProcessBlock& block, const PUpdateBallisticPositionVelocityState& state, std::uint32_t offset) {
    const float dt = block.m_timeStep;
    // The share of velocity lost in this step. A step of 0.5 with drag 0.4 gives 0.2, so 10
    // becomes 8 without gravity. The cap at 1 makes strong drag stop a particle instead of
    // reversing it.
    const float k = dt * state.m_drag < 1.0f ? dt * state.m_drag : 1.0f;
    const float g[3] = {state.m_gravity.getX(), state.m_gravity.getY(), state.m_gravity.getZ()};
    Bounds bounds;
    for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
        float* p = element(block, index, offset);
        if (p[8] > 0.0f) {
            for (int axis = 0; axis < 3; ++axis) {
                p[axis] += dt * p[4 + axis];
                const float v = p[4 + axis] + dt * g[axis];
                p[4 + axis] = v - k * v;
            }
            // The lifetime may end below zero, which is why the tests ask for greater than zero. A
            // particle's last step is a full one, however little time it had left.
            p[8] -= dt;
        }
        // Particles whose lifetime has run out no longer move but still count towards the bounds.
        bounds.add(p);
    }
    bounds.write(block);
}

// Pulls with the same strength at any distance, because the direction is divided by its length.
// From (3, 4, 0) at rest towards the origin, with strength 1 and a step of 0.1, the length is 5
// and the velocity gains (-0.06, -0.08, 0).
void attract(PParticleProcessBlock& block, const PUpdatePointAttractorPositionVelocityState& state,
             std::uint32_t offset) {
    const float dt = block.m_timeStep;
    const float point[3] = {state.m_attractPoint.getX(), state.m_attractPoint.getY(), state.m_attractPoint.getZ()};
    const float pull = state.m_strength * dt;
    Bounds bounds;
    for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
        unsigned char* at = block.record(index) + offset;
        // Works on a copy of the whole 12-float element, which is written back only for a live
        // particle; the bounds read the copy, so they see the moved position.
        float p[12];
        load(at, p);
        if (p[8] > 0.0f) {
            p[8] -= dt;
            float d[3];
            for (int axis = 0; axis < 3; ++axis) {
                p[axis] += dt * p[4 + axis];
                d[axis] = point[axis] - p[axis];
            }
            // A particle exactly on the point has no direction, and 0 / 0 would turn its velocity
            // into NaN.
            if (d[0] != 0.0f || d[1] != 0.0f || d[2] != 0.0f) {
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (int axis = 0; axis < 3; ++axis) {
                    p[4 + axis] += d[axis] / length * pull;
                }
            }
            store(at, p);
        }
        bounds.add(p);
    }
    bounds.write(block);
}

// Changes only velocity and lifetime. The position is not pushed back to the plane, so the bounds
// need no update here.
void collide(PParticleProcessBlock& block, const PUpdatePlaneCollisionState& state, std::uint32_t offset) {
    const float n[3] = {state.m_plane.getX(), state.m_plane.getY(), state.m_plane.getZ()};
    const float w = state.m_plane.getW();
    // One part cancels the speed into the plane and the rest sends it back. With normal (0, 1, 0),
    // restitution 0.9 and a vertical speed of -10, the speed becomes -10 + 10 * 1.9 = 9.
    const float bounce = state.m_coefficientOfRestitution + 1.0f;
    for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
        float* p = element(block, index, offset);
        // Written as a negation so that a NaN lifetime is skipped too.
        if (!(p[8] > 0.0f)) {
            continue;
        }
        const float side = n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + w;
        const float s = n[0] * p[4] + n[1] * p[5] + n[2] * p[6];
        // The second test leaves a particle alone that is behind the plane but already moving out;
        // without it the next sub-step would turn it back in.
        if (side <= 0.0f && s < 0.0f) {
            for (int axis = 0; axis < 3; ++axis) {
                // The normal enters twice, here and in s, so it should have length 1: a length of
                // 2 would make the change four times as large.
                p[4 + axis] -= n[axis] * s * bounce;
            }
            if (state.m_deathOnCollision != 0) {
                // A lifetime of zero fails the greater-than-zero test, so the motion kernels leave
                // the particle where it is from then on.
                p[8] = 0.0f;
            }
        }
    }
}

// Float 0 is the angle and float 1 the angular velocity. No lifetime is tested, so every record in
// the block turns.
void spin2D(PParticleProcessBlock& block, std::uint32_t offset) {
    const float dt = block.m_timeStep;
    for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
        float* o = element(block, index, offset);
        // An angle of 6.2 with velocity 1 and a step of 0.1 reaches 6.3 and wraps to about 0.017.
        o[0] = wrapParticleAngle(o[0] + dt * o[1]);
    }
}

void spin3D(PParticleProcessBlock& block, std::uint32_t offset) {
    const float t = block.m_timeStep;
    for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
        unsigned char* at = block.record(index) + offset;
        float q[8];
        load(at, q);
        const Quat o{q[0], q[1], q[2], q[3]};
        const Quat a{q[4], q[5], q[6], q[7]};
        float c = a.w;
        Quat s{0.0f, 0.0f, 0.0f, 1.0f};
        // The scalar part is the dot product with the identity. When it is negative the blend
        // starts at the negated identity, which is the same rotation but lies on the shorter arc.
        if (c < 0.0f) {
            s.w = -1.0f;
            c = -c;
        }
        float from = 1.0f - t;
        float to = t;
        // Close to 1 the sine nears zero and the division loses its precision, so the plain
        // weights 1 - t and t are used. The test also keeps values above 1 away from acos.
        if (c < 0.999f) {
            const float theta = std::acos(c);
            const float sine = std::sin(theta);
            // Spherical weights: for a quarter turn and t = 0.5, theta is pi / 4 and both weights
            // are about 0.541, which makes r an eighth of a turn.
            from = std::sin((1.0f - t) * theta) / sine;
            to = std::sin(t * theta) / sine;
        }
        const Quat r{s.x * from + a.x * to, s.y * from + a.y * to, s.z * from + a.z * to, s.w * from + a.w * to};
        const Quat turned = multiply(multiply(r, o), Quat{-r.x, -r.y, -r.z, r.w});
        const float result[4] = {turned.x, turned.y, turned.z, turned.w};
        // Only the first four floats are written; the second quaternion stays as it was for the
        // next step.
        store(at, result);
    }
}

}  // namespace

float wrapParticleAngle(float angle) {
    // An infinite angle would come out of fmod as NaN, and a stored NaN would survive every later
    // step.
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    if (angle < -kSteppedRange || angle > kSteppedRange) {
        // fmod keeps the sign: -500 becomes about -3.63, and the loop below lifts it to about
        // 2.65.
        angle = std::fmod(angle, kTwoPi);
    }
    while (angle < 0.0f) {
        angle += kTwoPi;
    }
    // Exactly 2 pi is kept, so both ends of the range can occur.
    while (angle > kTwoPi) {
        angle -= kTwoPi;
    }
    return angle;
}

template <class State>
void PUpdateMotion<State>::update(PParticleProcessBlock& block, void* state, const std::uint8_t* offsets) const {
    // Returning here keeps the block's earlier bounds; the kernels would otherwise write the
    // inside-out start values.
    if (block.m_particleCount == 0) {
        return;
    }
    // Without a state object the defaults stand in.
    static const State kDefaults{};
    // The pointer arrives untyped, so it must be null or point to an object of exactly this State
    // or a class derived from it.
    const State& parameters = state != nullptr ? *static_cast<const State*>(state) : kDefaults;
    const std::uint32_t offset = offsets[0];
    // The choice must be made at compile time: the calls in the other branches would not compile
    // with this State's parameters. A State not named here falls through to spin3D.
    if constexpr (std::is_same_v<State, PUpdateBallisticPositionVelocityState>) {
        ballistic(block, parameters, offset);
    } else if constexpr (std::is_same_v<State, PUpdatePointAttractorPositionVelocityState>) {
        attract(block, parameters, offset);
    } else if constexpr (std::is_same_v<State, PUpdatePlaneCollisionState>) {
        collide(block, parameters, offset);
    } else if constexpr (std::is_same_v<State, PUpdateOrientation2DState>) {
        spin2D(block, offset);
    } else {
        spin3D(block, offset);
    }
}

// The header only declares update, so each State needs its instantiation here for other source
// files to link.
template class PUpdateMotion<PUpdateBallisticPositionVelocityState>;
template class PUpdateMotion<PUpdatePointAttractorPositionVelocityState>;
template class PUpdateMotion<PUpdatePlaneCollisionState>;
template class PUpdateMotion<PUpdateOrientation2DState>;
template class PUpdateMotion<PUpdateOrientation3DState>;

ZIZUZ_DEFINE_CLASS(PUpdateBallisticPositionVelocityState, PClassDescriptorConcrete, PBase,
                   "PUpdateBallisticPositionVelocityState")
void PUpdateBallisticPositionVelocityState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PUpdateBallisticPositionVelocityState, m_gravity, 0);
    ZIZUZ_DATA_MEMBER(PUpdateBallisticPositionVelocityState, m_drag, 0);
}

ZIZUZ_DEFINE_CLASS(PUpdatePointAttractorPositionVelocityState, PClassDescriptorConcrete, PBase,
                   "PUpdatePointAttractorPositionVelocityState")
void PUpdatePointAttractorPositionVelocityState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PUpdatePointAttractorPositionVelocityState, m_attractPoint, 0);
    ZIZUZ_DATA_MEMBER(PUpdatePointAttractorPositionVelocityState, m_strength, 0);
}

ZIZUZ_DEFINE_CLASS(PUpdatePlaneCollisionState, PClassDescriptorConcrete, PBase, "PUpdatePlaneCollisionState")
void PUpdatePlaneCollisionState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PUpdatePlaneCollisionState, m_plane, 0);
    ZIZUZ_DATA_MEMBER(PUpdatePlaneCollisionState, m_coefficientOfRestitution, 0);
    ZIZUZ_DATA_MEMBER(PUpdatePlaneCollisionState, m_deathOnCollision, 0);
}

ZIZUZ_DEFINE_CLASS(PUpdateOrientation2DState, PClassDescriptorConcrete, PBase, "PUpdateOrientation2DState")
void PUpdateOrientation2DState::describeClass(PClassDescriptor* descriptor) {
    // There are no members to register; the flag is added with |= so that flags already set
    // remain.
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

ZIZUZ_DEFINE_CLASS(PUpdateOrientation3DState, PClassDescriptorConcrete, PBase, "PUpdateOrientation3DState")
void PUpdateOrientation3DState::describeClass(PClassDescriptor* descriptor) {
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

// Each of these getters builds its type on the first call and returns the same object afterwards;
// the language makes that first construction thread-safe.
PUpdateBallisticPositionVelocity& getUpdateBallisticPositionVelocity() {
    static PUpdateBallisticPositionVelocity type("UpdateBallisticPositionVelocity", getPositionVelocityLifetimeElement());
    return type;
}

PUpdatePointAttractorPositionVelocity& getUpdatePointAttractorPositionVelocity() {
    static PUpdatePointAttractorPositionVelocity type("UpdatePointAttractorPositionVelocity",
                                                      getPositionVelocityLifetimeElement());
    return type;
}

PUpdatePlaneCollision& getUpdatePlaneCollision() {
    static PUpdatePlaneCollision type("UpdatePlaneCollision", getPositionVelocityLifetimeElement());
    return type;
}

PUpdateOrientation2D& getUpdateOrientation2D() {
    static PUpdateOrientation2D type("UpdateOrientation2D", getOrientation2DElement());
    return type;
}

PUpdateOrientation3D& getUpdateOrientation3D() {
    static PUpdateOrientation3D type("UpdateOrientation3D", getOrientation3DElement());
    return type;
}

}  // namespace PParticle
}  // namespace Zizuz
