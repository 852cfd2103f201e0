// The text module: at engine start-up it sets up the bitmap font classes.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PText {

class PUtilityText : public PUtility {
public:
    PUtilityText() : PUtility("Text") {}

    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityText& getUtilityText();

}  // namespace PText
}  // namespace Zizuz
