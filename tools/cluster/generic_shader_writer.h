// The generic shader's effect: one variant whose material holds the 2D and
// 3D primitive drawing's parameters, texture slots and variable samplers,
// and one scene pass for each technique name given, of that type name, with
// programs compiled at build time from shaders/generic. The programs are
// chosen by the name: "PositionColor" without a texture, "3D" (and
// "CopyDepthToDepth") through the camera, "Normal" with a normal stream,
// "Monotone", "2DMT", "ZoomBlur", and the two layer letters of
// "...3DMT_L_xL_x__" (B blend, A add, S subtract, M multiply, N alpha
// mask, D distortion, U screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
}
}  // namespace Zizuz

namespace ZizuzTools {

// The material layout's bytes, for tests that read a draw's parameters.
namespace GenericShaderLayout {
constexpr std::uint32_t kMaterialBytes = 624;
constexpr std::uint32_t kTextureSlots = 448;
constexpr std::uint32_t kVariableSamplers = 544;
}  // namespace GenericShaderLayout

// The effect in the cluster (the rendering module started); its variant, or
// null when an object cannot be made.
Zizuz::PRendering::PEffectVariant* buildGenericShaderEffect(Zizuz::PCluster& cluster, const char* const* techniques,
                                                            std::uint32_t techniqueCount);

// The effect as a cluster file; problems of the graph writer go to problems.
std::vector<std::uint8_t> writeGenericShaderCluster(ByteOrder order, const char* const* techniques,
                                                    std::uint32_t techniqueCount,
                                                    std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools
