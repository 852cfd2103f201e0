// The seven particle elements a particle record is made of, their
// registered element types ("PositionVelocityLifetime", "Size", ...) and the
// registry through which emitters name them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/result.h"
#include "engine/particles/particle_semantic.h"

namespace Zizuz {
namespace PParticle {

// Position, velocity and life. Alive while m_remainingLife is above 0.
struct alignas(16) PParticleState {
    float m_position[4];
    float m_velocity[4];
    float m_remainingLife;
    float m_inverseLifetime;
    float m_lifetime;
    float m_unused;
};

struct alignas(16) PParticleSize {
    // A scale factor: 1 is the geometry's nominal size.
    float m_size;
    float m_unused[3];
};

struct alignas(16) PParticleColor {
    float m_rgba[4];
};

struct alignas(16) PParticleOrientation2D {
    float m_angle;
    float m_angularVelocity;
    float m_unused[2];
};

struct alignas(16) PParticleOrientation3D {
    // Quaternions x, y, z, w.
    float m_orientation[4];
    float m_rotationPerSecond[4];
};

struct alignas(16) PParticleTexCoords {
    float m_uLeft;
    float m_uRight;
    float m_vTop;
    float m_vBottom;
};

struct alignas(16) PParticleEnvelopeInterpolators {
    float m_blend[4];
};

class PParticleElementType : public PNamedSemantic<PParticleElementType> {
public:
    explicit PParticleElementType(const char* name) : PNamedSemantic(name) {}
    virtual ~PParticleElementType() = default;

    virtual std::uint32_t getSize() const { return 0; }
    virtual std::uint32_t getAlignment() const { return 1; }
    // The value new particles start from, or null.
    virtual const void* getDefaultValue() const { return nullptr; }
};

template <class T>
class PTypedParticleElementType : public PParticleElementType {
public:
    explicit PTypedParticleElementType(const char* name) : PParticleElementType(name), m_defaultValue{} {}

    std::uint32_t getSize() const override { return sizeof(T); }
    std::uint32_t getAlignment() const override { return alignof(T); }
    const void* getDefaultValue() const override { return &m_defaultValue; }

    // Written by the particle module's start-up.
    T m_defaultValue;
};

using PParticleElementRegistry = PParticleSemanticDescriptor<PParticleElementType>;

// The element types, built on first use.
PTypedParticleElementType<PParticleState>* getPositionVelocityLifetimeElement();
PTypedParticleElementType<PParticleSize>* getSizeElement();
PTypedParticleElementType<PParticleColor>* getColorElement();
PTypedParticleElementType<PParticleOrientation2D>* getOrientation2DElement();
PTypedParticleElementType<PParticleOrientation3D>* getOrientation3DElement();
PTypedParticleElementType<PParticleTexCoords>* getTexCoordsElement();
PTypedParticleElementType<PParticleEnvelopeInterpolators>* getEnvelopeInterpolatorsElement();

// The seven in their registration order.
constexpr std::uint32_t kParticleElementTypeCount = 7;
PParticleElementType* const* getParticleElementTypes();

// Writes the start values of new particles into the seven element types.
void setParticleElementDefaults();

// The "PParticleElementType" registry, built on first use.
PNamedSemanticDescriptor* getParticleElementTypeDescriptor();

}  // namespace PParticle
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PParticle::PParticleElementType, PParticle::getParticleElementTypeDescriptor)
