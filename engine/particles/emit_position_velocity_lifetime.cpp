// The position, velocity and lifetime emissions.
#include "engine/particles/emit_position_velocity_lifetime.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/particles/emission_record.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_random.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Starts particles for five emitter shapes and describes their state classes for reflection.
// Values pushed by the caller enter a state through setParameters; emit then reads that state,
// builds the instance's frame once, and for each particle draws a speed, a lifetime, a position
// and a direction before writing one record. The shape is chosen at compile time by the state
// class, so the branches share one loop. Random numbers come from a running seed: each draw uses
// its own offset from it, and the seed goes back to the caller so that the next call carries on
// the sequence.
struct Vec {
    float x, y, z;
};

Vec vec(const Math::Vector3& v) {
    return {v.getX(), v.getY(), v.getZ()};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The instance's frame of one call.
struct Frame {
    template <class State>
    explicit Frame(const State& state)
        : t(vec(state.m_instancePosition)),
          v(vec(state.m_instanceVelocity)),
          ax(vec(state.m_instanceAxisX)),
          ay(vec(state.m_instanceAxisY)),
          az(vec(state.m_instanceAxisZ)) {}
    // Applies the three axes but not the translation, so it suits directions and offsets; a caller
    // that wants a point adds the centre itself. Axes that are not unit length scale the result.
    Vec transform(Vec p) const { return ax * p.x + ay * p.y + az * p.z; }
    // The transformed vector at unit length; a zero one stays zero.
    Vec direction(Vec d) const {
        // The length is taken after the transform, so a scaled instance does not change the
        // particle's speed. The test against zero avoids a division by zero.
        Vec out = transform(d);
        const float squared = dot(out, out);
        return squared > 0.0f ? out * (1.0f / std::sqrt(squared)) : out;
    }
    Vec t, v, ax, ay, az;
};

// D turned about the world z axis by b, then about the world x axis by a,
// both drawn within the variance.
Vec jitter(Vec d, std::uint32_t s, float variance) {
    // Offsets 2 and 3 belong to the two angles; emit uses 0 and 1 for speed and lifetime and
    // starts its position draws at 4. Changing one side alone would make two values share a random
    // number.
    const float a = randomInRange(s + 2, -variance, variance);
    const float b = randomInRange(s + 3, -variance, variance);
    // Both turns keep the length, so a unit direction stays one and speed is unaffected. With d =
    // (-1, 0, 0) and b = 0.8 the first turn gives about (-0.70, -0.72, 0), and a then tips the y
    // part towards z. A direction along z is left alone by b and turned by a only.
    const float x = std::cos(b) * d.x - std::sin(b) * d.y;
    const float y = std::sin(b) * d.x + std::cos(b) * d.y;
    return {x, std::cos(a) * y - std::sin(a) * d.z, std::sin(a) * y + std::cos(a) * d.z};
}

void writeParticle(PParticleProcessBlock& particles, std::uint32_t index, std::uint32_t offset, Vec position,
                   Vec velocity, float lifetime) {
    const float p[3] = {position.x, position.y, position.z};
    const float v[3] = {velocity.x, velocity.y, velocity.z};
    writePositionVelocityLifetime(particles, index, offset, p, v, lifetime);
}

// The value must point at three consecutive floats. Copying bytes means that it need not be
// aligned or be a Vector3 itself.
void setVector(Math::Vector3& member, const void* value) {
    float xyz[3];
    std::memcpy(xyz, value, sizeof(xyz));
    member.setX(xyz[0]).setY(xyz[1]).setZ(xyz[2]);
}

void setFloat(float& member, const void* value) {
    std::memcpy(&member, value, sizeof(float));
}

// True for the two states with an m_emitterRadius member; it also selects the branch that builds a
// cone frame in emit.
template <class State>
constexpr bool kHasRadius = std::is_same_v<State, PEmitSpherePositionVelocityLifetimeState> ||
                            std::is_same_v<State, PEmitHemispherePositionVelocityLifetimeState>;

}  // namespace

// Reads ids and values as parallel arrays of count entries and copies each value into the matching
// member. When an identifier occurs twice the later entry wins, and members whose identifiers are
// not passed keep their values from earlier calls.
template <class State>
void PEmitPositionVelocityLifetime<State>::setParameters(void* state, const PEmissionParameter* ids,
                                                         const void* const* values, std::uint32_t count) const {
    if (state == nullptr) {
        return;
    }
    State& target = *static_cast<State*>(state);
    for (std::uint32_t index = 0; index < count; ++index) {
        const void* value = values[index];
        switch (ids[index]) {
            case kInstancePosition: setVector(target.m_instancePosition, value); break;
            case kInstanceAxisX: setVector(target.m_instanceAxisX, value); break;
            case kInstanceAxisY: setVector(target.m_instanceAxisY, value); break;
            case kInstanceAxisZ: setVector(target.m_instanceAxisZ, value); break;
            case kInstanceVelocity: setVector(target.m_instanceVelocity, value); break;
            case kEmissionPosition: setVector(target.m_emitterPoint, value); break;
            case kEmissionDirection: setVector(target.m_emitterDirection, value); break;
            case kEmissionVelocity: setFloat(target.m_velocity, value); break;
            case kEmissionLifetime: setFloat(target.m_lifetime, value); break;
            // The compile-time test is needed because the box, cone and line states have no radius
            // member to name; for them the identifier is accepted and ignored.
            case kEmissionRadius:
                if constexpr (kHasRadius<State>) {
                    setFloat(target.m_emitterRadius, value);
                }
                break;
            default: break;
        }
    }
}

// Writes records 0 to count - 1 of the given block, so the block must cover count particles. A
// count of zero leaves the seed as it was.
template <class State>
std::uint32_t PEmitPositionVelocityLifetime<State>::emit(PParticleProcessBlock& particles, std::uint32_t count,
                                                         std::uint32_t& seed, void* state,
                                                         std::uint32_t elementOffset) const {
    // A null state runs with the member defaults of the state class, which include an identity
    // frame at the origin.
    static const State kDefaults{};
    const State& parameters = state != nullptr ? *static_cast<const State*>(state) : kDefaults;
    const Frame frame(parameters);
    // The emitter point is added along the world axes: turning the instance turns the emission
    // direction but does not swing this point around the instance.
    const Vec centre = frame.t + vec(parameters.m_emitterPoint);
    const Vec main = frame.direction(vec(parameters.m_emitterDirection));
    [[maybe_unused]] PConeFrame cone{};
    if constexpr (kHasRadius<State>) {
        const float direction[3] = {main.x, main.y, main.z};
        // The direction and its variance are the same for the whole call, so one cone frame serves
        // every particle.
        cone = buildConeFrame(direction, parameters.m_emitterDirectionVariance);
    }
    std::uint32_t s = seed;
    for (std::uint32_t index = 0; index < count; ++index) {
        const float speed = randomAround(s, parameters.m_velocity, parameters.m_velocityVariance);
        const float lifetime = randomAround(s + 1, parameters.m_lifetime, parameters.m_lifetimeVariance);
        Vec position = centre;
        Vec direction{0.0f, 0.0f, 0.0f};
        std::uint32_t next = s;
        if constexpr (std::is_same_v<State, PEmitBoxPositionVelocityLifetimeState>) {
            // The extents reach both ways from the centre along the world axes: a centre x of 5
            // and a box x of 1 give positions from 4 to 6. The instance's axes do not turn the
            // box.
            const Vec box = vec(parameters.m_emitterBox);
            position = {randomInRange(s + 4, centre.x - box.x, centre.x + box.x),
                        randomInRange(s + 5, centre.y - box.y, centre.y + box.y),
                        randomInRange(s + 6, centre.z - box.z, centre.z + box.z)};
            direction = jitter(main, s, parameters.m_emitterDirectionVariance);
            // Seven numbers were used, s to s + 6. Starting from a seed of 10, three particles
            // begin at 10, 17 and 24 and the call leaves 31. A new draw must raise this step too,
            // or neighbouring particles would share values.
            next = s + 7;
        } else if constexpr (std::is_same_v<State, PEmitConePositionVelocityLifetimeState>) {
            // The components are varied before the transform, so the spread turns with the
            // instance, and the result is then brought to unit length. With identity axes,
            // components of (0.3, 1, 0.3) have a length of about 1.086 and become about (0.276,
            // 0.921, 0.276).
            const Vec d = vec(parameters.m_emitterDirection);
            const Vec dv = vec(parameters.m_emitterDirectionVariance);
            direction = frame.direction(
                {randomAround(s + 2, d.x, dv.x), randomAround(s + 3, d.y, dv.y), randomAround(s + 4, d.z, dv.z)});
            next = s + 5;
        } else if constexpr (std::is_same_v<State, PEmitLinePositionVelocityLifetimeState>) {
            const Vec a = vec(parameters.m_emitterLineStart);
            const Vec b = vec(parameters.m_emitterLineEnd);
            // One number places the particle along the segment. From (0, 0, 0) to (4, 0, 0), t =
            // 0.25 gives (1, 0, 0); an instance whose x axis is (0, 1, 0) turns that into (0, 1,
            // 0) before the centre is added.
            const float t = randomInRange(s + 4, 0.0f, 1.0f);
            position = centre + frame.transform(a + (b - a) * t);
            direction = jitter(main, s, parameters.m_emitterDirectionVariance);
            next = s + 5;
        } else {
            float cap[3];
            // The cap direction uses offsets 2 and 3, so the ball point's seed starts at s + 4.
            // That is why next is set before the ball point is drawn.
            capDirection(cone, s + 3, s + 2, cap);
            direction = {cap[0], cap[1], cap[2]};
            next = s + 4;
            float ball[3];
            [[maybe_unused]] float pole[3] = {0.0f, 0.0f, 0.0f};
            // Stays null for the full ball; the half ball passes its pole instead.
            const float* towards = nullptr;
            if constexpr (std::is_same_v<State, PEmitHemispherePositionVelocityLifetimeState>) {
                const Vec p = vec(parameters.m_emitterPole);
                pole[0] = p.x;
                pole[1] = p.y;
                pole[2] = p.z;
                towards = pole;
            }
            ballPointTowards(next, towards, ball);
            // Only the radius scales the ball point; the instance's axes are not applied to it.
            position = centre + Vec{ball[0], ball[1], ball[2]} * parameters.m_emitterRadius;
        }
        // The instance's velocity is added after the speed is applied, so particles inherit the
        // emitter's motion in full. A zero direction leaves them with that motion alone.
        writeParticle(particles, index, elementOffset, position, direction * speed + frame.v, lifetime);
        s = next;
    }
    // Without this the next call with the same variable would repeat the same particles.
    seed = s;
    return count;
}

// The member templates are defined in this source file, so other files can link only against the
// state classes instantiated here. A sixth shape needs its own line.
template class PEmitPositionVelocityLifetime<PEmitBoxPositionVelocityLifetimeState>;
template class PEmitPositionVelocityLifetime<PEmitConePositionVelocityLifetimeState>;
template class PEmitPositionVelocityLifetime<PEmitSpherePositionVelocityLifetimeState>;
template class PEmitPositionVelocityLifetime<PEmitHemispherePositionVelocityLifetimeState>;
template class PEmitPositionVelocityLifetime<PEmitLinePositionVelocityLifetimeState>;

// The instance position, velocity and axes are left out of the description, here and in the four
// classes below; they arrive through setParameters.
ZIZUZ_DEFINE_CLASS(PEmitBoxPositionVelocityLifetimeState, PClassDescriptorConcrete, PBase,
                   "PEmitBoxPositionVelocityLifetimeState")
void PEmitBoxPositionVelocityLifetimeState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitBoxPositionVelocityLifetimeState;
    ZIZUZ_DATA_MEMBER(S, m_emitterPoint, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterBox, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitConePositionVelocityLifetimeState, PClassDescriptorConcrete, PBase,
                   "PEmitConePositionVelocityLifetimeState")
void PEmitConePositionVelocityLifetimeState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitConePositionVelocityLifetimeState;
    ZIZUZ_DATA_MEMBER(S, m_emitterPoint, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitSpherePositionVelocityLifetimeState, PClassDescriptorConcrete, PBase,
                   "PEmitSpherePositionVelocityLifetimeState")
void PEmitSpherePositionVelocityLifetimeState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitSpherePositionVelocityLifetimeState;
    ZIZUZ_DATA_MEMBER(S, m_emitterPoint, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterRadius, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitHemispherePositionVelocityLifetimeState, PClassDescriptorConcrete, PBase,
                   "PEmitHemispherePositionVelocityLifetimeState")
void PEmitHemispherePositionVelocityLifetimeState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitHemispherePositionVelocityLifetimeState;
    ZIZUZ_DATA_MEMBER(S, m_emitterPoint, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterPole, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterRadius, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitLinePositionVelocityLifetimeState, PClassDescriptorConcrete, PBase,
                   "PEmitLinePositionVelocityLifetimeState")
void PEmitLinePositionVelocityLifetimeState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitLinePositionVelocityLifetimeState;
    ZIZUZ_DATA_MEMBER(S, m_emitterPoint, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterLineStart, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterLineEnd, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
}

// The local static is constructed once, even when several threads make the first call together,
// and each call returns the same object.
PEmitBoxPositionVelocityLifetime& getEmitBoxPositionVelocityLifetime() {
    static PEmitBoxPositionVelocityLifetime type("EmitBoxPositionVelocityLifetime");
    return type;
}

PEmitConePositionVelocityLifetime& getEmitConePositionVelocityLifetime() {
    static PEmitConePositionVelocityLifetime type("EmitConePositionVelocityLifetime");
    return type;
}

PEmitSpherePositionVelocityLifetime& getEmitSpherePositionVelocityLifetime() {
    static PEmitSpherePositionVelocityLifetime type("EmitSpherePositionVelocityLifetime");
    return type;
}

PEmitHemispherePositionVelocityLifetime& getEmitHemispherePositionVelocityLifetime() {
    static PEmitHemispherePositionVelocityLifetime type("EmitHemispherePositionVelocityLifetime");
    return type;
}

PEmitLinePositionVelocityLifetime& getEmitLinePositionVelocityLifetime() {
    static PEmitLinePositionVelocityLifetime type("EmitLinePositionVelocityLifetime");
    return type;
}

}  // namespace PParticle
}  // namespace Zizuz
