// The rendering module: at engine start-up it completes the reflection of
// the platform-independent rendering classes and registers the texture
// formats; at shutdown it unregisters them.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PRendering {

class PUtilityRendering : public PUtility {
public:
    PUtilityRendering() : PUtility("Rendering") {}

    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityRendering& getUtilityRendering();

}  // namespace PRendering
}  // namespace Zizuz
