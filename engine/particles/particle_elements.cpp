// The particle element types and their registry.
#include "engine/particles/particle_elements.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Keeps one shared object for each particle element type and hands out pointers to it. All seven
// live in a single function-local static, so the getters and the ordered table give the same
// addresses on every call, and layouts can compare types by pointer. The default values start as
// zeros and get their real contents from a separate start-up call, which has to come before
// default records are written from them.
struct PElementTypes {
    PTypedParticleElementType<PParticleState> m_state{"PositionVelocityLifetime"};
    PTypedParticleElementType<PParticleSize> m_size{"Size"};
    PTypedParticleElementType<PParticleColor> m_color{"Color"};
    PTypedParticleElementType<PParticleOrientation2D> m_orientation2D{"Orientation2D"};
    PTypedParticleElementType<PParticleOrientation3D> m_orientation3D{"Orientation3D"};
    PTypedParticleElementType<PParticleTexCoords> m_texCoords{"TexCoords"};
    PTypedParticleElementType<PParticleEnvelopeInterpolators> m_envelope{"EnvelopeInterpolators"};
    // The table points into its own struct, so a copy of the struct would still refer to the
    // original's members. A new member needs an entry here and a higher kParticleElementTypeCount.
    PParticleElementType* m_ordered[kParticleElementTypeCount] = {
        &m_state, &m_size, &m_color, &m_orientation2D, &m_orientation3D, &m_texCoords, &m_envelope,
    };
};

PElementTypes& elementTypes() {
    static PElementTypes types;
    return types;
}

}  // namespace

PTypedParticleElementType<PParticleState>* getPositionVelocityLifetimeElement() {
    return &elementTypes().m_state;
}

PTypedParticleElementType<PParticleSize>* getSizeElement() {
    return &elementTypes().m_size;
}

PTypedParticleElementType<PParticleColor>* getColorElement() {
    return &elementTypes().m_color;
}

PTypedParticleElementType<PParticleOrientation2D>* getOrientation2DElement() {
    return &elementTypes().m_orientation2D;
}

PTypedParticleElementType<PParticleOrientation3D>* getOrientation3DElement() {
    return &elementTypes().m_orientation3D;
}

PTypedParticleElementType<PParticleTexCoords>* getTexCoordsElement() {
    return &elementTypes().m_texCoords;
}

PTypedParticleElementType<PParticleEnvelopeInterpolators>* getEnvelopeInterpolatorsElement() {
    return &elementTypes().m_envelope;
}

PParticleElementType* const* getParticleElementTypes() {
    return elementTypes().m_ordered;
}

// In the state, 100 is the inverse of the 0.01 second lifetime; change the two together, along
// with the remaining life that starts equal to it.
void setParticleElementDefaults() {
    PElementTypes& types = elementTypes();
    // A particle that no emission touches dies after one short step.
    types.m_state.m_defaultValue = PParticleState{{0, 0, 0, 0}, {0, 0, 0, 0}, 0.01f, 100.0f, 0.01f, 0};
    types.m_size.m_defaultValue = PParticleSize{1.0f, {0, 0, 0}};
    types.m_color.m_defaultValue = PParticleColor{{1.0f, 1.0f, 1.0f, 1.0f}};
    types.m_orientation2D.m_defaultValue = PParticleOrientation2D{0, 0, {0, 0}};
    // Both quaternions are the identity, w = 1: no initial rotation and no spin. All zeros would
    // not be a rotation.
    types.m_orientation3D.m_defaultValue = PParticleOrientation3D{{0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}};
    // The order is left, right, top, bottom, so this covers the whole texture.
    types.m_texCoords.m_defaultValue = PParticleTexCoords{0, 1.0f, 0, 1.0f};
    types.m_envelope.m_defaultValue = PParticleEnvelopeInterpolators{{0, 0, 0, 0}};
}

PNamedSemanticDescriptor* getParticleElementTypeDescriptor() {
    static PParticleElementRegistry descriptor("PParticleElementType");
    return &descriptor;
}

}  // namespace PParticle
}  // namespace Zizuz
