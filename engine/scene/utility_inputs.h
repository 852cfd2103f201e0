// The inputs module: at engine start-up it registers the input-mapping
// classes and enters the input semantics into the type tree.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PInputs {

class PUtilityInputs : public PUtility {
public:
    PUtilityInputs() : PUtility("Inputs") {}
    // 0.
    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityInputs& getUtilityInputs();

}  // namespace PInputs
}  // namespace Zizuz
