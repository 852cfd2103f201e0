// The terrain's shader effect: the composite pass that fills the composite
// texture cache's pages and the "Opaque" pass that draws the render nodes'
// grid, with their programs compiled at build time.
#pragma once

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
}
}  // namespace Zizuz

namespace ZizuzTools {

// The effect made live in cluster (its variant), or null.
Zizuz::PRendering::PEffectVariant* buildTerrainEffect(Zizuz::PCluster& cluster);

}  // namespace ZizuzTools
