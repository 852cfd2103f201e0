// The lightmaps module.
#include "engine/lighting/lightmaps/utility_lightmaps.h"

#include "engine/core/object_model.h"
#include "engine/lighting/lightmaps/lightmap_settings.h"

namespace Zizuz {
namespace PLightmaps {

PResult PUtilityLightmaps::initialize() {
    PNamedSemanticDescriptor* calculators = getLightmapResolutionCalculatorDescriptor();
    if (!calculators->isInTypeTree()) {
        PType::insertIntoTypeTree(calculators);
    }
    PClassDescriptor* classes[] = {PLightmapSegment::getStaticClassDescriptor(), PLightmapSettings::getStaticClassDescriptor()};
    initializeClasses(classes);
    (void)PLightmapResolutionCalculator::registerValue(getFixedResolution());
    (void)PLightmapResolutionCalculator::registerValue(getTexelsPerUnitResolution());
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityLightmaps::terminate() {
    PLightmapResolutionCalculator::unregisterValue(getFixedResolution());
    PLightmapResolutionCalculator::unregisterValue(getTexelsPerUnitResolution());
    return ZE_RESULT_NO_ERROR;
}

PUtilityLightmaps& getUtilityLightmaps() {
    static PUtilityLightmaps module;
    return module;
}

}  // namespace PLightmaps
}  // namespace Zizuz
