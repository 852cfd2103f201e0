// The scripting module: at engine start-up it completes the reflection of the
// script classes, fills the module list and installs the module resolver.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PScripting {

class PUtilityScripting : public PUtility {
public:
    PUtilityScripting() : PUtility("Scripting") {}

    // The script classes; the modules "math", "bit32", "string" and
    // "coroutine"; findScriptByModuleName as the resolver.
    PResult initialize() override;
    // Frees the module list; the resolver stays.
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityScripting& getUtilityScripting();

}  // namespace PScripting
}  // namespace Zizuz
