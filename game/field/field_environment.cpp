/*
 * Puts a map's settings back to their defaults and picks the colour set in use. The reset also
 * builds three fixed light presets and empties the map's own sets, so those have to be added after
 * it. Selection then copies a preset or one of the map's sets into the active set, so later
 * changes to the active copy leave the source alone.
 */
#include "game/field/field_environment.h"

namespace {

// Clears the whole set first, so changes special to one preset must come after this call. Ambient
// and light are grey: one value fills all three colour channels.
void presetLight(MapColorSet& set, float ambient, float light, const float rotation[3], float bloom) {
    set.reset();
    for (int n = 0; n < 3; ++n) {
        set.ambient[n] = ambient;
        set.lightColor[n] = light;
    }
    set.ambient[3] = 1.0f;
    set.lightColor[3] = 1.0f;
    MapColorSet::setRotation(set.lightDirection, set.lightRotation, rotation);
    set.bloomThreshold = bloom;
}

}  // namespace

void FieldEnvironment::reset() {
    nearClip = 0.4f;
    farClip = 1000.0f;
    shadowHorizontal.set(40.0f);
    shadowVertical.set(0.0f);
    shadowUpstair.set(3.5f);
    shadowResolution = 1.0f;
    reflection = 0;
    reflectionHeight.set(0.0f);
    filterDepthValue = 0.5f;
    dofRange = 50.0f;
    dofRatio = 1.0f;
    minimapHeights[0] = 3.0f;
    minimapHeights[1] = 8.0f;
    minimapRenderScale = 1.0f;
    minimapNorthDir = -1.0f;
    windDir.set(0.0f);
    windPower.set(0.0f);
    mapFlags = 0;
    defaultCamera.init();
    defaultCameraSmall.init();
    timeType = 0;

    // Presets of time types 102, 103 and 104.
    const float rotation102[3] = {-45.0f, 45.0f, 0.0f};
    const float rotation103[3] = {-45.0f, -45.0f, 0.0f};
    const float rotation104[3] = {-41.0f, 349.0f, 0.0f};
    presetLight(presets[0], 0.55f, 0.55f, rotation102, 0.5f);
    presetLight(presets[1], 0.55f, 0.55f, rotation103, 0.3f);
    for (float& c : presets[1].chrLightDirection) {
        c = 0.0f;
    }
    presets[1].filterColor[3] = 0.001f;
    presetLight(presets[2], 0.25f, 0.85f, rotation104, 0.5f);

    colorSets.reset();
    savedColorSet = activeColorSet;
    savedColorSet.timeType = timeType;
    // Taken at the end so that the working values match the defaults assigned above.
    workingNearClip = nearClip;
    workingFarClip = farClip;
    workingDofRange = dofRange;
    workingDofRatio = dofRatio;
}

void FieldEnvironment::selectColorSet(std::int32_t type) {
    if (type >= 102 && type <= 104) {
        // Type 102 gives preset 0 and type 104 gives preset 2, even if the map has a set of that
        // type.
        activeColorSet = presets[type - 102];
        return;
    }
    if (colorSets.count() == 0) {
        activeColorSet.reset();
        return;
    }
    for (const MapColorSet& set : colorSets) {
        if (set.timeType == type) {
            activeColorSet = set;
            return;
        }
    }
    activeColorSet = colorSets[0];
}
