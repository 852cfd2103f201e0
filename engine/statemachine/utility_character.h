// The character module: at engine start-up it completes the character
// controller and character animation classes. It would start the modules it
// depends on first, were module chaining on; it never is.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PCharacter {

class PUtilityCharacter : public PUtility {
public:
    PUtilityCharacter() : PUtility("Character") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityCharacter& getUtilityCharacter();

}  // namespace PCharacter
}  // namespace Zizuz
