// A framework application whose ticks, physics ticks and scenes do nothing,
// for tests of the framework's own parts.
#pragma once

#include "framework/app/game_application.h"

namespace FrameworkTest {

class IdleGame : public FGameApplication {
public:
    int updateTick(float) override { return 0; }
    int stepPhysicsWorld(float) override { return 0; }
    FSceneObject* createScene(std::int32_t) override { return nullptr; }
};

}  // namespace FrameworkTest
