/*
 * Turns the texture layers of an effect node into draw settings: blend state, sprite view and a
 * generic-shader technique. multiTexture reads layers 1 and 2 through combineMode, spells a
 * technique name from their mode letters and finds its number with techniqueNumber. Nothing is
 * kept between calls, but firstLayer's result and the combineLayer pointer refer to layers held
 * elsewhere, so they must not outlive them.
 */
#include "game/camera_effects/effect_draw_choice.h"

#include <cstdio>
#include <cstring>

#include "game/camera_effects/effect_data.h"
#include "framework/core/text_helpers.h"
#include "game/draw/generic_shader.h"

namespace {

constexpr const char* kPlain = "PositionNormalTextureColor3DMT_________";

// A missing layer, the mode 65535 and an unnamed layer in mode 2 combine
// nothing.
std::uint32_t combineMode(const EffectNode& node, std::uint32_t layer) {
    if (layer >= node.textureLayers.count()) {
        return EffectTechniqueChoice::kNoLayer;
    }
    const EffectTextureLayer& l = node.textureLayers[layer];
    if (l.mode == EffectTechniqueChoice::kNoLayer || (l.name[0] == '\0' && l.mode == 2)) {
        return EffectTechniqueChoice::kNoLayer;
    }
    return l.mode;
}

char letter(std::uint32_t mode) {
    static const char kLetters[] = "_BAMSNDU";
    // Mode 1 gives B and mode 6 gives D; anything above 7, kNoLayer included, falls back to the
    // underscore that mode 0 has.
    return mode <= 7 ? kLetters[mode] : '_';
}

}  // namespace

namespace EffectDrawChoice {

// The cases set just the fields that differ from the struct's defaults: mode 2 blends with colour
// source 6 and destination 1, while the alpha factors stay 1 and 1.
EffectBlendState blendState(std::uint16_t mode) {
    EffectBlendState state;
    switch (mode) {
    case 1:
        state.enabled = true;
        break;
    case 2:
        state.enabled = true;
        state.colourDestination = 1;
        break;
    case 3:
        state.enabled = true;
        state.colourSource = 0;
        state.colourDestination = 2;
        break;
    case 4:
        state.enabled = true;
        state.colourDestination = 1;
        state.colourOperation = 2;
        state.alphaOperation = 2;
        break;
    default:
        break;
    }
    return state;
}

const EffectTextureLayer& firstLayer(const EffectNode& node, const EffectTextureLayer& defaultLayer) {
    return node.textureLayers.count() != 0 ? node.textureLayers[0] : defaultLayer;
}

std::int32_t spriteViewIndex(const EffectTextureLayer& layer) { return layer.viewSelector == 1 ? 1 : 0; }

void reportUnsupported(const KX3EffectData* effect, const EffectNode& node, std::uint16_t firstMode,
                       const EffectTechniqueChoice& choice) {
    // The precision stops the node name at 16 characters, so a name that fills its field needs no
    // terminator here.
    frameworkLog(1, "%s (%.16s)(id:%d): マルチテクスチャ合成方法の組み合わせが対応していません。(%d,%d,%d)\n",
                 effect != nullptr ? effect->name : "", node.name, static_cast<int>(node.id), firstMode,
                 static_cast<int>(choice.second), static_cast<int>(choice.third));
}

std::int32_t techniqueNumber(const char* name) {
    for (std::uint32_t n = 0; n < kGenericTechniqueCount; ++n) {
        if (std::strcmp(kGenericTechniques[n], name) == 0) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

EffectTechniqueChoice multiTexture(const EffectNode& node, bool thirdSlotTexture) {
    EffectTechniqueChoice choice;
    const std::uint32_t f = combineMode(node, 1);
    const std::uint32_t g = combineMode(node, 2);
    choice.second = f;
    choice.third = g;
    const bool gNamed = g >= 1 && g <= 7;
    if (f >= 1 && f <= 5) {
        if (gNamed) {
            // Modes 1 and 2 give PositionNormalTextureColor3DMT_B_xA_x__, 39 characters, which
            // fits the 48-byte name with its terminator.
            std::snprintf(choice.name, sizeof choice.name, "PositionNormalTextureColor3DMT_%c_x%c_x__", letter(f),
                          letter(g));
        } else {
            std::snprintf(choice.name, sizeof choice.name, "PositionNormalTextureColor3DMT_%c_x__x__", letter(f));
        }
    } else if (f == 6) {
        // None is above 7 too.
        if (!thirdSlotTexture || g >= 7) {
            std::snprintf(choice.name, sizeof choice.name, "PositionNormalTextureColor3DMT_D_x__x__");
        } else if (g == 2 || g == 5) {
            std::snprintf(choice.name, sizeof choice.name, "PositionNormalTextureColor3DMT_D_x%c_x__", letter(g));
        } else {
            choice.supported = false;
            std::snprintf(choice.name, sizeof choice.name, "%s", kPlain);
        }
    } else {
        std::snprintf(choice.name, sizeof choice.name, "PositionNormalTextureColor3DMT___x__x__");
    }
    // Mode 6 can come only from an existing layer 1, so the index is in range. It wins over the
    // third layer, and the pointer is set for unsupported combinations too.
    if (f == 6) {
        choice.combineLayer = &node.textureLayers[1];
    } else if ((g == 6 || g == 7) && node.textureLayers.count() > 2) {
        choice.combineLayer = &node.textureLayers[2];
    }
    choice.number = techniqueNumber(choice.name);
    return choice;
}

}  // namespace EffectDrawChoice
