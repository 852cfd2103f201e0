/*
 * Describes a post-process effect for the effect writer: a parameter list and a list of named
 * techniques over precompiled shader programs. One macro list names the programs, and expanding it
 * declares a byte array and a length for each; PROGRAM pairs the two again where a technique takes
 * a program. postFxEffectDescription() lists textures, then values, then samplers under the names
 * of ShaderInstancePostFX, and adds techniques that share one vertex program. The description is
 * built afresh on each call and returned by value.
 */
#include "tools/demo/demo_postfx.h"

#include <cstdint>

#include "engine/rendering/shader_definitions.h"
#include "game/app/shader_instance_post_fx.h"
#include "tools/cluster/pass_building.h"

// A technique can use a program only if it is in this list, and a listed name needs both its array
// and its StoredLength defined in Zizuz::PRendering for the link to succeed.
#define DEMO_POSTFX_PROGRAMS(X)                                                                                 \
    X(kPostFullScreenVertex) X(kDemoPostFxCopyPixel) X(kDemoPostFxFillAlphaOnePixel) X(kDemoPostFxHighPassPixel)   \
    X(kDemoPostFxComposePixel) X(kDemoPostFxComposeGlowPixel) X(kDemoPostFxComposeFadePixel)                   \
    X(kDemoPostFxComposeGlowFadePixel) X(kDemoPostFxBlurXPixel) X(kDemoPostFxBlurYPixel)                        \
    X(kDemoPostFxBlurXMergePixel) X(kDemoPostFxBlurYMergePixel) X(kDemoPostFxBlurCopyPixel)                     \
    X(kDemoPostFxGammaPixel) X(kDemoPostFxDepthPixel) X(kDemoPostFxComposeMatrixPixel)                         \
    X(kDemoPostFxComposeGlowMatrixPixel) X(kDemoPostFxComposeFocusPixel) X(kDemoPostFxComposeGlowFocusPixel)        \
    X(kDemoPostFxComposeFocusFadePixel) X(kDemoPostFxComposeGlowFocusFadePixel)                                 \
    X(kDemoPostFxComposeFocusMatrixPixel) X(kDemoPostFxComposeGlowFocusMatrixPixel)

namespace Zizuz {
namespace PRendering {
// The array's size is left open, so sizeof can't give it and the length has to come from the
// second symbol.
#define DECLARE_PROGRAM(name)          \
    extern const unsigned char name[]; \
    extern const std::uint32_t name##StoredLength;
DEMO_POSTFX_PROGRAMS(DECLARE_PROGRAM)
#undef DECLARE_PROGRAM
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {
namespace {

using namespace Zizuz::PRendering;
using ZizuzTools::PostEffectParameter;
using ZizuzTools::PostEffectProgram;
using ZizuzTools::PostEffectTechnique;

// The argument has to be the array's bare identifier, since the suffix is pasted to it.
#define PROGRAM(name) PostEffectProgram{name, name##StoredLength}

PostEffectTechnique fullScreen(const char* name, PostEffectProgram pixel) {
    return {name, PROGRAM(kPostFullScreenVertex), pixel, PostEffectProgram{}, {}};
}

// The first ten parameters are textures, the next twenty values of four
// floats, the last four samplers (the shader instance's order).
constexpr std::uint32_t kTextureParameters = 10;

}  // namespace

ZizuzTools::PostEffectDescription postFxEffectDescription() {
    ZizuzTools::PostEffectDescription description;
    description.m_file = "postfx.fx";
    // Position alone decides the kind: n 0 to 9 become textures, n from 10 on values of four
    // floats. If a name crosses that border in kParameterNames, kTextureParameters has to follow.
    for (std::uint32_t n = 0; n < ShaderInstancePostFX::kParameterCount; ++n) {
        const char* name = ShaderInstancePostFX::kParameterNames[n];
        description.m_parameters.push_back(
            n < kTextureParameters
                ? PostEffectParameter{name, ZizuzTools::kPostParameterTexture, kShaderDataTypeNone, 24}
                : PostEffectParameter{name, ZizuzTools::kPostParameterValue, ZizuzTools::kDataFloat4, 16});
    }
    for (const char* name : ShaderInstancePostFX::kSamplerNames) {
        description.m_parameters.push_back({name, ZizuzTools::kPostParameterSampler, kShaderDataTypeNone, 24});
    }
    // The letters of a ComposeScene name stand at fixed places, with an underscore for a feature
    // left out: G takes a Glow program, z a Focus one, M a Matrix one and i a Fade one, so SG_z_i
    // is ComposeGlowFocusFade. M and i don't occur together. The two depth techniques share one
    // program.
    description.m_techniques = {
        fullScreen("CopyBuffer", PROGRAM(kDemoPostFxCopyPixel)),
        fullScreen("CopyBuffer_FillAlphaOne", PROGRAM(kDemoPostFxFillAlphaOnePixel)),
        fullScreen("CopyBuffer_ExtractHighPass", PROGRAM(kDemoPostFxHighPassPixel)),
        fullScreen("ComposeScene_S_____", PROGRAM(kDemoPostFxComposePixel)),
        fullScreen("ComposeScene_SG____", PROGRAM(kDemoPostFxComposeGlowPixel)),
        fullScreen("ComposeScene_S____i", PROGRAM(kDemoPostFxComposeFadePixel)),
        fullScreen("ComposeScene_SG___i", PROGRAM(kDemoPostFxComposeGlowFadePixel)),
        fullScreen("ComposeScene_S___M_", PROGRAM(kDemoPostFxComposeMatrixPixel)),
        fullScreen("ComposeScene_SG__M_", PROGRAM(kDemoPostFxComposeGlowMatrixPixel)),
        // A map's depth of field ("DOF" enabled) asks for the 'z' variants.
        fullScreen("ComposeScene_S__z__", PROGRAM(kDemoPostFxComposeFocusPixel)),
        fullScreen("ComposeScene_SG_z__", PROGRAM(kDemoPostFxComposeGlowFocusPixel)),
        fullScreen("ComposeScene_S__z_i", PROGRAM(kDemoPostFxComposeFocusFadePixel)),
        fullScreen("ComposeScene_SG_z_i", PROGRAM(kDemoPostFxComposeGlowFocusFadePixel)),
        fullScreen("ComposeScene_S__zM_", PROGRAM(kDemoPostFxComposeFocusMatrixPixel)),
        fullScreen("ComposeScene_SG_zM_", PROGRAM(kDemoPostFxComposeGlowFocusMatrixPixel)),
        fullScreen("GaussianBlurX", PROGRAM(kDemoPostFxBlurXPixel)),
        fullScreen("GaussianBlurY", PROGRAM(kDemoPostFxBlurYPixel)),
        fullScreen("GaussianBlurXMergeGodray", PROGRAM(kDemoPostFxBlurXMergePixel)),
        fullScreen("GaussianBlurYCombine", PROGRAM(kDemoPostFxBlurYMergePixel)),
        fullScreen("GaussianBlurCopy2X", PROGRAM(kDemoPostFxBlurCopyPixel)),
        fullScreen("ResolveMSAADepthBuffer", PROGRAM(kDemoPostFxDepthPixel)),
        fullScreen("DownsampleDepthBuffer", PROGRAM(kDemoPostFxDepthPixel)),
        fullScreen("GammaCorrection", PROGRAM(kDemoPostFxGammaPixel)),
    };
    return description;
}

}  // namespace DemoTool
