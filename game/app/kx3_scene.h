// The game's scene: a framework scene with the field camera manager and the
// application it belongs to.
#pragma once

#include <cstdint>

#include "framework/app/game_application.h"
#include "game/camera_effects/kx3_camera_mngr.h"

class KX3App;

class KX3Scene : public FSceneObject {
public:
    KX3Scene(std::int32_t sceneResult, KX3App* owner) : FSceneObject(sceneResult), app(owner) {}

    KX3CameraMngr& getCameraMngr() { return cameraMngr; }
    const KX3CameraMngr& getCameraMngr() const { return cameraMngr; }
    KX3App* getApp() const { return app; }

protected:
    KX3CameraMngr cameraMngr;
    KX3App* app;
};
