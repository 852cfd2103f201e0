// The minimap models' material: one effect drawing in the minimap's pass
// "Minimap" with a colour and the three height-shading parameters the
// minimap sets on every area it draws ("lookPosition", "inputHeight",
// "inputColorShiftHeight"); its programs are compiled at build time from
// shaders/minimap. Depth, blending and culling are the renderer's states,
// which the minimap's passes set.
#pragma once

#include <cstdint>

#include "tools/cluster/draw_fixture.h"

namespace Zizuz {
class PCluster;
}

namespace DemoTool {

// The material's parameters, at these bytes of its buffer.
namespace MinimapMaterialLayout {
constexpr std::uint32_t kColour = 32;              // "DiffuseColour", four floats
constexpr std::uint32_t kLookPosition = 48;        // "lookPosition", three floats
constexpr std::uint32_t kInputHeight = 64;         // "inputHeight", two floats
constexpr std::uint32_t kColourShiftHeight = 72;   // "inputColorShiftHeight"
constexpr std::uint32_t kMaterialBytes = 80;
}  // namespace MinimapMaterialLayout

// The pass the minimap draws its models in.
inline constexpr const char* kMinimapPassName = "Minimap";

// The effect, its variant, programs and a material of the colour in the
// cluster, as a drawing fixture that builds meshes on it; false when an
// object cannot be made. Needs the rendering module.
bool buildMinimapMaterial(Zizuz::PCluster& cluster, ZizuzTools::DrawFixture& out, const float colour[4]);

}  // namespace DemoTool
