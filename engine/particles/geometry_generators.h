// The geometry operations that turn an emitter's particles into vertices:
// camera- and velocity-aligned quads of six vertices, their colours, normals,
// tangents and texture coordinates, and one instance transform per particle
// for emitters that draw a mesh per particle.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

// Reflected parameters with no behaviour of their own. A generator receives its state as an
// untyped pointer, so a caller has to pass an object of the class that the generator's
// getStateDescriptor names.
class PGenerateCameraAlignedQuadsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    float m_size = 1.0f;
};

class PGenerateVelocityAlignedQuadsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    float m_size = 1.0f;
    float m_aspect = 1.0f;
    // 0 centres the quad on the particle, 1 puts the particle on its trailing edge.
    float m_offset = 0.0f;
    float m_speedStretchFactor = 0.0f;
};

class PGenerateTiledTexCoordsOverLifetimeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    std::uint32_t m_tilesU = 1;
    std::uint32_t m_tilesV = 1;
    float m_repeatCount = 1.0f;
};

class PGenerateConstantNormalsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    Math::Vector3 m_normal{0.0f, 1.0f, 0.0f};
};

class PGenerateConstantTangentsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    // At right angles to the default normal: the dot product of (0, 1, 0) and (0, 0, 1) is 0, and
    // both have unit length.
    Math::Vector3 m_tangent{0.0f, 0.0f, 1.0f};
};

// Has no parameters, but still provides a class descriptor, which getStateDescriptor needs to have
// something to return.
class PGenerateColorState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PGenerateFullTexCoordsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PGenerateInstanceTransformsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PGenerateTexCoordsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

// The geometry type of a kernel, the state class its parameters live in.
class PGeometryGenerator : public PParticleGeomGenType {
public:
    using Kernel = void (*)(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream,
                            const std::int32_t* offsets, const void* state);
    using Extent = float (*)(const void* state, const PEmitterInstance* instance);
    using StateCheck = bool (*)(const void* state);

    // Takes a function that returns the state descriptor instead of the descriptor itself, so the
    // descriptor is not asked for until getStateDescriptor runs. The extent and check functions
    // may be left out; the state function and the kernel may not, since they are called without a
    // null test.
    PGeometryGenerator(const char* name, std::uint8_t vertices, std::uint32_t furtherCount, PClassDescriptor* (*state)(),
                       Kernel kernel, Extent extent = nullptr, StateCheck check = nullptr)
        : PParticleGeomGenType(name, vertices, furtherCount),
          m_state(state),
          m_kernel(kernel),
          m_extent(extent),
          m_check(check) {}

    PClassDescriptor* getStateDescriptor() const override { return m_state(); }
    // Without an extent function the answer is 0, so an operation whose vertices reach beyond the
    // particle's position has to supply one for its size to be counted.
    float getMaxExtent(const void* state, const PEmitterInstance* instance) const override {
        return m_extent != nullptr ? m_extent(state, instance) : 0.0f;
    }
    // Hands everything through unchanged; the state is not checked here, so acceptsState has to be
    // asked beforehand.
    void generate(const PGeometryContext& context, PGeometry::PDataBlockD3D11& stream, const std::int32_t* offsets,
                  const void* state) const override {
        m_kernel(context, stream, offsets, state);
    }
    // With no check function any state is accepted, a null pointer included. A kernel that reads
    // its state without testing it therefore needs a check.
    bool acceptsState(const void* state) const override { return m_check == nullptr || m_check(state); }
    // Instance transforms take 48 bytes per particle, so 1000 particles need 48000 bytes even when
    // the stream's stride is, say, 32. The other kinds leave the answer to the base class.
    std::uint64_t getOutputBytesPerParticle(std::uint32_t streamStride) const override {
        // Instance transforms go back to back, whatever the stream's stride.
        return m_kind == kKindInstanceTransforms ? 48 : PParticleGeomGenType::getOutputBytesPerParticle(streamStride);
    }

    PClassDescriptor* (*m_state)();
    Kernel m_kernel;
    // Null means an extent of 0.
    Extent m_extent;
    // Null means that no state is refused.
    StateCheck m_check;
};

// One class per operation, each with its one object.
class PGenerateCameraAlignedQuads final : public PGeometryGenerator {
public:
    // The base has no default constructor, so this constructor and those of the classes below have
    // to pass on the name, vertex count, state function and kernel.
    PGenerateCameraAlignedQuads();
};
class PGenerateColor final : public PGeometryGenerator {
public:
    PGenerateColor();
};
class PGenerateConstantNormals final : public PGeometryGenerator {
public:
    PGenerateConstantNormals();
};
class PGenerateConstantTangents final : public PGeometryGenerator {
public:
    PGenerateConstantTangents();
};
class PGenerateFullTexCoords final : public PGeometryGenerator {
public:
    PGenerateFullTexCoords();
};
class PGenerateInstanceTransforms final : public PGeometryGenerator {
public:
    PGenerateInstanceTransforms();
};
class PGenerateTexCoords final : public PGeometryGenerator {
public:
    PGenerateTexCoords();
};
class PGenerateTiledTexCoordsOverLifetime final : public PGeometryGenerator {
public:
    PGenerateTiledTexCoordsOverLifetime();
};
class PGenerateVelocityAlignedQuads final : public PGeometryGenerator {
public:
    PGenerateVelocityAlignedQuads();
};

// These accessors return references, so a caller has no null to test for and nothing to free.
PGenerateCameraAlignedQuads& getGenerateCameraAlignedQuads();
PGenerateColor& getGenerateColor();
PGenerateConstantNormals& getGenerateConstantNormals();
PGenerateConstantTangents& getGenerateConstantTangents();
PGenerateFullTexCoords& getGenerateFullTexCoords();
PGenerateInstanceTransforms& getGenerateInstanceTransforms();
PGenerateTexCoords& getGenerateTexCoords();
PGenerateTiledTexCoordsOverLifetime& getGenerateTiledTexCoordsOverLifetime();
PGenerateVelocityAlignedQuads& getGenerateVelocityAlignedQuads();

}  // namespace PParticle
}  // namespace Zizuz
