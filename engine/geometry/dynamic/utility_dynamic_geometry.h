// The dynamic-geometry module: at engine start-up it completes the
// reflection of the modifier-network classes and registers the built-in
// modifiers; at shutdown it unregisters them.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PDynamicGeometry {

class PUtilityDynamicGeometry : public PUtility {
public:
    PUtilityDynamicGeometry() : PUtility("DynamicGeometry", 255) {}

    PResult initialize() override;
    PResult terminate() override;
};

PUtilityDynamicGeometry& getUtilityDynamicGeometry();

}  // namespace PDynamicGeometry
}  // namespace Zizuz
