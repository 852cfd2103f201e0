// The full-screen overlays the field frame draws at its fixed places: a fade
// channel's quad, the scripts' screen tint and dim and the letterbox bars,
// with the bars' and the event band's show, hide and advance, and the stop
// of the picture chains.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "framework/app/primitive_renderer.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/app/screen_tint.h"
#include "game/app/battle_proc_base.h"
#include "game/draw/draw_object.h"
#include "game/draw/sprite_renderer.h"

namespace {

using ScreenOverlay::kBarHeight;
using ScreenOverlay::kScreenHeight;
using ScreenOverlay::kScreenWidth;
using ScreenOverlay::kWhiteImage;

using ScreenOverlay::kBlackImage;
// Tells the rest of the game whether the event band is up; updateEventBand rewrites it on each
// call.
constexpr std::uint16_t kEventBandFlag = 804;

// Rising towards its target, or falling to nothing under a negative one.
void advanceBars(KX3App::BarPair& bars, float step) {
    // The sign of the target gives the direction. Rising from 0.9 by 0.25 towards 1 stops at 1;
    // falling, the target stays negative until the value runs out, and then both become 0, the
    // state of rest. A pair at rest takes this first branch and stays at 0.
    if (bars.target >= 0.0f) {
        bars.value = std::fmin(bars.value + step, bars.target);
        return;
    }
    bars.value -= step;
    if (bars.value <= 0.0f) {
        bars.value = 0.0f;
        bars.target = 0.0f;
    }
}

// The white image over the whole virtual screen in the colour, blended by
// its alpha.
void coverScreen(KX3App& app, const float colour[4]) {
    ScreenOverlay::setBlendStates(app.renderer);
    (void)drawTextureRect(app.getSystemTexture(kWhiteImage), 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, 0.0f, 1.0f,
                          1.0f, 0.0f, colour, nullptr, nullptr, 0);
}

}  // namespace

// Sets the states on the primitive renderer's current target and uses the fallback only when there
// is none. Nothing is restored afterwards, so a later draw that needs other states must set them
// itself.
void ScreenOverlay::setBlendStates(Zizuz::PRendering::PRendererBase& fallback) {
    Zizuz::PRendering::PRendererBase* target = FPrimitiveRenderer::getRenderer();
    if (target == nullptr) {
        target = &fallback;
    }
    (void)target->setAlphaTest(true, 7, 0.0f);
    (void)target->setBlendMode(true, 6, 7);
    (void)target->setDepthTest(false, 7);
    (void)target->setCullMode(1);
}

void KX3App::drawFade(std::uint32_t channel) {
    // The channel is checked before it is used as an index, and a state of 0 means that no fade is
    // running on it.
    if (channel >= kFadeChannelCount || m_fades.state[channel] == 0) {
        return;
    }
    ScreenOverlay::setBlendStates(renderer);
    // Taken for its mark of a phase at its end.
    (void)getFadeLevel(channel, 0);
    const std::int32_t kind = m_fades.kind[channel];
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (kind == 0 || kind == 3) {
        texture = getSystemTexture(kWhiteImage);
        // The white image multiplied by 0 gives the black of kind 0; kind 3 leaves it white. The
        // fade itself lies in the alpha alone.
        const float shade = kind == 3 ? 1.0f : 0.0f;
        colour[0] = colour[1] = colour[2] = shade;
        colour[3] = getFadeLevel(channel, 1);
    } else if (kind == 2) {
        const std::int16_t state = m_fades.state[channel];
        // The captured picture is shown in these two states only, and at full alpha, because the
        // colour keeps its initial ones.
        if (state != 1 && state != 3) {
            return;
        }
        const PostProcessTargets::Target* capture = m_postProcessTargets.capture[0];
        texture = capture != nullptr && capture->m_texture != nullptr
                      ? static_cast<Zizuz::PRendering::PTexture2D*>(capture->m_texture)
                      : getSystemTexture(kBlackImage);
    } else {
        return;
    }
    (void)drawTextureRect(texture, 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour,
                          nullptr, nullptr, 0);
}

void drawScreenTint(KX3App& app) {
    const Zizuz::Math::Vector4& tint = app.scriptScreen.tint.current;
    // Negated so that an alpha that is not a number also ends here, along with zero and negative
    // ones.
    if (!(tint.getW() > 0.0f)) {
        return;
    }
    // Only the alpha is limited to 1; the three colour channels pass as they are.
    const float colour[4] = {tint.getX(), tint.getY(), tint.getZ(), std::fmin(tint.getW(), 1.0f)};
    coverScreen(app, colour);
}

void drawScreenDim(KX3App& app) {
    // A dim of 1.5 counts as 1, which is full black.
    const float strength = std::fmin(app.scriptScreen.dim.current, 1.0f);
    if (!(strength > 0.0f)) {
        return;
    }
    const float colour[4] = {0.0f, 0.0f, 0.0f, strength};
    coverScreen(app, colour);
}

// The target doubles as the duration, because drawLetterbox divides the value by it: with a time
// of 0.5, a value of 0.25 gives half alpha. A time of 0 leaves the target at 0, which means no
// bars.
void KX3App::showLetterbox(float time) {
    m_letterbox.target = time;
    m_letterbox.value = 0.0f;
}

// Counts down from the full time. The negative target marks the fall and still carries the
// duration: a value of 0.3 under a target of -0.6 draws at half alpha.
void KX3App::hideLetterbox(float time) {
    m_letterbox.value = time;
    m_letterbox.target = -time;
}

void KX3App::updateLetterbox(float step) { advanceBars(m_letterbox, step); }

void KX3App::drawLetterbox() {
    const FieldScene* field = getFieldMap();
    // The test for a target of 0 also protects the division below.
    if ((field != nullptr && field->isVrMode()) || m_letterbox.target == 0.0f) {
        return;
    }
    const float colour[4] = {0.0f, 0.0f, 0.0f, m_letterbox.value / std::fabs(m_letterbox.target)};
    Zizuz::PRendering::PTexture2D* white = getSystemTexture(kWhiteImage);
    (void)drawTextureRect(white, 0.0f, 0.0f, kScreenWidth, kBarHeight, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr,
                          nullptr, 0);
    (void)drawTextureRect(white, 0.0f, kScreenHeight - kBarHeight, kScreenWidth, kScreenHeight, 0.0f, 0.0f, 1.0f,
                          1.0f, 0.0f, colour, nullptr, nullptr, 0);
}

namespace {

// An active battle in mode 2 keeps the band away: showEventBand ignores the request, and
// updateEventBand clears a band that is already up.
bool battleHidesEventBand(const BattleProcBase* battle) {
    return battle != nullptr && battle->isActive() && battle->getMode() == 2;
}

}  // namespace

void KX3App::showEventBand(float time) {
    if (battleHidesEventBand(getBattleProc())) {
        return;
    }
    m_eventBand.target = time;
    m_eventBand.value = 0.0f;
}

void KX3App::hideEventBand(float time) {
    // Only a band that is rising or fully up starts to fall. One already falling has a negative
    // target, so a second call does not restart it.
    if (m_eventBand.target > 0.0f) {
        m_eventBand.value = time;
        m_eventBand.target = -time;
    }
}

void KX3App::updateEventBand(float step) {
    // Cleared ahead of the advance, so the flag below drops in the same call.
    if (battleHidesEventBand(getBattleProc())) {
        m_eventBand.value = 0.0f;
        m_eventBand.target = 0.0f;
    }
    advanceBars(m_eventBand, step);
    // Both have to be 0: just after showEventBand the value is still 0, but the positive target
    // already counts as showing.
    if (m_eventBand.value == 0.0f && m_eventBand.target == 0.0f) {
        resetFlag(kEventBandFlag);
    } else {
        setFlag(kEventBandFlag);
    }
}

void KX3App::stopPictureChains() {
    for (DrawList& chain : pictureChains) {
        for (DrawObject* picture = chain; picture != nullptr;) {
            // Read before the picture is closed and unlinked, since unlinking can change its link.
            DrawObject* next = picture->getNext();
            picture->close(0.0f);
            picture->removeFromList();
            picture = next;
        }
        chain = nullptr;
    }
}
