// The map's materials: the effect the demo's map objects draw with, its
// programs compiled at build time from shaders/map. The map material draws
// in "Opaque" and "OpaqueAlphaTest" (alpha below the threshold dropped),
// into the three scene targets while "USE_MRT" is on, for one mesh or for
// the instances of an instance group, darkened where the sun's shadow map
// covers it, and casts into the shadow map in "Shadow". The water material
// draws in "OpaqueReflection" and mixes the reflection slot's picture in.
#pragma once

#include <cstdint>

#include "tools/cluster/draw_fixture.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {

// The material's parameters, at these bytes of its buffer.
namespace MapMaterialLayout {
constexpr std::uint32_t kColour = 32;          // "DiffuseColour", four floats
constexpr std::uint32_t kTexture = 48;         // "DiffuseTexture"
constexpr std::uint32_t kSampler = 72;         // "DiffuseSampler"
constexpr std::uint32_t kAlphaThreshold = 96;  // "AlphaThreshold"
constexpr std::uint32_t kShadowDensity = 100;  // "ShadowDensity": how much the shadow takes away
constexpr std::uint32_t kReflectivity = 104;   // "Reflectivity": how much of the reflection shows
constexpr std::uint32_t kMaterialBytes = 112;
}  // namespace MapMaterialLayout

enum class MapMaterialKind : std::uint8_t { kMap, kWater };

struct MapMaterial {
    Zizuz::PRendering::PEffectVariant* m_variant = nullptr;
    Zizuz::PRendering::PMaterial* m_material = nullptr;
    // The material's texture (4 x 4 "RGBA8" until given other dimensions).
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
};

// The effect, its variant, programs and a material (white, threshold 0,
// shadow density 0.5, reflectivity 0.75) in the cluster; false when an
// object cannot be made. Needs the rendering module: the water reads the
// scene constants' layout.
bool buildMapMaterial(Zizuz::PCluster& cluster, MapMaterial& out, MapMaterialKind kind = MapMaterialKind::kMap);

// The drawing fixture that builds meshes on the material: its variant,
// material and texture.
ZizuzTools::DrawFixture mapMaterialFixture(const MapMaterial& map);

}  // namespace DemoTool
