// What the field objects ask of the application: its sound effects, frame
// time, state and scenario flags, the outline values, the worlds and the
// asset loader, and the effect manager's stops. The application installs it
// at start-up; the field map derives its own from it for the map's answers.
#pragma once

#include "game/objects/object_world.h"

class KX3App;

class AppObjectWorld : public ObjectWorld {
public:
    explicit AppObjectWorld(KX3App& app) : m_app(app) {}

    int playSe(std::uint16_t id, const Zizuz::Math::Vector3* position) override;
    float getFrameTime() const override;
    std::uint32_t getGameStateFlags() const override;
    bool checkFlag(std::uint32_t flag) const override;
    void getOutline(Zizuz::Math::Vector4& parameters, Zizuz::Math::Vector4& colour) const override;
    Zizuz::PWorld* getClusterWorld() const override;
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override;
    FAssetLoader* getAssetLoader() const override;
    Zizuz::PRendering::PRendererBase* getRenderer() const override;
    void stopEffectsOfOwner(const void* owner) override;
    void stopEffect(void* playWork) override;

protected:
    KX3App& m_app;
};
