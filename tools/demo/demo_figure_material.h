// The figures' material: one effect whose vertex program skins each vertex
// by up to four bones of its segment (kFigureBoneSlots at most) and whose
// pixel program lights the palette's colours by a fixed light, tinted by
// the instance's colour (the characters' colour and fade); it draws in the
// characters' pass "OpaqueChr", blending by that colour's alpha, casts
// into the shadow map in "Shadow" and draws alone in "PortraitOpaque" (a
// portrait, a view of its own such as the fishing game's). Culling is left to the field (the
// figures wind their outer faces counter-clockwise).
#pragma once

#include <cstdint>

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {

// Bone matrices a segment may use.
constexpr std::uint32_t kFigureBoneSlots = 32;
// A vertex: position, normal, texture coordinate, four bone indices and
// their weights, all floats.
constexpr std::uint32_t kFigureVertexStride = 64;

struct FigureMaterial {
    Zizuz::PRendering::PEffectVariant* m_variant = nullptr;
    Zizuz::PRendering::PMaterial* m_material = nullptr;
    // The palette (4 x 4 "RGBA8" until given other dimensions).
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
};

// The share of a colour the figures' light leaves on a face of the unit
// normal (the pixel program's own formula): an ambient share and the rest
// by the light's angle.
float figureLightShare(float nx, float ny, float nz);

// The effect, its variant, programs and a white material in the cluster;
// false when an object cannot be made. Needs the rendering module.
bool buildFigureMaterial(Zizuz::PCluster& cluster, FigureMaterial& out);

}  // namespace DemoTool
