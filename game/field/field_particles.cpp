// The field's two simple-particle managers: set up with the scene, updated
// with the frame's common tail, cleared when the map goes, drawn in the
// field's pass.
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace {

constexpr std::uint32_t kParticleImage = 24;
constexpr std::uint32_t kParticleCapacity = 1000;

}  // namespace

void FieldMap::setUpSimpleParticles() {
    // The particle image, or the application's fallback when it is missing.
    Zizuz::PRendering::PTexture2D* texture = app != nullptr ? app->getSystemTexture(kParticleImage) : nullptr;
    (void)m_worldParticles.setup(texture, kParticleCapacity, false);
    (void)m_screenParticles.setup(texture, kParticleCapacity, true);
}

void FieldMap::drawSimpleParticles() {
    m_worldParticles.fillInstances();
    m_screenParticles.fillInstances();
    m_worldParticles.draw(true);
    m_screenParticles.draw(true);
}
