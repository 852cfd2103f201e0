// The rendering module: at engine start-up it completes the reflection of
// the platform-independent rendering classes, registers the texture formats
// and numbers the scene render pass types; at shutdown it unregisters them
// and drops the pass types made at run time.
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
