// What the field hands the renderer each map step: the fog and the ambient
// as they ease, the characters' light colour, the map's light matrix, the map
// time and the four environment values (shadow range, reference height,
// bloom threshold, shadow density). The frame's scene settings take those
// the materials read (publishToSettings).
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
    // The ambient the lights of a draw add to, and the characters' light
    // colour (the light's plus the ambient, at least 0.3 each).
    float lightColour[3] = {};
    float characterLightColour[4] = {0.3f, 0.3f, 0.3f, 0.0f};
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

    // The fog and the ambient into the settings the draws read (the colour
    // set's own values are written there at once on a change of it).
    void publishToSettings(Zizuz::PRendering::PRendererSettings& settings) const;
};
