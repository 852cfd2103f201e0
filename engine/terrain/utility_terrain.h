// The terrain module: at engine start-up it sets up the terrain classes.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PTerrain {

class PUtilityTerrain : public PUtility {
public:
    PUtilityTerrain() : PUtility("Terrain") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityTerrain& getUtilityTerrain();

}  // namespace PTerrain
}  // namespace Zizuz
