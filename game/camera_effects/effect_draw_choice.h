// The texture side of drawing one effect node: the blend state its first
// texture layer asks for, the sprite view, and the multi-texture technique
// with its combine parameters. The node draw applies what these return.
#pragma once

#include <cstdint>

class EffectNode;
class KX3EffectData;
struct EffectTextureLayer;

// Blend factors and operations in the renderer's numbering.
struct EffectBlendState {
    bool enabled = false;
    std::uint32_t colourSource = 6;
    std::uint32_t colourDestination = 7;
    std::uint32_t alphaSource = 1;
    std::uint32_t alphaDestination = 1;
    std::uint32_t colourOperation = 0;
    std::uint32_t alphaOperation = 0;
};

struct EffectTechniqueChoice {
    char name[48] = {};
    // The technique's number in the generic shader's list, -1 when absent.
    std::int32_t number = -1;
    // False: the combination has no technique (logged by the caller) and
    // name is the plain multi-texture one.
    bool supported = true;
    static constexpr std::uint32_t kNoLayer = 65535;
    // Combine modes of the second and third layers, kNoLayer for none.
    std::uint32_t second = kNoLayer;
    std::uint32_t third = kNoLayer;
    // The layer whose two combine floats the shader gets, or null.
    const EffectTextureLayer* combineLayer = nullptr;
};

namespace EffectDrawChoice {

// By layer 0's mode: 1 blend, 2 add, 3 multiply, 4 subtract, others off.
EffectBlendState blendState(std::uint16_t mode);
// The node's first layer, or the stand-in for a node without layers.
const EffectTextureLayer& firstLayer(const EffectNode& node, const EffectTextureLayer& defaultLayer);
// 1 when the layer's view selector is 1, else 0.
std::int32_t spriteViewIndex(const EffectTextureLayer& layer);
// The technique of a render-kind-5 node; thirdSlotTexture tells whether the
// node work holds a texture for its third layer.
EffectTechniqueChoice multiTexture(const EffectNode& node, bool thirdSlotTexture);
// The level-1 line of a combination without a technique; the node draw
// logs it at every draw of such a node.
void reportUnsupported(const KX3EffectData* effect, const EffectNode& node, std::uint16_t firstMode,
                       const EffectTechniqueChoice& choice);
// The generic shader's number of a technique name, -1 when not listed.
std::int32_t techniqueNumber(const char* name);

}  // namespace EffectDrawChoice
