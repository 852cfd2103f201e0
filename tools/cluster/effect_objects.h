// The effect objects the fixtures and the demo's materials share: an effect
// whose one variant sits in an instance list of the cluster, and a
// material's texture parameter bound to a texture.
#pragma once

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffect;
class PEffectVariant;
class PMaterial;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

// The effect's first variant, made in an instance list of its own in the
// cluster and entered as the effect's variant 0 (which must exist); null
// when the list cannot be made.
Zizuz::PRendering::PEffectVariant* placeFirstVariant(Zizuz::PCluster& cluster, Zizuz::PRendering::PEffect& effect);

// The effect named by the file with room for one variant over one context
// switch of no words; false when an array or the name cannot be stored.
bool fillPlainEffect(Zizuz::PRendering::PEffect& effect, const char* effectFile);

// The texture bound to the material's texture parameter of that name;
// false when the variant has no such parameter.
bool bindMaterialTexture(Zizuz::PRendering::PMaterial& material, const Zizuz::PRendering::PEffectVariant& variant,
                         const char* parameter, Zizuz::PRendering::PTexture2D* texture);

}  // namespace ZizuzTools
