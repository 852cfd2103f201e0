// The post-process chain's render targets: made once at start-up in member
// order, detached from their textures at shutdown.
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "framework/app/render_utilities.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

// Settings 3, 4 and 5 give 2, 4 and 8 samples. The others give 0, no multi-sampling; setting 2
// among them gets a target of its own in createPostProcessTargets instead.
std::uint8_t getSceneSampleCount(std::uint32_t antiAliasing) {
    switch (antiAliasing) {
        case 3:
            return 2;
        case 4:
            return 4;
        case 5:
            return 8;
        default:
            return 0;
    }
}

namespace {

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;
constexpr std::uint32_t kShadowMapSize = 2048;
// Small: the sun test reads only the 8 x 8 texels around the sun.
constexpr std::uint32_t kSunSnapshotWidth = 160;
// 160 x 90 is a twelfth of the full size each way, which keeps the picture's proportions.
constexpr std::uint32_t kSunSnapshotHeight = 90;

// Filled by brace initialisation in the order cluster, colour, depth. Both formats have the same
// pointer type, so swapping them would still compile.
struct TargetMaker {
    Zizuz::PCluster& cluster;
    Zizuz::PRendering::PTextureFormatBase* colour;
    Zizuz::PRendering::PTextureFormatBase* depth;
    bool failed = false;

    // False once a target could not be made; nothing is made after that.
    bool make(PRenderTarget*& slot, std::uint32_t width, std::uint32_t height, bool isDepth, std::uint8_t samples,
              std::uint32_t option = 0) {
        if (failed) {
            return false;
        }
        PRenderTarget* target = createRenderTarget(cluster, width, height, isDepth ? depth : colour, option, samples);
        if (target == nullptr) {
            failed = true;
            return false;
        }
        (void)setTextureMipMode(static_cast<PTexture2D*>(target->m_texture), isDepth ? 1 : 0);
        // The slot is written only on success, so after a failure it keeps its former value and
        // the targets made earlier stay in theirs for the release.
        slot = target;
        return true;
    }
};

// The cast is unchecked: it relies on the target's texture being a 2D one, as those made here are
// treated throughout.
PTexture2D* texture2DOf(const PRenderTarget* target) {
    return target != nullptr ? static_cast<PTexture2D*>(target->m_texture) : nullptr;
}

// The 3D sprite techniques that read depth take the scene's (the resolved
// copy when it is multi-sampled) and the downsampled copy as the
// alternative.
void handSceneDepth(const PostProcessTargets& t) {
    SpriteSceneInputs inputs;
    inputs.depthTexture = texture2DOf(t.sceneDepth);
    inputs.resolvedDepthTexture = texture2DOf(t.resolvedDepth);
    inputs.alternativeDepthTexture = texture2DOf(t.depthCopy);
    inputs.sampleCount = t.sceneDepth != nullptr ? t.sceneDepth->m_msaaType : 1;
    // Without a depth texture the width and height keep the defaults of SpriteSceneInputs.
    if (inputs.depthTexture != nullptr) {
        inputs.depthWidth = inputs.depthTexture->m_width;
        inputs.depthHeight = inputs.depthTexture->m_height;
    }
    inputs.downscaleFactor = t.renderScale;
    setSpriteSceneInputs(inputs);
}

}  // namespace

// Makes the targets in a fixed order and stops at the first failure. What was made by then stays
// in the members, and releasePostProcessTargets can clear such a half-filled set because it skips
// null slots.
Zizuz::PResult KX3App::createPostProcessTargets() {
    PostProcessTargets& t = m_postProcessTargets;
    const std::uint8_t n = getSceneSampleCount(m_settings.m_antiAliasing);
    t.ssaoSwitch = m_settings.m_ambientOcclusion ? 1 : 0;
    TargetMaker maker{cluster, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"),
                      Zizuz::PRendering::findBuiltInTextureFormat("DEPTH24")};

    // Scene colour, the auxiliary targets and the scene depth all take the sample count n, since
    // Direct3D 11 needs one count across targets that are bound together.
    if (!maker.make(t.sceneColour, kWidth, kHeight, false, n)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.sceneAuxiliary) {
        if (!maker.make(target, kWidth, kHeight, false, n)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    for (PRenderTarget*& target : t.half) {
        if (!maker.make(target, kWidth / 2, kHeight / 2, false, 1)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.sceneDepth, kWidth, kHeight, true, n)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // The lowest flag bit is set only on a scene depth without multi-sampling; it is cleared on a
    // multi-sampled one and on both depth copies below.
    if (n == 0) {
        t.sceneDepth->m_renderTargetFlags |= 1;
    } else {
        t.sceneDepth->m_renderTargetFlags &= ~1;
    }
    if (!maker.make(t.depthCopy, kWidth, kHeight, true, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    t.depthCopy->m_renderTargetFlags &= ~1;
    // The count is read back from the target made, not taken from n, so the resolved copy follows
    // the real scene depth. Without multi-sampling no resolved copy is made here.
    const std::uint8_t depthSamples = t.sceneDepth->m_msaaType;
    if (depthSamples == 2 || depthSamples == 4 || depthSamples == 8) {
        if (!maker.make(t.resolvedDepth, kWidth, kHeight, true, 1)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
        t.resolvedDepth->m_renderTargetFlags &= ~1;
    }
    // The setting is tested first, so with another setting nothing is made and this is no failure.
    if (m_settings.m_antiAliasing == 2 && !maker.make(t.antiAlias, kWidth, kHeight, false, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // The chain stops at the first target that fails, and its order is the order of creation.
    if (!maker.make(t.frame, kWidth, kHeight, false, 1) || !maker.make(t.glow, kWidth / 2, kHeight / 2, false, 1) ||
        !maker.make(t.godRay, kWidth / 2, kHeight / 2, false, 1) ||
        !maker.make(t.depthOfField, kWidth / 2, kHeight / 2, false, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.blurSquares) {
        if (!maker.make(target, 1024, 1024, false, 1)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.viewColour[0], kWidth / 2, kHeight / 2, false, 1) ||
        !maker.make(t.viewDepth[0], kWidth / 2, kHeight / 2, true, 1) ||
        !maker.make(t.viewColour[1], kWidth / 2, kHeight / 2, false, 1) ||
        !maker.make(t.viewColour[2], kWidth, kHeight, false, 1) ||
        !maker.make(t.viewDepth[1], kWidth, kHeight, true, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.capture) {
        if (!maker.make(target, kWidth, kHeight, false, 1)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    for (PRenderTarget*& target : t.offscreen) {
        // These take 4 samples whatever the anti-aliasing setting is, and their depth target below
        // has to use the same size and count.
        if (!maker.make(target, 1920, 1080, false, 4)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.offscreenDepth, 1920, 1080, true, 4)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.squareOffscreen) {
        if (!maker.make(target, 512, 512, false, 4)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.squareOffscreenDepth, 512, 512, true, 4)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.blurSource) {
        if (!maker.make(target, kWidth / 2, kHeight / 2, false, 1)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.smallColour, 256, 256, false, 1) || !maker.make(t.smallDepth, 256, 256, true, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.smallOptioned) {
        // The last argument is the option handed on to createRenderTarget; the other targets leave
        // it at 0.
        if (!maker.make(target, 256, 256, false, 1, 1)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.wide, 1920, 1080, false, 4)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PRenderTarget*& target : t.large) {
        if (!maker.make(target, 1024, 1024, false, 4)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (!maker.make(t.largeDepth, 1024, 1024, true, 4) || !maker.make(t.thumbnail, 512, 256, false, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // The first twelve large targets are the character render slots' (the
    // portraits of pictures and monitors); their ids stay as they are.
    static_assert(kCharacterRenderSlots <= sizeof t.large / sizeof t.large[0]);
    // The slots only borrow these pointers. The targets stay in t.large, and the release clears
    // the slots before it detaches them.
    for (std::uint32_t n = 0; n < kCharacterRenderSlots; ++n) {
        m_characterRenderSlots[n].target = t.large[n];
    }
    if (!maker.make(t.shadowMap, kShadowMapSize, kShadowMapSize, true, 1)) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // Has to come after the scene depth, its resolved copy and the downsampled copy are made,
    // because it reads their textures and the sample count.
    handSceneDepth(t);
    // The index into this table is cast to RuntimeImageKind, so the entries must stand in the
    // order of that enumeration. The effect manager is given the address of a member, not of a
    // local.
    const PRenderTarget* const copies[KX3EffectMgr::kRuntimeImageCount] = {t.capture[0], t.blurSource[0], t.capture[1]};
    for (std::uint32_t kind = 0; kind < KX3EffectMgr::kRuntimeImageCount; ++kind) {
        m_runtimeImages[kind].texture = texture2DOf(copies[kind]);
        m_effectMgr.setRuntimeImage(static_cast<KX3EffectMgr::RuntimeImageKind>(kind), &m_runtimeImages[kind]);
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

namespace {

// Takes the slot by reference to null it after detaching, so a second call on the same slot does
// nothing and no stale pointer is left in it.
void detach(PRenderTarget*& target) {
    if (target != nullptr) {
        target->detachFromTexture();
        target = nullptr;
    }
}

// Taking the array by reference keeps its length N, so a resized target array needs no change
// here.
template <std::size_t N>
void detach(PRenderTarget* (&targets)[N]) {
    for (PRenderTarget*& target : targets) {
        detach(target);
    }
}

}  // namespace

// The effect manager lets go of its images first, since they point to textures of targets detached
// further down. Any new target member needs its own line here, or its pointer outlives the
// release.
Zizuz::PResult KX3App::releasePostProcessTargets() {
    PostProcessTargets& t = m_postProcessTargets;
    for (std::uint32_t kind = 0; kind < KX3EffectMgr::kRuntimeImageCount; ++kind) {
        m_effectMgr.setRuntimeImage(static_cast<KX3EffectMgr::RuntimeImageKind>(kind), nullptr);
        m_runtimeImages[kind] = EffectRuntimeImage();
    }
    detach(t.sceneColour);
    detach(t.sceneAuxiliary);
    detach(t.half);
    detach(t.sceneDepth);
    detach(t.depthCopy);
    detach(t.resolvedDepth);
    detach(t.antiAlias);
    detach(t.frame);
    detach(t.glow);
    detach(t.godRay);
    detach(t.depthOfField);
    detach(t.blurSquares);
    detach(t.viewColour);
    detach(t.viewDepth);
    detach(t.capture);
    detach(t.offscreen);
    detach(t.offscreenDepth);
    detach(t.squareOffscreen);
    detach(t.squareOffscreenDepth);
    detach(t.blurSource);
    detach(t.smallColour);
    detach(t.smallDepth);
    detach(t.smallOptioned);
    detach(t.wide);
    // Cleared before t.large is detached, as the slots hold the same pointers.
    for (CharacterRenderSlot& slot : m_characterRenderSlots) {
        slot.target = nullptr;
    }
    detach(t.large);
    detach(t.largeDepth);
    detach(t.thumbnail);
    detach(t.shadowMap);
    detach(t.sunSnapshot);
    // Default inputs replace the depth textures that handSceneDepth gave the sprite renderer,
    // which would otherwise still be set there after the release.
    setSpriteSceneInputs(SpriteSceneInputs());
    m_shadowMap.releaseDeviceResources();
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Unlike the rest of the chain, the two snapshot targets are made on first request and then kept
// in their slot. An index above 1 gives null. A failed creation also gives null and leaves the
// slot empty, so the next call tries again.
Zizuz::PRendering::PRenderTarget* KX3App::getSunSnapshotTarget(std::uint32_t index) {
    if (index > 1) {
        return nullptr;
    }
    PRenderTarget*& target = m_postProcessTargets.sunSnapshot[index];
    if (target == nullptr) {
        target = createRenderTarget(cluster, kSunSnapshotWidth, kSunSnapshotHeight,
                                    Zizuz::PRendering::findBuiltInTextureFormat("R32F"), 0, 1);
        if (target != nullptr) {
            (void)setTextureMipMode(static_cast<PTexture2D*>(target->m_texture), 0);
        }
    }
    return target;
}
