// The statistics module: at engine shutdown it empties the two frame
// statistics trees, so no entry outlives the objects that hold it.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PStatistics {

class PUtilityStatistics : public PUtility {
public:
    PUtilityStatistics() : PUtility("Statistics") {}
    // Empties the "Game" tree, then the "Render" tree; 0.
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityStatistics& getUtilityStatistics();

}  // namespace PStatistics
}  // namespace Zizuz
