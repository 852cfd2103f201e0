// The gameplay module: at engine start-up it completes the reflection of the
// gameplay classes that exist, in their fixed order; at shutdown it takes the
// trigger types made at run time away.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PGameplay {

class PUtilityGameplay : public PUtility {
public:
    PUtilityGameplay() : PUtility("Gameplay") {}

    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityGameplay& getUtilityGameplay();

}  // namespace PGameplay
}  // namespace Zizuz
