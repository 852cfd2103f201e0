// The rendering module: at engine start-up it completes the reflection of
// the platform-independent rendering classes.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PRendering {

class PUtilityRendering : public PUtility {
public:
    PUtilityRendering() : PUtility("Rendering") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityRendering& getUtilityRendering();

}  // namespace PRendering
}  // namespace Zizuz
