// The sun's lens glow: every third step the scene depth is copied into one of
// two small snapshots and the other one (three steps old, so the render
// thread is done with it) is read back around the sun's screen point; the
// share of texels lying behind the sun, times how straight the camera looks
// at it, is the sun's visibility, which its effect's intensity follows
// half-way each step.
#include <algorithm>
#include <cmath>

#include "engine/d3d11/buffered_copies.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/texture_format.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// The sun's steps are counted program-wide: the snapshot to render next
// and whether the first one was taken.
std::uint32_t g_sunStepCounter = 0;
std::uint32_t g_sunSnapshotIndex = 0;
bool g_sunFirstSnapshotTaken = false;

constexpr float kViewConeCosine = 0.8f;
constexpr std::int32_t kSampleSpan = 8;
constexpr float kSampleCount = 64.0f;

// The sun's parts fade with its intensity while its work plays.
void sunDrawCallback(const EffectNodeWork& node, Vector4& colour) {
    const EffectPlayWork* work = node.work;
    if (work != nullptr && (work->state & EffectPlayWork::kStatePlaying) != 0) {
        colour.setW(colour.getW() * work->intensity);
    }
}

// Eye-space distance of a device depth (0 near to 1 far).
float linearDepth(float depth, float nearPlane, float farPlane) {
    const float denominator = farPlane - depth * (farPlane - nearPlane);
    return denominator > 0.0f ? nearPlane * farPlane / denominator : farPlane;
}

// The 8 x 8 texels around a point of the snapshot whose depth lies behind
// the sun; 0 when the target cannot be read or is not of 32-bit texels.
std::int32_t countTexelsBehind(Zizuz::PRendering::PRenderTarget& target, float u, float v, float sunDepth,
                               float nearPlane, float farPlane) {
    auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(target.m_texture);
    if (texture == nullptr || texture->m_format == nullptr || texture->m_format->m_bitsPerPixel != 32) {
        return 0;
    }
    if (!texture->isCreated() && texture->createResources() != Zizuz::ZE_RESULT_NO_ERROR) {
        return 0;
    }
    const std::uint32_t copy = texture->m_currentBuffer;
    Zizuz::PRendering::waitUntilUnused(texture->m_buffers);
    Zizuz::PRendering::PTextureMapping mapping;
    if (texture->mapForRead(copy, mapping) != Zizuz::ZE_RESULT_NO_ERROR || mapping.m_levels[0] == nullptr) {
        return 0;
    }
    const auto width = static_cast<std::int32_t>(texture->m_width);
    const auto height = static_cast<std::int32_t>(texture->m_height);
    const auto cx = static_cast<std::int32_t>(std::floor(u * static_cast<float>(width)));
    const auto cy = static_cast<std::int32_t>(std::floor(v * static_cast<float>(height)));
    std::int32_t count = 0;
    for (std::int32_t dy = -kSampleSpan / 2; dy < kSampleSpan / 2; ++dy) {
        const std::int32_t y = cy + dy;
        if (y < 0 || y >= height) {
            continue;
        }
        const auto* row = reinterpret_cast<const float*>(mapping.m_levels[0] + static_cast<std::size_t>(y) *
                                                                                   mapping.m_rowPitches[0]);
        for (std::int32_t dx = -kSampleSpan / 2; dx < kSampleSpan / 2; ++dx) {
            const std::int32_t x = cx + dx;
            if (x >= 0 && x < width && linearDepth(row[x], nearPlane, farPlane) > sunDepth) {
                ++count;
            }
        }
    }
    (void)texture->unmapAfterRead(copy);
    return count;
}

}  // namespace

void FieldMap::updateSunVisibility() {
    EffectObject* sun = findEffectObject("sun");
    if (sun == nullptr || sun->playing == nullptr || app == nullptr ||
        (sun->playing->state & EffectPlayWork::kStatePlaying) == 0) {
        return;
    }
    EffectPlayWork& effect = *sun->playing;
    effect.drawCallback = &sunDrawCallback;
    const Vector3 s = effect.position;
    if (isVrMode()) {
        m_sunVisibility = 0.0f;
        effect.intensity = 0.0f;
        return;
    }
    const Zizuz::PCamera& camera = cameraMngr;
    const Vector4 clip = Zizuz::PRendering::getDeviceViewProjection(camera) * Vector4(s, 1.0f);
    if (!(clip.getW() > 0.0f)) {
        effect.intensity = 0.0f;
        return;
    }
    // How straight the camera looks at the sun: 1 dead ahead, 0 from about
    // 36.9 degrees off the view axis.
    const Zizuz::Math::Matrix4 world = camera.getWorldMatrix();
    const Vector3 eye = world.getTranslation();
    const Vector3 forward = -world.getCol(2).getXYZ();
    const Vector3 toSun = s - eye;
    const float lengths = Zizuz::Math::length(forward) * Zizuz::Math::length(toSun);
    const float cosine = lengths > 0.0f ? std::min(1.0f, Zizuz::Math::dot(forward, toSun) / lengths) : 1.0f;
    const float factor = (std::max(kViewConeCosine, cosine) - kViewConeCosine) / (1.0f - kViewConeCosine);
    if (!(factor > 0.0f)) {
        return;
    }
    effect.intensity += (m_sunVisibility - effect.intensity) * 0.5f;
    g_sunStepCounter = (g_sunStepCounter + 1) % 3;
    if (g_sunStepCounter != 0) {
        return;
    }
    Zizuz::PRendering::PRenderTarget* drawn = app->getSunSnapshotTarget(g_sunSnapshotIndex);
    if (drawn != nullptr) {
        (void)renderSunDepthSnapshot(drawn);
    }
    g_sunSnapshotIndex ^= 1u;
    const float nearPlane = camera.m_nearPlane;
    const float farPlane = camera.m_farPlane;
    const float sunDepth = linearDepth(clip.getZ() / clip.getW(), nearPlane, farPlane);
    const float u = clip.getX() / clip.getW() * 0.5f + 0.5f;
    const float v = 0.5f - clip.getY() / clip.getW() * 0.5f;
    if (!g_sunFirstSnapshotTaken) {
        g_sunFirstSnapshotTaken = true;
        return;
    }
    Zizuz::PRendering::PRenderTarget* earlier = app->getSunSnapshotTarget(g_sunSnapshotIndex);
    const std::int32_t count =
        earlier != nullptr ? countTexelsBehind(*earlier, u, v, sunDepth, nearPlane, farPlane) : 0;
    m_sunVisibility = std::min(1.0f, static_cast<float>(count) / kSampleCount) * factor;
}

int FieldMap::renderSunDepthSnapshot(Zizuz::PRendering::PRenderTarget* target) {
    if (target == nullptr || app == nullptr) {
        return 1;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    const PostProcessTargets& t = app->getPostProcessTargets();
    const std::uint8_t samples = t.sceneDepth != nullptr ? t.sceneDepth->m_msaaType : 0;
    RenderTarget* depth = (samples == 2 || samples == 4 || samples == 8) && t.resolvedDepth != nullptr ? t.resolvedDepth
                                                                                                      : t.sceneDepth;
    if (depth == nullptr) {
        return 1;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    (void)Zizuz::PRendering::getRenderTargetDrawableSize(*target, &width, &height);
    const std::int32_t viewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                      renderer.m_viewport[3]};
    (void)renderer.setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    (void)renderer.setScissor(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    int code = static_cast<int>(renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, target, 0), 0));
    if (code == 0) {
        code = static_cast<int>(renderer.setDepthTarget(nullptr));
    }
    if (code == 0 && (code = static_cast<int>(renderer.beginScene(0))) == 0) {
        (void)renderer.setDepthTest(false, 3);
        (void)renderer.setBlendModeSeparate(true, 6, 7, 6, 7);
        (void)drawFullScreen(static_cast<Zizuz::PRendering::PTexture2D*>(depth->m_texture),
                             GenericTechnique::kCopyDepthToDepth);
        code = static_cast<int>(renderer.endScene());
    }
    unbindSceneTargets(false);
    (void)renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The passes keep their scissor on their viewport.
    (void)renderer.setScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    return code;
}
