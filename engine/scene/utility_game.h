// The game module: at engine start-up it registers the game configuration
// class, whose selected input map the input actions read.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PGame {

class PUtilityGame : public PUtility {
public:
    PUtilityGame() : PUtility("Game") {}
    // 0.
    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityGame& getUtilityGame();

}  // namespace PGame
}  // namespace Zizuz
