/*
 * Borrows a render target from the application for one model, has the field render the model into
 * it and draws a centred crop of it on the screen. The calls build on each other: prepare takes
 * the target, a successful render sets m_rendered, and only then does update raise the fade that
 * lets draw show anything. The target is held until release, which prepare and the destructor also
 * call.
 */
#include "game/battle/hud/model_image_renderer.h"

#include <algorithm>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/render_target_base.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/ui/ui_draw.h"

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

bool ModelImageRenderer::prepare(CharWork* model, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) {
    // Giving back the old target first means a repeated prepare never holds two, and a failed one
    // leaves nothing held.
    release();
    KX3App* app = getApp();
    if (model == nullptr || app == nullptr) {
        return false;
    }
    m_target = app->acquireBustShotTarget(kTargetSize);
    if (m_target == nullptr) {
        return false;
    }
    m_model = model;
    m_rect[0] = static_cast<float>(x);
    m_rect[1] = static_cast<float>(y);
    // A size of at least 1 keeps the aspect division in sourceRect away from zero.
    m_rect[2] = static_cast<float>(std::max(width, 1));
    m_rect[3] = static_cast<float>(std::max(height, 1));
    m_fade = 0.0f;
    m_rendered = 0;
    return true;
}

void ModelImageRenderer::update(float dt) {
    // The fade waits for the first good render, so the picture does not appear part-way through
    // it. A dt of 0.05 adds 0.25.
    if (m_rendered != 0 && m_fade < 1.0f) {
        m_fade = std::min(1.0f, m_fade + dt / kFadeInTime);
    }
}

int ModelImageRenderer::render(FieldMap* field, const float lookAt[3], const float angles[3], float distance,
                               float fov, float nearClip, float farClip) {
    KX3App* app = getApp();
    if (m_target == nullptr || m_model == nullptr || field == nullptr || app == nullptr) {
        return 1;
    }
    const int code = field->renderPortrait(m_target, app->getBustShotDepthTarget(), false, m_model, lookAt, angles,
                                           distance, fov, nearClip, farClip, 0, 0, 1.0f);
    // A later failure leaves the flag set, so draw goes on showing the target and the fade is not
    // restarted.
    if (code == 0) {
        m_rendered = 1;
    }
    return code;
}

void ModelImageRenderer::sourceRect(float out[4]) const {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    if (m_target != nullptr) {
        (void)Zizuz::PRendering::getRenderTargetDrawableSize(*m_target, &width, &height);
    }
    // The render fills the whole target at the target's aspect: the
    // picture is the middle part of its own aspect, whole rows.
    const float targetAspect = static_cast<float>(width) / static_cast<float>(std::max<std::uint32_t>(height, 1));
    const float pictureAspect = m_rect[2] / m_rect[3];
    float uSpan = 1.0f;
    float vSpan = 1.0f;
    // Only the longer direction is cropped. A 1920 x 1080 target (1.778) with a 400 x 400 picture
    // (1.0) gives uSpan 0.5625, so u runs from 0.21875 to 0.78125 and v from 0 to 1.
    if (targetAspect > pictureAspect) {
        uSpan = pictureAspect / targetAspect;
    } else if (targetAspect < pictureAspect) {
        vSpan = targetAspect / pictureAspect;
    }
    out[0] = 0.5f - uSpan * 0.5f;
    out[1] = 0.5f - vSpan * 0.5f;
    out[2] = 0.5f + uSpan * 0.5f;
    out[3] = 0.5f + vSpan * 0.5f;
}

void ModelImageRenderer::draw(float alpha) const {
    // Written as a negated comparison so that a NaN alpha also draws nothing.
    if (m_target == nullptr || m_rendered == 0 || !(alpha * m_fade > 0.0f)) {
        return;
    }
    auto* texture = static_cast<PTexture2D*>(m_target->m_texture);
    if (texture == nullptr) {
        return;
    }
    float uv[4];
    sourceRect(uv);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha * m_fade};
    (void)UIDraw::textureRect(texture, m_rect[0], m_rect[1], m_rect[0] + m_rect[2], m_rect[1] + m_rect[3], uv[0],
                              uv[1], uv[2], uv[3], 0.0f, colour, nullptr, nullptr, 0);
}

void ModelImageRenderer::release() {
    if (m_target != nullptr) {
        if (KX3App* app = getApp()) {
            // The target goes back under the same size class it was acquired with. Clearing the
            // pointer below makes a second release, such as the destructor's, skip this step.
            app->unregisterDrawEntry(kTargetSize, m_target);
        }
    }
    m_target = nullptr;
    m_model = nullptr;
    m_rendered = 0;
    m_fade = 0.0f;
}
