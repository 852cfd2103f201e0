// The level-of-detail module: at engine start-up it completes the metric and
// blend semantics and the level and group classes, and hands rendering the
// readers of the level state (rendering sits below this layer). It would start the
// rendering module first, were module chaining on; it never is.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PLOD {

class PUtilityLOD : public PUtility {
public:
    PUtilityLOD() : PUtility("LOD") {}

    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityLOD& getUtilityLOD();

}  // namespace PLOD
}  // namespace Zizuz
