// The geometry module: at engine start-up it completes the reflection of
// the geometry classes and lists the render data types; at shutdown it takes
// the render data types out of the list again.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PGeometry {

class PUtilityGeometry : public PUtility {
public:
    PUtilityGeometry() : PUtility("Geometry") {}

    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityGeometry& getUtilityGeometry();

}  // namespace PGeometry
}  // namespace Zizuz
