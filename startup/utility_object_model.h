// The object-model module: at engine start-up it registers the reflection's
// own classes and the binders, and enters the clock and vector-math types
// into the type tree. It composes the core and the binder library, so it
// lives with the program's start-up table.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {

class PUtilityObjectModel : public PUtility {
public:
    PUtilityObjectModel() : PUtility("ObjectModel") {}
    // 0.
    PResult initialize() override;
};

// The module object that the start-up table links.
PUtilityObjectModel& getUtilityObjectModel();

}  // namespace Zizuz
