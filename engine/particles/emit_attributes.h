// The attribute emissions: a new particle's colour, size, planar and
// spatial rotation, texture tile and the blend factors the envelope updates
// place it between their two curves by.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

class PEmitColorState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector4 m_color{0.5f, 0.5f, 0.5f, 0.5f};
    Math::Vector4 m_colorVariance{0.5f, 0.5f, 0.5f, 0.5f};
};

class PEmitSizeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_size = 1.0f;
    float m_sizeVariance = 0.0f;
};

class PEmitOrientation2DState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_orientation = 0.0f;
    float m_orientationVariance = 1.0f;
    float m_angularVelocity = 0.0f;
    float m_angularVelocityVariance = 1.0f;
};

class PEmitOrientation3DState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PEmitTexCoordTileState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Columns and rows of equal tiles; both at least 1.
    std::uint32_t m_tilesU = 1;
    std::uint32_t m_tilesV = 1;
};

class PEmitEnvelopeInterpolatorsState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

// The emission type of attribute state class State, writing element.
template <class State>
class PEmitAttribute : public PParticleEmissionType {
public:
    PEmitAttribute(const char* name, PParticleElementType* element) : PParticleEmissionType(name) {
        m_element = element;
    }
    PClassDescriptor* getStateDescriptor() const override { return State::getStaticClassDescriptor(); }
    std::uint32_t emit(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed, void* state,
                       std::uint32_t elementOffset) const override;
    // Colour takes identifier 9, size 8; the others take none.
    void setParameters(void* state, const PEmissionParameter* ids, const void* const* values,
                       std::uint32_t count) const override;
    // |size| + |variance| for the size emission, else 0.
    float getMaxSize(const void* state) const override;
    // A tile grid without columns or rows is refused.
    bool acceptsState(const void* state) const override;
};

using PEmitColor = PEmitAttribute<PEmitColorState>;
using PEmitSize = PEmitAttribute<PEmitSizeState>;
using PEmitOrientation2D = PEmitAttribute<PEmitOrientation2DState>;
using PEmitOrientation3D = PEmitAttribute<PEmitOrientation3DState>;
using PEmitTexCoordTile = PEmitAttribute<PEmitTexCoordTileState>;
using PEmitEnvelopeInterpolators = PEmitAttribute<PEmitEnvelopeInterpolatorsState>;

PEmitColor& getEmitColor();
PEmitSize& getEmitSize();
PEmitOrientation2D& getEmitOrientation2D();
PEmitOrientation3D& getEmitOrientation3D();
PEmitTexCoordTile& getEmitTexCoordTile();
PEmitEnvelopeInterpolators& getEmitEnvelopeInterpolators();

}  // namespace PParticle
}  // namespace Zizuz
