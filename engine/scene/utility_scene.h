// The scene module: at engine start-up it completes the scene-node class.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PScene {

class PUtilityScene : public PUtility {
public:
    PUtilityScene() : PUtility("Scene") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityScene& getUtilityScene();

}  // namespace PScene
}  // namespace Zizuz
