// What the field hands the renderer each step: the active colour set's
// lighting and fog as they ease, the map's light matrix, the map time and the
// four environment values (shadow range, reference height, bloom threshold,
// shadow density). The frame's scene settings take those the materials read
// (publishToSettings).
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
struct PRendererSettings;
}
}  // namespace Zizuz

struct FieldRendererValues {
    // The scene colour times the map colour scale, and the fog with its rate.
    float sceneColour[3] = {1.0f, 1.0f, 1.0f};
    float fogRange[4] = {0.0f, 1000.0f, 0.001f, 0.0f};
    float fogColour[3] = {};
    float fogRate = 0.0f;
    // near + camera rate x eye height, 1 / (far - near), depth bias, 0.
    float fogHeight[4] = {};
    // The ambient the lights of a draw add to, the characters' light colour
    // (the light's plus the ambient, at least 0.3 each) and their direction.
    float lightColour[3] = {};
    float characterLightColour[4] = {0.3f, 0.3f, 0.3f, 0.0f};
    float characterLightDirection[3] = {0.0f, -1.0f, 0.0f};
    // The colour set's hemisphere ambient: axis, sky and ground.
    float hemisphereAxis[3] = {0.0f, 1.0f, 0.0f};
    float hemisphereSky[3] = {};
    float hemisphereGround[3] = {};
    float filterColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The main light's rows: its direction (the set's, negated) last.
    float lightMatrix[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    std::uint8_t lightMatrixValid = 0;
    // The three vectors the render passes read: the wind, the main light's
    // direction and the light colour.
    float fieldVector[4] = {};
    float mainLightVector[4] = {};
    float globalLightColour[4] = {};
    // 1 / shadow vertical range, reference height, bloom threshold, shadow density.
    float environment[4] = {};
    float time = 0.0f;
    float epsilon = 0.0f;
    std::uint8_t fogOff = 0;

    // The fog, ambient, character light and hemisphere values into the
    // settings the draws read; with the fog off its colour and ranges are 0.
    void publishToSettings(Zizuz::PRendering::PRendererSettings& settings) const;
};
