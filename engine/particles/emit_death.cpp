// The death emissions.
#include "engine/particles/emit_death.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/particles/emission_record.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_random.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Spawns particles where those of a predecessor emitter died, either one per dead record with its
// velocity kept or several thrown from it in new directions. resolveDeathSource finds the
// predecessor's published dead records in its budget block and limits their count to what the
// storage holds. emit resolves them anew on each call and passes them to emitInheriting or
// emitThrown, which read with readDead and store through writePositionVelocityLifetime. Draws are
// numbered from the seed, which moves on only when particles were written.
void vec3(const Math::Vector3& v, float out[3]) {
    out[0] = v.getX();
    out[1] = v.getY();
    out[2] = v.getZ();
}

// Dead record index of the source: its position and velocity.
void readDead(const PDeathSource& source, std::uint32_t index, float position[3], float velocity[3]) {
    // The stored address already includes the element's offset, so only whole strides are added,
    // in 64 bits to keep the product from wrapping. The index must be below m_deadCount.
    const auto* at = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(source.m_deadParticles)) +
                     std::uint64_t{index} * source.m_deadStride;
    // Position is in floats 0 to 2 and velocity in 4 to 6. These 32 bytes are what
    // resolveDeathSource checks to fit within the stride.
    float record[8];
    std::memcpy(record, at, sizeof(record));
    std::memcpy(position, record, 3 * sizeof(float));
    std::memcpy(velocity, record + 4, 3 * sizeof(float));
}

// Pairs new particle index with dead record index, copying position and velocity and drawing only
// the lifetime. The result can be less than asked for: 10 wanted with 4 dead gives 4.
std::uint32_t emitInheriting(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed,
                             const PEmitDeathState& state, const PDeathSource& source, std::uint32_t offset) {
    // emit has already turned away counts of zero or less, so the cast cannot produce a huge
    // number.
    const std::uint32_t dead = static_cast<std::uint32_t>(source.m_deadCount);
    const std::uint32_t n = count < dead ? count : dead;
    std::uint32_t s = seed;
    for (std::uint32_t index = 0; index < n; ++index) {
        float position[3];
        float velocity[3];
        readDead(source, index, position, velocity);
        writePositionVelocityLifetime(particles, index, offset, position, velocity, randomAround(s, state.m_lifetime, state.m_lifetimeVariance));
        ++s;
    }
    seed = s;
    return n;
}

// Gives each dead record up to m_emissionMultiplier children, parent by parent. With 3 dead, a
// multiplier of 4 and room for 10, wanted is 12, n is 10, and the parents get 4, 4 and 2.
template <class State>
std::uint32_t emitThrown(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed,
                         const State& state, const PDeathSource& source, std::uint32_t offset) {
    // 64 bits: a large multiplier times the dead count passes 32.
    const std::uint64_t wanted = std::uint64_t{static_cast<std::uint32_t>(source.m_deadCount)} * state.m_emissionMultiplier;
    const std::uint32_t n = wanted < count ? static_cast<std::uint32_t>(wanted) : count;
    // A multiplier of 0 ends here too, before any draw, so the seed stays as it was.
    if (n == 0) {
        return 0;
    }
    [[maybe_unused]] PConeFrame cone{};
    // The frame depends only on the state, so one serves the whole batch. PEmitDeathConeState
    // draws its direction axis by axis and needs none.
    if constexpr (!std::is_same_v<State, PEmitDeathConeState>) {
        float direction[3];
        vec3(state.m_emitterDirection, direction);
        normaliseOrZero(direction);
        cone = buildConeFrame(direction, state.m_emitterDirectionVariance);
    }
    std::uint32_t s = seed;
    std::uint32_t written = 0;
    // No bound on parent is needed: n is at most the dead count times the multiplier, so written
    // reaches n before the dead records run out.
    for (std::uint32_t parent = 0; written < n; ++parent) {
        float origin[3];
        float inherited[3];
        readDead(source, parent, origin, inherited);
        const std::uint32_t children = n - written < state.m_emissionMultiplier ? n - written : state.m_emissionMultiplier;
        for (std::uint32_t child = 0; child < children; ++child) {
            float speed;
            float lifetime;
            float u[3];
            float position[3] = {origin[0], origin[1], origin[2]};
            std::uint32_t next;
            // Here the variance is a vector: each axis is drawn around its own value and the
            // result normalised, and the particle starts exactly at the dead one's position.
            // Counters s to s + 4 are used, so the next particle starts at s + 5.
            if constexpr (std::is_same_v<State, PEmitDeathConeState>) {
                speed = randomAround(s, state.m_velocity, state.m_velocityVariance);
                lifetime = randomAround(s + 1, state.m_lifetime, state.m_lifetimeVariance);
                float d[3];
                float v[3];
                vec3(state.m_emitterDirection, d);
                vec3(state.m_emitterDirectionVariance, v);
                for (int axis = 0; axis < 3; ++axis) {
                    u[axis] = randomAround(s + 2 + static_cast<std::uint32_t>(axis), d[axis], v[axis]);
                }
                normaliseOrZero(u);
                next = s + 5;
            } else {
                if constexpr (std::is_same_v<State, PEmitDeathHemisphereState>) {
                    // Lifetime takes s and speed s + 1, the reverse of the sphere below. Making
                    // the two alike would change what an existing seed produces.
                    speed = randomAround(s + 1, state.m_velocity, state.m_velocityVariance);
                    lifetime = randomAround(s, state.m_lifetime, state.m_lifetimeVariance);
                } else {
                    speed = randomAround(s, state.m_velocity, state.m_velocityVariance);
                    lifetime = randomAround(s + 1, state.m_lifetime, state.m_lifetimeVariance);
                }
                capDirection(cone, s + 3, s + 2, u);
                // Speed, lifetime and direction used s to s + 3, so the ball point draws from s +
                // 4 on.
                next = s + 4;
                float b[3];
                [[maybe_unused]] float pole[3] = {0.0f, 0.0f, 0.0f};
                // A null pole leaves the whole ball open for the sphere; the hemisphere passes its
                // pole and gets only the half on that side.
                const float* towards = nullptr;
                if constexpr (std::is_same_v<State, PEmitDeathHemisphereState>) {
                    vec3(state.m_emitterPole, pole);
                    towards = pole;
                }
                // next is passed by reference, so the draws used for the point also move the start
                // of the following particle.
                ballPointTowards(next, towards, b);
                for (int axis = 0; axis < 3; ++axis) {
                    // The offset is added to the dead particle's position: radius 2 and a point at
                    // (0.5, 0, 0) shift the start by 1 along x.
                    position[axis] += state.m_emitterRadius * b[axis];
                }
            }
            const float velocity[3] = {u[0] * speed, u[1] * speed, u[2] * speed};
            // Indexed by the running total, not by child, so the new records stay packed across
            // parents.
            writePositionVelocityLifetime(particles, written, offset, position, velocity, lifetime);
            ++written;
            s = next;
        }
    }
    seed = s;
    return n;
}

}  // namespace

// Returns a default source whenever a link is missing: predecessor, budget block, portion, element
// or dead records. Otherwise the source holds a bare address into the block's dead buffer and owns
// nothing, so it must not be used after that buffer is moved or freed.
PDeathSource resolveDeathSource(const PEmitterInstance* predecessor) {
    PDeathSource source;
    const PParticleBudgetBlock* block = predecessor != nullptr ? predecessor->m_budgetBlock : nullptr;
    if (block == nullptr || block->m_emitterInstancePortions.count() == 0) {
        return source;
    }
    const std::int32_t found = block->findPortion(predecessor);
    if (found < 0) {
        return source;
    }
    const PEmitterInstancePortion& portion = block->m_emitterInstancePortions[static_cast<std::uint32_t>(found)];
    std::uint32_t offset = 0;
    if (block->m_particleElements.findElementOffset(getPositionVelocityLifetimeElement(), &offset) !=
        ZE_RESULT_NO_ERROR) {
        return source;
    }
    const std::uint32_t stride = block->m_particleElements.m_stride;
    // The mask keeps the index at 0 or 1, whatever number the portion has published.
    const PArray<unsigned char, 16>& dead = block->m_buffers[portion.m_publishedDeadSet & 1].m_deadData;
    if (dead.count() == 0 || stride == 0 || portion.m_publishedDeadPopulation == 0) {
        return source;
    }
    // Never more records than the portion's part of the storage holds.
    const std::uint64_t records = dead.count() / stride;
    // A start at or past the end would make the subtraction for room wrap round. The 32 bytes are
    // the eight floats readDead copies from each record.
    if (portion.m_deadPortionStart >= records || offset + 32 > stride) {
        return source;
    }
    // The smallest limit wins. With 100 records, a portion starting at 80 of size 30 and a
    // population of 25, room is 20, so the count becomes 20. The last limit keeps it within the
    // signed 32-bit field.
    std::uint64_t count = portion.m_publishedDeadPopulation;
    const std::uint64_t room = records - portion.m_deadPortionStart;
    count = count < room ? count : room;
    count = count < portion.m_deadPortionSize ? count : portion.m_deadPortionSize;
    count = count < 0x7FFFFFFF ? count : 0x7FFFFFFF;
    source.m_deadParticles = reinterpret_cast<std::uintptr_t>(dead.m_els + std::uint64_t{portion.m_deadPortionStart} * stride + offset);
    source.m_deadStride = stride;
    source.m_deadCount = static_cast<std::int32_t>(count);
    // Reached when the portion's size is 0; the address and stride are cleared as well, so the
    // source equals a default one.
    if (count == 0) {
        source = PDeathSource{};
    }
    return source;
}

// Keeps the resolved source in the state. emit does not read it back but resolves again from
// m_predecessor.
template <class State>
void PEmitDeathType<State>::prepareState(void* state) const {
    if (state != nullptr) {
        State& target = *static_cast<State*>(state);
        target.m_deathSource = resolveDeathSource(target.m_predecessor);
    }
}

// Reports whose deaths feed this emission and how many particles each death may yield. A null
// state leaves multiplier untouched, and the returned predecessor can itself be null.
template <class State>
PEmitterInstance* PEmitDeathType<State>::getDeathSource(std::uint32_t& multiplier, void* state) const {
    if (state == nullptr) {
        return nullptr;
    }
    const State& parameters = *static_cast<const State*>(state);
    if constexpr (std::is_same_v<State, PEmitDeathState>) {
        // Fixed at 1 because emitInheriting writes at most one particle per dead record.
        multiplier = 1;
    } else {
        multiplier = parameters.m_emissionMultiplier;
    }
    return parameters.m_predecessor;
}

template <class State>
std::uint32_t PEmitDeathType<State>::emit(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed,
                                          void* state, std::uint32_t elementOffset) const {
    // Without a state there is no predecessor to spawn from.
    if (state == nullptr || count == 0) {
        return 0;
    }
    const State& parameters = *static_cast<const State*>(state);
    const PDeathSource source = resolveDeathSource(parameters.m_predecessor);
    // Both helpers rely on this test, since they cast the count to unsigned.
    if (source.m_deadCount <= 0) {
        return 0;
    }
    if constexpr (std::is_same_v<State, PEmitDeathState>) {
        return emitInheriting(particles, count, seed, parameters, source, elementOffset);
    } else {
        return emitThrown(particles, count, seed, parameters, source, elementOffset);
    }
}

// emitThrown treats a state that is neither the cone nor the hemisphere as a sphere, so a further
// state added here would take that path and need the same fields.
template class PEmitDeathType<PEmitDeathState>;
template class PEmitDeathType<PEmitDeathConeState>;
template class PEmitDeathType<PEmitDeathSphereState>;
template class PEmitDeathType<PEmitDeathHemisphereState>;

// Hands out the address of the state's predecessor field, so the caller can replace the pointer as
// well as read it. The type alone decides the cast, so state must really belong to that type.
// Other emission types give null.
PEmitterInstance** deathPredecessorOf(const PParticleEmissionType* type, void* state) {
    if (type == nullptr || state == nullptr) {
        return nullptr;
    }
    // Types are compared by address, which works because each getter returns its one static
    // object.
    if (type == &getEmitDeath()) {
        return &static_cast<PEmitDeathState*>(state)->m_predecessor;
    }
    if (type == &getEmitDeathCone()) {
        return &static_cast<PEmitDeathConeState*>(state)->m_predecessor;
    }
    if (type == &getEmitDeathSphere()) {
        return &static_cast<PEmitDeathSphereState*>(state)->m_predecessor;
    }
    if (type == &getEmitDeathHemisphere()) {
        return &static_cast<PEmitDeathHemisphereState*>(state)->m_predecessor;
    }
    return nullptr;
}

ZIZUZ_DEFINE_CLASS(PEmitDeathState, PClassDescriptorConcrete, PBase, "PEmitDeathState")
void PEmitDeathState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitDeathState, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(PEmitDeathState, m_lifetimeVariance, 0);
    // m_deathSource is not registered in these state classes; prepareState derives it from
    // m_predecessor.
    ZIZUZ_DATA_MEMBER(PEmitDeathState, m_predecessor, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitDeathConeState, PClassDescriptorConcrete, PBase, "PEmitDeathConeState")
void PEmitDeathConeState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitDeathConeState;
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_emissionMultiplier, 0);
    ZIZUZ_DATA_MEMBER(S, m_predecessor, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitDeathSphereState, PClassDescriptorConcrete, PBase, "PEmitDeathSphereState")
void PEmitDeathSphereState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitDeathSphereState;
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterRadius, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_emissionMultiplier, 0);
    ZIZUZ_DATA_MEMBER(S, m_predecessor, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitDeathHemisphereState, PClassDescriptorConcrete, PBase, "PEmitDeathHemisphereState")
void PEmitDeathHemisphereState::describeClass(PClassDescriptor* descriptor) {
    using S = PEmitDeathHemisphereState;
    ZIZUZ_DATA_MEMBER(S, m_emitterDirection, 0);
    // The pole is separate from the emitter direction: it limits where particles start, while the
    // direction governs where they fly.
    ZIZUZ_DATA_MEMBER(S, m_emitterPole, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterRadius, 0);
    ZIZUZ_DATA_MEMBER(S, m_emitterDirectionVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocity, 0);
    ZIZUZ_DATA_MEMBER(S, m_velocityVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetime, 0);
    ZIZUZ_DATA_MEMBER(S, m_lifetimeVariance, 0);
    ZIZUZ_DATA_MEMBER(S, m_emissionMultiplier, 0);
    ZIZUZ_DATA_MEMBER(S, m_predecessor, 0);
}

PEmitDeath& getEmitDeath() {
    static PEmitDeath type("EmitDeath");
    return type;
}

PEmitDeathCone& getEmitDeathCone() {
    static PEmitDeathCone type("EmitDeathCone");
    return type;
}

PEmitDeathSphere& getEmitDeathSphere() {
    static PEmitDeathSphere type("EmitDeathSphere");
    return type;
}

// A further death emission also needs its own branch in deathPredecessorOf, which would otherwise
// return null for it.
PEmitDeathHemisphere& getEmitDeathHemisphere() {
    static PEmitDeathHemisphere type("EmitDeathHemisphere");
    return type;
}

}  // namespace PParticle
}  // namespace Zizuz
