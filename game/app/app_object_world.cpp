/*
 * Passes the field objects' requests straight to the application and its effect manager, holding
 * no state beyond the application reference.
 */
#include "game/app/app_object_world.h"

#include "game/app/kx3_app.h"

int AppObjectWorld::playSe(std::uint16_t id, const Zizuz::Math::Vector3* position) {
    return m_app.playSe(id, 1.0f, position);
}

float AppObjectWorld::getFrameTime() const { return m_app.getFrameTime(); }

std::uint32_t AppObjectWorld::getGameStateFlags() const { return m_app.getStateFlags(); }

bool AppObjectWorld::checkFlag(std::uint32_t flag) const {
    // The range is tested before the number is narrowed to 16 bits. Narrowed first, 65541 would
    // turn into 5 and answer for another flag.
    return flag < KX3App::kFlagCount && m_app.checkFlag(static_cast<std::uint16_t>(flag));
}

void AppObjectWorld::getOutline(Zizuz::Math::Vector4& parameters, Zizuz::Math::Vector4& colour) const {
    parameters = m_app.m_outlineParameters;
    colour = m_app.m_outlineColour;
}

Zizuz::PWorld* AppObjectWorld::getClusterWorld() const { return m_app.getClusterWorld(); }

Zizuz::PPhysics::PPhysicsWorld* AppObjectWorld::getPhysicsWorld() const { return m_app.getPhysicsWorld(); }

FAssetLoader* AppObjectWorld::getAssetLoader() const { return m_app.getAssetLoader(); }

// The address of a member, so it is never null, even while the renderer is not yet initialized.
Zizuz::PRendering::PRendererBase* AppObjectWorld::getRenderer() const { return &m_app.renderer; }

void AppObjectWorld::stopEffectsOfOwner(const void* owner) { m_app.getEffectMgr().stopEffectsOfOwner(owner); }

void AppObjectWorld::stopEffect(void* playWork) { m_app.getEffectMgr().stopEffect(playWork); }
