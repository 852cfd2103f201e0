// The lightmaps module ("Lightmaps", priority 255): registers the lightmap
// classes and lists the two resolution calculators while it runs.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PLightmaps {

class PUtilityLightmaps : public PUtility {
public:
    PUtilityLightmaps() : PUtility("Lightmaps", 255) {}

    // The descriptors, the classes and the values "Fixed" then
    // "TexelsPerUnit" (a listed name is not listed again); always 0.
    PResult initialize() override;
    // Unlists both values; always 0.
    PResult terminate() override;
};

PUtilityLightmaps& getUtilityLightmaps();

}  // namespace PLightmaps
}  // namespace Zizuz
