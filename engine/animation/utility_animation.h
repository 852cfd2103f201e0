// The animation module: at engine start-up it completes the animation
// classes that exist (clips, sets, slots, blender weights, the network
// binding and animatable components).
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PAnimation {

class PUtilityAnimation : public PUtility {
public:
    PUtilityAnimation() : PUtility("Animation") {}

    // Completes the animation classes and lists the key data types (17 or
    // 18 from their listing, so a second run fails at the first one).
    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityAnimation& getUtilityAnimation();

}  // namespace PAnimation
}  // namespace Zizuz
