// The game module.
#include "engine/scene/utility_game.h"

#include "engine/scene/input_class_registration.h"

namespace Zizuz {
namespace PGame {

PResult PUtilityGame::initialize() {
    registerGameClasses();
    return ZE_RESULT_NO_ERROR;
}

PUtilityGame& getUtilityGame() {
    static PUtilityGame module;
    return module;
}

}  // namespace PGame
}  // namespace Zizuz
