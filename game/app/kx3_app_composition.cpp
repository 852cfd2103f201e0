// The post-process composition: copies, depth passes, the separable blur,
// the final composition and gamma correction, each one full-screen draw of
// the post-process shader's mesh with a technique chosen by name.
#include "game/app/kx3_app_composition.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/profiler.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"

using Zizuz::PRendering::PRenderTarget;
using Zizuz::Math::Vector3;
using Zizuz::PRendering::PTextureCommonBase;

namespace {

// Set in the flags of copyBuffer and composeScene when the picture fills only the render scale's
// part of its texture; slot 11 then narrows the read to that part.
constexpr std::uint32_t kScaledSource = 0x10000000;
// Value slot n of the composition is parameter 10 + n; texture slot n is parameter n.
constexpr std::uint32_t kValueSlot = 10;
constexpr float kProfileColour[3] = {0.6f, 0.3f, 0.9f};
// The blur's flag for a source that stands as the scene does (bit 0 is the
// variant without alpha).
constexpr std::uint32_t kBlurUprightSource = 0x2;

struct CopyTechnique {
    std::uint32_t flag;
    const char* name;
};
// The order is the priority, because the first entry whose bit is set wins: 0x2 together with 0x8
// picks CopyBuffer_FillAlphaOne. Bit 0 is not listed, as it chooses the shader group instead.
constexpr CopyTechnique kCopyTechniques[] = {
    {0x2, "CopyBuffer_FillAlphaOne"},    {0x8, "CopyBuffer_ExtractHighPass"}, {0x4, "CopyBuffer_ShowAlpha"},
    {0x10, "CopyBuffer_SSAO_Generate"},  {0x20, "CopyBuffer_SSAO_Correct"},  {0x40, "CopyBuffer_SSAO_Blend"},
    {0x80, "CopyBuffer_SSAO_Debug"},     {0x400, "CopyBuffer_DecodeVelocity"}, {0x1000, "CopyBuffer_FXAA"},
    {0x2000, "CopyBuffer_SMAA_1ST"},     {0x4000, "CopyBuffer_SMAA_2ND"},     {0x8000, "CopyBuffer_SMAA_3RD"},
};

// A null target returns false before the sizes are written, so callers either preset defaults or
// act on the result.
bool sizeOf(const PRenderTarget* target, std::uint32_t& width, std::uint32_t& height) {
    return target != nullptr && Zizuz::PRendering::getRenderTargetDrawableSize(*target, &width, &height);
}

bool sizeOf(const PTextureCommonBase* texture, std::uint32_t& width, std::uint32_t& height) {
    // Every texture of the chain is two-dimensional.
    const auto* plane = static_cast<const Zizuz::PRendering::PTexture2DBase*>(texture);
    // The cast keeps a null pointer null, so testing after it is enough. The sizes are then left
    // as the caller set them.
    if (plane == nullptr) {
        return false;
    }
    width = plane->m_width;
    height = plane->m_height;
    return true;
}

// A missing target gives a null texture, which setPostFxTexture skips.
PTextureCommonBase* textureOf(PRenderTarget* target) { return target != nullptr ? target->m_texture : nullptr; }

// A point's depth as the depth buffer holds it made linear, over the far
// plane: from near / far at the near plane to 1 at the far one.
float focusDepth(const KX3CameraMngr& camera, const Vector3& point) {
    const Zizuz::Math::Vector4 clip = camera.m_viewProjectionMatrix * Zizuz::Math::Vector4(point, 1.0f);
    // Keeps the division below away from zero and from negative values for a point at or behind
    // the eye.
    const float w = std::max(clip.getW(), 1.1920929e-7f);
    const float n = camera.m_nearPlane;
    const float f = camera.m_farPlane;
    // z / w is brought from -1..1 to 0..1 first. With near 1 and far 100, a stored depth of 0
    // gives 0.01, 0.5 gives about 0.0198 and 1 gives 1.
    return -(n * f / ((clip.getZ() / w * 0.5f + 0.5f) * (f - n) - f)) / f;
}

// A GPU scope that closes itself.
class GpuScope {
public:
    explicit GpuScope(const char* name)
        : m_scope(Zizuz::PProfiling::beginProfileScope(name, 1, kProfileColour, Zizuz::PProfiling::kFirstGpuScopeId, 0)) {}
    // Runs on every way out of the block, including the early returns in composeScene. A scope
    // that was not opened is not closed.
    ~GpuScope() {
        if (m_scope != nullptr) {
            Zizuz::PProfiling::endProfileScope(m_scope);
        }
    }
    // A copy would end the same profile scope twice.
    GpuScope(const GpuScope&) = delete;
    GpuScope& operator=(const GpuScope&) = delete;

private:
    Zizuz::PProfiling::PProfileScope* m_scope;
};

// Slots are the composition's own numbers: slot 11 reaches the shader as parameter 21. The group
// picks the mesh instance, so the same slot can hold different values in different groups.
void setValueSlot(KX3App& app, std::uint32_t slot, std::uint32_t group, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    ShaderInstancePostFX& postFx = app.getPostFx();
    postFx.setParameter(kValueSlot + slot, postFx.getMeshInstance(group), value);
}

// Slot 13: the focus point's depth, one over the depth span of the focus
// distance beyond it, and the range; slot 14 the near and far planes, by
// which the shader makes the depth buffer's values linear the same way.
// The override's values, else the map's: its range is the distance from
// the camera, its ratio the range.
void setFocusValues(KX3App& app, std::uint32_t group) {
    const KX3App::DepthOfFieldParameters& dof = app.getDepthOfField();
    const bool overridden = dof.overrideSwitch != 0;
    const float range = overridden ? dof.focusRange : app.getMapDofRatio();
    const float distance = overridden ? dof.focusDistance : app.getMapDofRange();
    const KX3CameraMngr* camera = app.getCameraMngr();
    if (camera == nullptr) {
        // No view to focus in: the scene stays sharp.
        setValueSlot(app, 13, group, 0.0f, 0.0f, range, 0.0f);
        return;
    }
    // The map's settings carry no mode, so without an override the focus stays at the eye.
    const std::int32_t mode = overridden ? dof.mode : 0;
    // The view's third axis runs from the target to the eye.
    const Zizuz::Math::Matrix4 view = camera->getWorldTransform().m_matrix.toMatrix4();
    const Vector3 eye = view.getCol(3).getXYZ();
    const Vector3 forward = -Zizuz::Math::normalize(view.getCol(2).getXYZ());
    // The starting point lies just ahead of the eye, since with a perspective projection w would
    // be zero at the eye itself. It stays in use for modes other than 1 and 3, and for mode 3 when
    // the field map is missing or does not find the character.
    Vector3 focus = eye + forward * 0.0001f;
    FieldCharacterState character;
    if (mode == 1) {
        const float* target = camera->getOutput().target;
        focus = Vector3(target[0], target[1], target[2]);
    } else if (mode == 3 && app.getFieldMap() != nullptr &&
               app.getFieldMap()->findCharacterState(dof.focusCharacter, character)) {
        focus = Vector3(character.position[0], character.position[1], character.position[2]);
    }
    // The distance is measured along the view direction from the focus point, not from the eye.
    // Depths of 0.1 at the focus and 0.3 at its far end give a span of 0.2 and send 5; a zero span
    // sends 0 instead of dividing.
    const float depth = focusDepth(*camera, focus);
    const float span = focusDepth(*camera, focus + forward * distance) - depth;
    setValueSlot(app, 13, group, depth, span != 0.0f ? 1.0f / span : 0.0f, range, 0.0f);
    setValueSlot(app, 14, group, camera->m_nearPlane, camera->m_farPlane, 0.0f, 0.0f);
}

}  // namespace

// Flags that match no entry, such as bit 0 or the scaled-source bit alone, give the plain copy.
const char* copyBufferTechnique(std::uint32_t flags) {
    for (const CopyTechnique& technique : kCopyTechniques) {
        if ((flags & technique.flag) != 0) {
            return technique.name;
        }
    }
    return "CopyBuffer";
}

// composeScene writes slot 2 with a zero x when it glows, so the threshold has to be set again
// before the next high-pass copy in the same group.
void setHighPassThreshold(KX3App& app, std::uint32_t group, float threshold) {
    // Slot 2's x: the composition's glow slot uses only its w.
    setValueSlot(app, 2, group, threshold, 0.0f, 0.0f, 0.0f);
}

// Returns either a fixed name or the caller's buffer, so the buffer must live as long as the name
// is used. The distorting variants take precedence in the order whirl, warp, motion, and the glow
// and depth-of-field letters are dropped for them.
const char* composeSceneTechnique(const ComposeVariants& v, char (&buffer)[32]) {
    if (v.filter && v.whirl) {
        return v.filterDepth ? "ComposeScene_WhirlPinchD" : "ComposeScene_WhirlPinch";
    }
    if (v.filter && v.warp) {
        if (v.filterDepth) {
            return v.colourMatrix ? "ComposeScene_UVWarpDM" : "ComposeScene_UVWarpD";
        }
        return v.colourMatrix ? "ComposeScene_UVWarpM" : "ComposeScene_UVWarp";
    }
    if (v.filter && v.motion) {
        return "ComposeScene_MotionBlur";
    }
    // A distortion without the filter has no technique of its own and falls back to the plain
    // composition.
    if (v.whirl || v.warp || v.motion) {
        return "ComposeScene_S_____";
    }
    // Five letters in fixed places follow the S. Glow, depth of field and colour matrix together
    // give ComposeScene_SG_zM_, which is 19 characters and fits the buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, "ComposeScene_S%c%c%c%c%c", v.glow ? 'G' : '_',
                  v.filterDepth ? 'd' : (v.filter ? 'C' : '_'), v.depthOfField ? 'z' : '_', v.colourMatrix ? 'M' : '_',
                  v.crossFade ? 'i' : '_');
    return buffer;
}

// Binds the targets, begins a scene, draws the group's mesh with the named technique, then unbinds
// and restores. The first error is returned, but the cleanup runs in any case. The textures and
// values of the group must be set beforehand.
Zizuz::PResult KX3App::drawPostFxPass(PRenderTarget* colour, PRenderTarget* depth, std::uint32_t group,
                                      const char* technique, std::uint32_t beginFlags, const std::uint32_t* area) {
    Zizuz::PRendering::PRenderer& r = renderer;
    // At the end both the viewport and the scissor are set to this rectangle, so a caller that
    // needs a narrower scissor has to set it again.
    const std::int32_t saved[4] = {r.m_viewport[0], r.m_viewport[1], r.m_viewport[2], r.m_viewport[3]};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The size comes from the work area if there is one, else from the colour target, else from
    // the depth target of a depth-only pass.
    if (area != nullptr) {
        width = area[0];
        height = area[1];
    } else if (!sizeOf(colour != nullptr ? colour : depth, width, height)) {
        // The back buffer: the window's size, which the command line or a
        // resize may have made other than the settings' resolution.
        width = getWidth();
        height = getHeight();
    }
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PRendering::initRenderTargetBinding(binding, colour, 0);
    Zizuz::PRendering::PRenderTargetBindingRecord depthBinding;
    Zizuz::PRendering::initRenderTargetBinding(depthBinding, depth, 0);
    Zizuz::PResult result = r.setColourTarget(colour != nullptr ? &binding : nullptr, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = r.setDepthTarget(depth != nullptr ? &depthBinding : nullptr);
    }
    // A work area lies at the target's top left, where the passes' scale
    // and bias read it; the renderer counts viewport rows from the bottom.
    std::int32_t bottom = 0;
    // For an area 540 rows high in a target of 1024 the viewport starts at row 484, which puts the
    // area at the top. Without an area it starts at 0.
    if (std::uint32_t targetWidth = 0, targetHeight = 0;
        area != nullptr && sizeOf(colour != nullptr ? colour : depth, targetWidth, targetHeight) && targetHeight > height) {
        bottom = static_cast<std::int32_t>(targetHeight - height);
    }
    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    Zizuz::PRendering::PSceneRenderPassType* previous = r.m_sceneRenderPass;
    // The chain stops at the first failure, so the block, with its endScene, is entered only after
    // a scene has really begun.
    if (result == Zizuz::ZE_RESULT_NO_ERROR && (result = r.setViewport(0, bottom, w, h)) == Zizuz::ZE_RESULT_NO_ERROR &&
        (result = r.setScissor(0, bottom, w, h)) == Zizuz::ZE_RESULT_NO_ERROR &&
        (result = r.beginScene(beginFlags)) == Zizuz::ZE_RESULT_NO_ERROR) {
        if (area != nullptr) {
            // The begin takes the whole target: the part is set inside it.
            (void)r.setViewport(0, bottom, w, h);
            (void)r.setScissor(0, bottom, w, h);
        }
        (void)r.setBlendMode(false, 6, 7);
        (void)r.setDepthTest(depth != nullptr, 7);
        (void)r.setDepthWrite(depth != nullptr);
        (void)r.setCullMode(0);
        r.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(technique);
        const ShaderInstancePostFX::Variant& variant = m_postFx.getVariant(group);
        // A group without a mesh instance or without this technique draws nothing and still
        // reports success; the target then holds whatever the begin left in it.
        if (variant.m_meshInstance != nullptr && m_postFx.hasTechnique(group, r.m_sceneRenderPass, technique)) {
            Zizuz::PRendering::PMaterialSelectorMaterialSet selector(
                const_cast<Zizuz::PGeometry::PMaterialSet*>(&variant.m_materials));
            result = Zizuz::PRendering::renderMeshInstance(r, variant.m_meshInstance, &selector, nullptr,
                                                           Zizuz::PRendering::getFrameStamp(r));
        }
        // The pass type is shared renderer state and is put back even when the draw failed.
        r.m_sceneRenderPass = previous;
        // A begun scene must be ended after a failed draw too. The draw's error is the one kept;
        // the end's result counts only if the draw succeeded.
        const Zizuz::PResult ended = r.endScene();
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            result = ended;
        }
    }
    (void)r.setColourTarget(nullptr, 0);
    (void)r.setDepthTarget(nullptr);
    (void)r.setViewport(saved[0], saved[1], saved[2], saved[3]);
    (void)r.setScissor(saved[0], saved[1], saved[2], saved[3]);
    return result;
}

void KX3App::setPostFxValue(std::uint32_t slot, std::uint32_t group, float x, float y, float z, float w) {
    setValueSlot(*this, slot, group, x, y, z, w);
}

void KX3App::setPostFxTexture(std::uint32_t slot, std::uint32_t group, PTextureCommonBase* texture,
                              std::uint32_t sampler) {
    // A null texture leaves the slot as it was, so the texture bound there earlier stays in place.
    if (texture != nullptr) {
        (void)m_postFx.bindTexture(slot, m_postFx.getMeshInstance(group), texture, sampler);
    }
}

Zizuz::PResult KX3App::copyBuffer(PRenderTarget* output, PTextureCommonBase* source, std::uint32_t flags) {
    // Bit 0 selects group 0 or 1; the other flags choose the technique and how the source is read.
    const std::uint32_t group = flags & 1;
    std::uint32_t sourceWidth = 1;
    std::uint32_t sourceHeight = 1;
    (void)sizeOf(source, sourceWidth, sourceHeight);
    std::uint32_t outWidth = 0;
    std::uint32_t outHeight = 0;
    if (!sizeOf(output, outWidth, outHeight)) {
        outWidth = getWidth();
        outHeight = getHeight();
    }
    const float scale = getPostProcessTargets().renderScale;
    // Sampler 1 is for a copy of texel to texel, 0 for one that changes size. A scaled source is
    // judged by the render scale instead, as its texture can have the output's size while only a
    // part of it is filled.
    std::uint32_t sampler = sourceWidth == outWidth && sourceHeight == outHeight ? 1 : 0;
    if ((flags & kScaledSource) != 0) {
        sampler = scale < 1.0f ? 0 : 1;
    }
    const float g = (flags & kScaledSource) != 0 ? scale : 1.0f;
    setPostFxTexture(0, group, source, sampler);
    // The size of a texel and the aspect ratio: a 1920 by 1080 source gives 1/1920, 1/1080 and
    // about 1.78. The lower limit of 1 avoids a division by zero.
    setPostFxValue(0, group, 1.0f / static_cast<float>(std::max(sourceWidth, 1u)),
                   1.0f / static_cast<float>(std::max(sourceHeight, 1u)),
                   static_cast<float>(sourceWidth) / static_cast<float>(std::max(sourceHeight, 1u)), 0.0f);
    // Scale in the first two values, bias in the last two. A render scale of 0.75 gives 0.75,
    // 0.75, 0 and 0.25, so u covers 0 to 0.75 and v covers 0.25 to 1, the top left part.
    setPostFxValue(11, group, g, g, 0.0f, 1.0f - g);
    const std::uint32_t begin = (flags & (0x2000 | 0x4000)) != 0 ? 1 : 0;
    return drawPostFxPass(output, nullptr, group, copyBufferTechnique(flags), begin);
}

// Writes depth alone, with no colour target. The scene's depth goes to slot 9 or to slot 1,
// depending on which of them the technique reads.
Zizuz::PResult KX3App::renderDepthPass(PRenderTarget* depth, const char* technique, bool multisampledSlot) {
    const PostProcessTargets& t = getPostProcessTargets();
    constexpr std::uint32_t group = 1;
    setPostFxTexture(0, group, textureOf(t.sceneColour), 1);
    setPostFxTexture(multisampledSlot ? 9 : 1, group, textureOf(t.sceneDepth), 1);
    const float g = t.renderScale;
    setPostFxValue(11, group, g, g, 0.0f, 1.0f - g);
    return drawPostFxPass(nullptr, depth, group, technique, 2);
}

Zizuz::PResult KX3App::downsampleDepth(PRenderTarget* depth) {
    const PRenderTarget* scene = getPostProcessTargets().sceneDepth;
    // Slot 9 is used for a scene depth of 2, 4 or 8 samples; a missing target counts as having
    // none and takes slot 1.
    const std::uint8_t samples = scene != nullptr ? scene->m_msaaType : 0;
    return renderDepthPass(depth, "DownsampleDepthBuffer", samples == 2 || samples == 4 || samples == 8);
}

Zizuz::PResult KX3App::resolveMsaaDepth(PRenderTarget* depth) {
    return renderDepthPass(depth, "ResolveMSAADepthBuffer", true);
}

// Blurs in work areas of the squares, passing the picture back and forth between A and B, and
// writes the output in the last pass alone. That lets source and output be the same texture, as
// composeScene does for the glow. Zero steps selects the glow's own sequence.
Zizuz::PResult KX3App::gaussianBlur(PRenderTarget* output, PTextureCommonBase* source, std::int32_t steps,
                                    float renderScale, float uFraction, float vFraction, std::uint32_t flags) {
    constexpr std::uint32_t group = 2;
    const PostProcessTargets& t = getPostProcessTargets();
    PRenderTarget* squareA = t.blurSquares[0];
    PRenderTarget* squareB = t.blurSquares[1];
    PRenderTarget* squareC = t.blurSquares[2];
    // Without the squares there is no blur: the output keeps its contents and the call counts as a
    // success.
    if (squareA == nullptr || squareB == nullptr || squareC == nullptr) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    const bool glowMode = steps == 0;
    const bool noAlpha = (flags & 1) != 0;
    const bool uprightSource = (flags & kBlurUprightSource) != 0;
    std::uint32_t squareWidth = 1024;
    std::uint32_t squareHeight = 1024;
    (void)sizeOf(squareA, squareWidth, squareHeight);
    std::uint32_t sourceWidth = 1;
    std::uint32_t sourceHeight = 1;
    (void)sizeOf(source, sourceWidth, sourceHeight);
    // The fractions say how much of a square is used. For a 1024 square, 0.9375 and 0.52734375
    // give an area of 960 by 540.
    const float u = uFraction;
    const float v = vFraction;
    // Every pass into a square draws its work area only: the passes map the
    // area's own part of their source onto it, so a pass over the whole
    // square would enlarge that part again each time.
    const std::uint32_t area[2] = {
        std::clamp(static_cast<std::uint32_t>(static_cast<float>(squareWidth) * std::min(u, 1.0f) + 0.5f), 1u, squareWidth),
        std::clamp(static_cast<std::uint32_t>(static_cast<float>(squareHeight) * std::min(v, 1.0f) + 0.5f), 1u, squareHeight)};
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;
    if (u < 1.0f || v < 1.0f) {
        // Square C is read only by the glow's combine, after the copy over
        // the whole square has written every texel of it: it is cleared only
        // when that copy cannot draw.
        const bool copyCoversC = glowMode && m_postFx.getMeshInstance(0) != nullptr && m_postFx.hasTechnique(
                                                 0, Zizuz::PRendering::findOrCreateSceneRenderPassType("CopyBuffer"),
                                                 "CopyBuffer");
        // Blur samples that reach past the edge of the area read this fill instead of the remains
        // of an earlier blur.
        const float fill = noAlpha ? 1.0f : 0.0f;
        for (PRenderTarget* square : {squareA, squareB, squareC}) {
            if (square == squareC && (copyCoversC || !glowMode)) {
                continue;
            }
            if ((result = clearTarget(square, fill, fill, fill, fill)) != Zizuz::ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    // First pass: from the source into square A. The blur's passes turn the
    // picture over once: a source that stands upright (the scene, for the
    // depth of field) is read turned over, from the top left part a render
    // scale below 1 fills, so that the result stands as the scene does.
    setPostFxTexture(0, group, source, 0);
    // With a render scale of 0.75, v runs from 1 down to 0.25, which is the filled top part read
    // upside down.
    if (uprightSource) {
        setPostFxValue(11, group, renderScale, -renderScale, 0.0f, 1.0f);
    } else {
        setPostFxValue(11, group, renderScale, renderScale, 0.0f, 0.0f);
    }
    // The size of the texture being read, here the source; it changes to the squares' size once
    // the passes read from those.
    setPostFxValue(12, group, static_cast<float>(sourceWidth), static_cast<float>(sourceHeight), 1.0f, 2.0f);
    const char* first = noAlpha ? "GaussianBlurXWithoutAlpha" : "GaussianBlurX";
    // The glow's first pass also takes in the god rays, an auxiliary scene target and the depth,
    // so the god-ray target must be ready before this call.
    if (glowMode) {
        first = "GaussianBlurXMergeGodray";
        setPostFxTexture(2, group, textureOf(t.godRay), 0);
        setPostFxTexture(3, group, textureOf(t.sceneAuxiliary[2]), 0);
        setPostFxTexture(1, group, textureOf(t.sceneDepth), 1);
    }
    if ((result = drawPostFxPass(squareA, nullptr, group, first, 0, area)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The first and last passes already make one horizontal and one vertical blur, so one step
    // needs no round here. Three steps run two rounds, three passes in each direction altogether.
    const std::int32_t iterations = glowMode ? 7 : std::clamp(steps, 1, 8) - 1;
    // From here on the passes read back the area at the top left of a square, hence the bias of 1
    // - v.
    setPostFxValue(11, group, u, v, 0.0f, 1.0f - v);
    setPostFxValue(12, group, static_cast<float>(squareWidth), static_cast<float>(squareHeight), 1.0f, 2.0f);
    // Each round reads A into B and then B into A, so no pass samples the target it draws to, and
    // the picture is in A when the loop ends, however many rounds ran.
    for (std::int32_t n = 0; n < iterations; ++n) {
        setPostFxTexture(0, group, textureOf(squareA), 0);
        if ((result = drawPostFxPass(squareB, nullptr, group, noAlpha ? "GaussianBlurYWithoutAlpha" : "GaussianBlurY", 0,
                                     area)) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        setPostFxTexture(0, group, textureOf(squareB), 0);
        if ((result = drawPostFxPass(squareA, nullptr, group, noAlpha ? "GaussianBlurXWithoutAlpha" : "GaussianBlurX", 0,
                                     area)) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Keeps the slightly blurred picture of the first round in C, for the last pass to combine
        // with the one blurred by all rounds. Group 0 is used so that group 2's values stay set
        // for the rounds still to come.
        if (glowMode && n == 0) {
            setPostFxTexture(0, 0, textureOf(squareA), 1);
            setPostFxValue(11, 0, 1.0f, 1.0f, 0.0f, 0.0f);
            // Drawn without an area: C gets the whole of A in the same layout, so slot 19 can
            // later address it with the same scale and bias as A.
            if ((result = drawPostFxPass(squareC, nullptr, 0, "CopyBuffer", 0)) != Zizuz::ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    setPostFxTexture(0, group, textureOf(squareA), 0);
    const char* last = noAlpha ? "GaussianBlurYWithoutAlpha" : "GaussianBlurY";
    if (glowMode) {
        last = "GaussianBlurYCombine";
        setPostFxTexture(2, group, textureOf(squareC), 0);
        setPostFxValue(19, group, u, v, 0.0f, 1.0f - v);
    }
    if ((result = drawPostFxPass(squareB, nullptr, group, last, 0, area)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    std::uint32_t outWidth = 1;
    std::uint32_t outHeight = 1;
    (void)sizeOf(output, outWidth, outHeight);
    // The sample offsets are doubled when only a part of the square is in use.
    const float k = m_blurCopyOffsetScale * ((u < 1.0f || v < 1.0f) ? 2.0f : 1.0f);
    const float c = m_blurCopyCentreWeight;
    setPostFxTexture(0, group, textureOf(squareB), 0);
    setPostFxValue(11, group, u, -v, 0.0f, 1.0f - v);
    // The centre sample weighs c and the rest is shared by four, so the weights add up to 1: a c
    // of 0.2 leaves 0.2 for each of the others.
    setPostFxValue(12, group, k * u / static_cast<float>(outWidth), k * v / static_cast<float>(outHeight), c,
                   (1.0f - c) * 0.25f);
    return drawPostFxPass(output, nullptr, group, noAlpha ? "GaussianBlurCopy2XWithoutAlpha" : "GaussianBlurCopy2X", 0);
}

// Clears by beginning and ending a scene in which nothing is drawn. Afterwards no colour target is
// bound, and the clear colour stays at these values.
Zizuz::PResult KX3App::clearTarget(PRenderTarget* target, float r, float g, float b, float a) {
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PRendering::initRenderTargetBinding(binding, target, 0);
    Zizuz::PResult result = renderer.setColourTarget(&binding, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR && (result = renderer.setClearColour(r, g, b, a)) == Zizuz::ZE_RESULT_NO_ERROR &&
        (result = renderer.beginScene(1)) == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.endScene();
    }
    (void)renderer.setColourTarget(nullptr, 0);
    return result;
}

// Must run before composeScene, which takes the fade colour from the member filled here and the
// kind from the flags. When it returns false, neither has been changed.
bool KX3App::fadeToComposite(std::uint32_t& flags) {
    const FadeChannels& fades = getFadeChannels();
    if (fades.state[0] == 0) {
        return false;
    }
    // A cross-fade fades from the captured picture by its progress; black
    // and white fades tint by their level. The captured-picture hold is
    // drawn as an overlay, never composed.
    const std::int32_t kind = fades.kind[0];
    if (kind != 0 && kind != 1 && kind != 3) {
        return false;
    }
    // Black for kind 0; kinds 1 and 3 use white.
    const float shade = kind == 0 ? 0.0f : 1.0f;
    m_compositionFade[0] = shade;
    m_compositionFade[1] = shade;
    m_compositionFade[2] = shade;
    m_compositionFade[3] = getFadeLevel(0, kind == 1 ? 0 : 1);
    // The bit is added to what the caller passed, and composeScene cross-fades only if the low two
    // bits are exactly 2, so they should come in clear.
    flags |= kind == 1 ? 2u : 1u;
    return true;
}

// Prepares the depth of field, the god-ray target and the glow, then draws one pass that combines
// them. An error in a preparing step returns at once, without composing.
Zizuz::PResult KX3App::composeScene(PRenderTarget* output, std::uint32_t fadeFlags, std::uint32_t groupFlags) {
    const PostProcessTargets& t = getPostProcessTargets();
    const std::uint32_t group = groupFlags & 1;
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;
    const std::uint32_t mapFlags = m_compositionMapFlags;
    const DepthOfFieldParameters& dof = m_depthOfField;
    ComposeVariants variants;
    // An override switches the effect on even where the map lacks it or it is suppressed, but the
    // global switch and a missing target rule it out in either case.
    variants.depthOfField = ((((mapFlags & 0x20) != 0) && dof.suppress == 0) || dof.overrideSwitch != 0) &&
                            !m_noDepthOfField && t.depthOfField != nullptr;
    if (variants.depthOfField) {
        GpuScope scope("_DOF");
        // The map's own depth of field blurs with one step; only an override sets more, up to 8.
        const std::int32_t steps = std::clamp(dof.overrideSwitch != 0 ? dof.blurSteps : 1, 1, 8);
        std::uint32_t width = 960;
        std::uint32_t height = 540;
        (void)sizeOf(t.depthOfField, width, height);
        // A target 960 wide uses 0.9375 of the square's assumed 1024, and the height follows at
        // 16:9. Wider targets stop at the full width.
        const float f = std::min(1.0f, static_cast<float>(width) / 1024.0f);
        if ((result = gaussianBlur(t.depthOfField, textureOf(t.sceneColour), steps, t.renderScale, f,
                                   f * 1080.0f / 1920.0f, kBlurUprightSource)) != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    {
        GpuScope scope("_Godray");
        if (m_godrayIntensity > 0.0f && !m_godrayLogged) {
            // God rays come later: the target is cleared as when they are off.
            frameworkLog(1, "KX3App::composeScene: god rays are not drawn yet\n");
            m_godrayLogged = true;
        }
        // This has to come before the glow, whose first pass merges this target; otherwise the
        // picture last left in it would be added.
        if (t.godRay != nullptr && (result = clearTarget(t.godRay, 0.0f, 0.0f, 0.0f, 0.0f)) != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    variants.glow = m_glowSwitch != 0 && m_glow.strength > 0.0f && t.glow != nullptr;
    if (variants.glow) {
        GpuScope scope("_Glow");
        std::uint32_t width = 960;
        std::uint32_t height = 540;
        (void)sizeOf(t.glow, width, height);
        // A quarter of the width but, by the factor 2 below, half of the height: a 960-wide target
        // gives 0.234375 and 0.263671875, an area of 240 by 270 in a 1024 square.
        const float u = 0.25f * std::min(1.0f, static_cast<float>(width) / 1024.0f);
        if ((result = gaussianBlur(t.glow, textureOf(t.glow), 0, 1.0f, u, u * 1080.0f / 1920.0f * 2.0f, 0)) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    variants.crossFade = (fadeFlags & 3) == 2;
    // The fourth value of the first vector is the switch: zero leaves the colour matrix out.
    variants.colourMatrix = m_colorMatrixA[3] != 0.0f;
    const float s = (groupFlags & kScaledSource) != 0 ? t.renderScale : 1.0f;
    setPostFxTexture(0, group, textureOf(t.sceneColour), 1);
    // The resolved depth is preferred; the scene's own depth stands in when there is none.
    setPostFxTexture(1, group, textureOf(t.resolvedDepth != nullptr ? t.resolvedDepth : t.sceneDepth), 1);
    setPostFxValue(1, group, m_sceneScale, 1.0f, 1.0f, 0.0f);
    setPostFxValue(11, group, s, s, 0.0f, 1.0f - s);
    // The slots of a variant that is off are not written and keep older contents. This relies on
    // the technique's name leaving that variant out.
    if (variants.glow) {
        setPostFxTexture(2, group, textureOf(t.glow), 0);
        setPostFxValue(2, group, 0.0f, 0.0f, 0.0f, m_glow.strength * m_glow.scale);
    }
    if (variants.depthOfField) {
        setPostFxTexture(3, group, textureOf(t.depthOfField), 0);
        setFocusValues(*this, group);
    }
    if (variants.colourMatrix) {
        setPostFxValue(9, group, m_colorMatrixB[0], m_colorMatrixB[1], m_colorMatrixB[2], m_colorMatrixB[3]);
        setPostFxValue(8, group, m_colorMatrixA[0], m_colorMatrixA[1], m_colorMatrixA[2], m_colorMatrixA[3]);
    }
    if (variants.crossFade) {
        setPostFxValue(10, group, m_compositionFade[0], m_compositionFade[1], m_compositionFade[2], m_compositionFade[3]);
        setPostFxTexture(5, group, textureOf(t.capture[0]), 0);
    }
    // The technique name may point into this buffer, so it has to last until the draw returns.
    char buffer[32];
    const char* technique = composeSceneTechnique(variants, buffer);
    GpuScope scope("_ComposeScene");
    return drawPostFxPass(output, nullptr, group, technique, 0);
}

Zizuz::PResult KX3App::gammaCorrect(PRenderTarget* output, PTextureCommonBase* source) {
    constexpr std::uint32_t group = 1;
    const float brightness = static_cast<float>(getSystemSetting(24));
    const float level = 1.0f;
    // A setting of 50 is neutral, 0 halves the divisor and 100 makes it one and a half times as
    // large. With level and target both 2.2, these give ratios of 1, 2 and about 0.67.
    const float divisor = m_gammaLevel + (brightness - 50.0f) / 50.0f * m_gammaLevel * 0.5f;
    // A level of zero would make the divisor zero; the ratio is then 1.
    const float ratio = divisor != 0.0f ? m_gammaTarget / divisor : 1.0f;
    setPostFxTexture(0, group, source, 1);
    // The source is read whole, with no render scale applied.
    setPostFxValue(11, group, 1.0f, 1.0f, 0.0f, 0.0f);
    setPostFxValue(6, group, ratio, level, level, 1.0f);
    return drawPostFxPass(output, nullptr, group, "GammaCorrection", 0);
}
