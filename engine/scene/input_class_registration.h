// Registration of the input-mapping classes and semantic types with the
// reflection, in their fixed order, and of the game configuration class.
#pragma once

namespace Zizuz {
namespace PInputs {

// Registers PInputSource, its 27 kinds, PInputAction and PInputMap, then
// enters the seven semantic types into the type tree; classes and types
// already registered stay as they are.
void registerInputClasses();

}  // namespace PInputs

namespace PGame {

// Registers PTessaly.
void registerGameClasses();

}  // namespace PGame
}  // namespace Zizuz
