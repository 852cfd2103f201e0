// Installs the bridge's conversions into the reflection: from then on
// scalars, objects, arrays and vector-math values cross between native
// memory and script contexts.
#pragma once

namespace Zizuz {
namespace PScripting {

// Called by createScriptContext; may be called again.
void installScriptBridge();

}  // namespace PScripting
}  // namespace Zizuz
