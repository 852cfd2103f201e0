// The attribute emissions.
#include "engine/particles/emit_attributes.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_random.h"

namespace Zizuz {
namespace PParticle {
namespace {

// The first floats of new particle index's element.
template <std::size_t N>
void writeFloats(PParticleProcessBlock& particles, std::uint32_t index, std::uint32_t offset, const float (&values)[N]) {
    // The record lies past the existing m_particleCount ones, which therefore stay untouched. The
    // array's size decides how much is written: 4 bytes for a size, 32 for the two quaternions of
    // the spatial rotation.
    std::memcpy(particles.record(particles.m_particleCount + index) + offset, values, sizeof(values));
}

// A 4-vector of signed unit draws of squared length at least 0.1, divided
// by its length; the counter advances by 4 a try.
void unitQuaternion(std::uint32_t& counter, float* out) {
    float q[4];
    float squared;
    // Very short vectors are redrawn, since dividing by a length near zero would blow up rounding
    // errors. Four draws of 0.1 give a squared length of 0.04 and are rejected.
    do {
        for (std::uint32_t index = 0; index < 4; ++index) {
            q[index] = signedUnitRandom(counter + index);
        }
        // The step comes before the test, or a rejected try would draw the same four values for
        // ever.
        counter += 4;
        squared = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    } while (squared < 0.1f);
    // For example (0.4, 0, 0.3, 0) has squared length 0.25, so the scale is 2 and the result (0.8,
    // 0, 0.6, 0).
    const float scale = 1.0f / std::sqrt(squared);
    for (std::uint32_t index = 0; index < 4; ++index) {
        out[index] = q[index] * scale;
    }
}

void loadVector4(const Math::Vector4& v, float out[4]) {
    out[0] = v.getX();
    out[1] = v.getY();
    out[2] = v.getZ();
    out[3] = v.getW();
}

}  // namespace

// Walks ids and values in parallel and copies in the ones this state understands; the rest are
// skipped, and a repeated identifier leaves the last value standing. A colour value must point at
// four floats, a size value at one. The variances cannot be set this way.
template <class State>
void PEmitAttribute<State>::setParameters(void* state, const PEmissionParameter* ids, const void* const* values,
                                          std::uint32_t count) const {
    if (state == nullptr) {
        return;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if constexpr (std::is_same_v<State, PEmitColorState>) {
            if (ids[index] == kEmissionColor) {
                float rgba[4];
                // Copied through a float array, so the caller's value need not have the alignment
                // of a Vector4.
                std::memcpy(rgba, values[index], sizeof(rgba));
                static_cast<State*>(state)->m_color = Math::Vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
            }
        } else if constexpr (std::is_same_v<State, PEmitSizeState>) {
            if (ids[index] == kEmissionSize) {
                std::memcpy(&static_cast<State*>(state)->m_size, values[index], sizeof(float));
            }
        }
    }
}

template <class State>
float PEmitAttribute<State>::getMaxSize(const void* state) const {
    if constexpr (std::is_same_v<State, PEmitSizeState>) {
        if (state == nullptr) {
            return 0.0f;
        }
        const State& parameters = *static_cast<const State*>(state);
        // Each term loses its sign separately, so a negative size or variance still widens the
        // result: size -2 with variance 0.5 gives 2.5, not 1.5.
        return std::fabs(parameters.m_size) + std::fabs(parameters.m_sizeVariance);
    } else {
        (void)state;
        return 0.0f;
    }
}

template <class State>
bool PEmitAttribute<State>::acceptsState(const void* state) const {
    if constexpr (std::is_same_v<State, PEmitTexCoordTileState>) {
        const auto* parameters = static_cast<const State*>(state);
        // A null state passes because emit then falls back on the default grid of one by one. Zero
        // is refused since emit divides by both numbers and takes remainders by them.
        return parameters == nullptr || (parameters->m_tilesU != 0 && parameters->m_tilesV != 0);
    } else {
        (void)state;
        return true;
    }
}

// Fills the elements of count new particles, which must already have room after the existing ones;
// m_particleCount is not raised here. The class of State picks one branch at compile time, and
// each branch turns the running counter s into the floats of its element. A given seed and state
// thus lead through the same sequence of draws.
template <class State>
std::uint32_t PEmitAttribute<State>::emit(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed,
                                          void* state, std::uint32_t elementOffset) const {
    // Stands in for a null state with the field defaults from the class; it is built once and only
    // read.
    static const State kDefaults{};
    const State& parameters = state != nullptr ? *static_cast<const State*>(state) : kDefaults;
    const std::uint32_t offset = elementOffset;
    std::uint32_t s = seed;
    if constexpr (std::is_same_v<State, PEmitColorState>) {
        float base[4];
        float variance[4];
        loadVector4(parameters.m_color, base);
        loadVector4(parameters.m_colorVariance, variance);
        float lo[4];
        float hi[4];
        // The bounds are the same for the whole batch, so they are worked out once. The defaults
        // of 0.5 and 0.5 give a range of 0 to 1 in each channel.
        for (int index = 0; index < 4; ++index) {
            lo[index] = base[index] - variance[index];
            hi[index] = base[index] + variance[index];
        }
        for (std::uint32_t index = 0; index < count; ++index) {
            float rgba[4];
            // Unlike the size loop, this one does not step s itself: moving on to fresh values is
            // left to randomVector4, which is handed the counter.
            randomVector4(s, lo, hi, rgba);
            writeFloats(particles, index, offset, rgba);
        }
    } else if constexpr (std::is_same_v<State, PEmitSizeState>) {
        for (std::uint32_t index = 0; index < count; ++index) {
            const float size[1] = {randomAround(s, parameters.m_size, parameters.m_sizeVariance)};
            writeFloats(particles, index, offset, size);
            ++s;
        }
    } else if constexpr (std::is_same_v<State, PEmitOrientation2DState>) {
        for (std::uint32_t index = 0; index < count; ++index) {
            // Angle and angular velocity use neighbouring counters, s and s + 1, hence the step of
            // 2. Sharing one counter would tie the spin rate to the starting angle.
            const float spin[2] = {randomAround(s, parameters.m_orientation, parameters.m_orientationVariance),
                                   randomAround(s + 1, parameters.m_angularVelocity,
                                                parameters.m_angularVelocityVariance)};
            writeFloats(particles, index, offset, spin);
            s += 2;
        }
    } else if constexpr (std::is_same_v<State, PEmitOrientation3DState>) {
        for (std::uint32_t index = 0; index < count; ++index) {
            float both[8];
            // The second quaternion starts at the counter where the first stopped. Rejected tries
            // make the number of draws vary, so a particle's counter cannot be computed from its
            // index.
            unitQuaternion(s, both);
            unitQuaternion(s, both + 4);
            writeFloats(particles, index, offset, both);
        }
    } else if constexpr (std::is_same_v<State, PEmitTexCoordTileState>) {
        // A grid without columns or rows is refused at set-up; should one
        // arrive all the same it is drawn as one tile.
        const std::uint32_t columns = parameters.m_tilesU != 0 ? parameters.m_tilesU : 1;
        const std::uint32_t rows = parameters.m_tilesV != 0 ? parameters.m_tilesV : 1;
        const float du = 1.0f / static_cast<float>(columns);
        const float dv = 1.0f / static_cast<float>(rows);
        for (std::uint32_t index = 0; index < count; ++index) {
            // One hash chooses both places: the whole value gives the column, its upper 16 bits
            // the row. With 4 columns, 2 rows and h = 0x00030006, the column is 6 % 4 = 2 and the
            // row 3 % 2 = 1, so the tile spans u 0.5 to 0.75 and v 0.5 to 1.
            const std::uint32_t h = particleHash(s);
            const float uMin = static_cast<float>(h % columns) * du;
            const float vMin = static_cast<float>((h >> 16) % rows) * dv;
            // The order is both u limits, then both v limits, not two corner points.
            const float tile[4] = {uMin, uMin + du, vMin, vMin + dv};
            writeFloats(particles, index, offset, tile);
            ++s;
        }
    } else {
        static const float kLo[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        static const float kHi[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::uint32_t index = 0; index < count; ++index) {
            float factors[4];
            randomVector4(s, kLo, kHi, factors);
            writeFloats(particles, index, offset, factors);
        }
    }
    // Written back once at the end, so that the next user of the seed continues after these draws
    // and does not repeat them.
    seed = s;
    return count;
}

// The header only declares the member templates and their bodies are here, so every state class in
// use has to be instantiated in this list; a new one left out would fail to link.
template class PEmitAttribute<PEmitColorState>;
template class PEmitAttribute<PEmitSizeState>;
template class PEmitAttribute<PEmitOrientation2DState>;
template class PEmitAttribute<PEmitOrientation3DState>;
template class PEmitAttribute<PEmitTexCoordTileState>;
template class PEmitAttribute<PEmitEnvelopeInterpolatorsState>;

ZIZUZ_DEFINE_CLASS(PEmitColorState, PClassDescriptorConcrete, PBase, "PEmitColorState")
void PEmitColorState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitColorState, m_color, 0);
    ZIZUZ_DATA_MEMBER(PEmitColorState, m_colorVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitSizeState, PClassDescriptorConcrete, PBase, "PEmitSizeState")
void PEmitSizeState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitSizeState, m_size, 0);
    ZIZUZ_DATA_MEMBER(PEmitSizeState, m_sizeVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitOrientation2DState, PClassDescriptorConcrete, PBase, "PEmitOrientation2DState")
void PEmitOrientation2DState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitOrientation2DState, m_orientation, 0);
    ZIZUZ_DATA_MEMBER(PEmitOrientation2DState, m_orientationVariance, 0);
    ZIZUZ_DATA_MEMBER(PEmitOrientation2DState, m_angularVelocity, 0);
    ZIZUZ_DATA_MEMBER(PEmitOrientation2DState, m_angularVelocityVariance, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitOrientation3DState, PClassDescriptorConcrete, PBase, "PEmitOrientation3DState")
void PEmitOrientation3DState::describeClass(PClassDescriptor* descriptor) {
    // The state has no fields of its own to register, so the flag is all that is set here.
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

ZIZUZ_DEFINE_CLASS(PEmitTexCoordTileState, PClassDescriptorConcrete, PBase, "PEmitTexCoordTileState")
void PEmitTexCoordTileState::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitTexCoordTileState, m_tilesU, 0);
    ZIZUZ_DATA_MEMBER(PEmitTexCoordTileState, m_tilesV, 0);
}

ZIZUZ_DEFINE_CLASS(PEmitEnvelopeInterpolatorsState, PClassDescriptorConcrete, PBase, "PEmitEnvelopeInterpolatorsState")
void PEmitEnvelopeInterpolatorsState::describeClass(PClassDescriptor* descriptor) {
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

// The type object is built on the first call, which also delays the request for its element until
// then. Later calls return the same object, so its address can serve as the identity of the
// emission type. The getters below work alike.
PEmitColor& getEmitColor() {
    static PEmitColor type("EmitColor", getColorElement());
    return type;
}

PEmitSize& getEmitSize() {
    static PEmitSize type("EmitSize", getSizeElement());
    return type;
}

PEmitOrientation2D& getEmitOrientation2D() {
    static PEmitOrientation2D type("EmitOrientation2D", getOrientation2DElement());
    return type;
}

PEmitOrientation3D& getEmitOrientation3D() {
    static PEmitOrientation3D type("EmitOrientation3D", getOrientation3DElement());
    return type;
}

PEmitTexCoordTile& getEmitTexCoordTile() {
    static PEmitTexCoordTile type("EmitTexCoordTile", getTexCoordsElement());
    return type;
}

PEmitEnvelopeInterpolators& getEmitEnvelopeInterpolators() {
    static PEmitEnvelopeInterpolators type("EmitEnvelopeInterpolators", getEnvelopeInterpolatorsElement());
    return type;
}

}  // namespace PParticle
}  // namespace Zizuz
