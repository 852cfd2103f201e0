// The spotlight: effect 1024 on a character with the full-screen effect,
// shown by menus and by the dash of a ride.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint32_t kSpotlightEffect = 1024;
constexpr std::int32_t kScreenEffectKind = 1;

}  // namespace

// The arguments have a precedence: stop wins over everything, then off or a missing character, and
// only then are create and dimmed looked at. Calling again while the spotlight is on refreshes
// direction and colour without starting a second effect.
void FieldMap::setSpotlight(CharWork* character, bool on, bool create, bool dimmed, bool stop) {
    if (app == nullptr) {
        return;
    }
    // updateSpotlight reads this each frame. While it is 0, an effect that is still playing gets
    // stopped there.
    m_spotlightOn = on && character != nullptr && !stop ? 1 : 0;
    if (stop) {
        if (EffectPlayWork* work = m_spotlightEffect; work != nullptr) {
            // Both links between the field and the effect are cut before the stop, so neither side
            // refers to the other while the effect is ending.
            m_spotlightEffect = nullptr;
            work->handleSlot = nullptr;
            work->stop(true);
        }
        app->endScreenEffect(0.0f);
        return;
    }
    if (!on || character == nullptr) {
        if (m_spotlightEffect != nullptr) {
            stopSpotlight();
        }
        // This softer ending passes 0.2 to the screen effect, where the stop branch passes 0.
        if (app->isScreenEffectRunning()) {
            app->endScreenEffect(0.2f);
        }
        return;
    }
    // Without create a missing effect stays missing, yet the direction and the screen effect below
    // are still set up.
    if (create && m_spotlightEffect == nullptr) {
        const Vector3 position = character->getPosition();
        EffectPlayWork* work = app->getEffectMgr().playEffectById(kSpotlightEffect, character, &position, nullptr,
                                                                  nullptr, nullptr, nullptr, nullptr, 0, 0.0f);
        if (work != nullptr) {
            m_spotlightEffect = work;
            work->handleSlot = &m_spotlightEffect;
        }
    }
    // The starting direction runs from the character's centre to its position. If the two coincide
    // it is zero, which avoids dividing by a zero length.
    Vector3 away = character->getPosition() - character->getCenterPosition();
    const float length = Zizuz::Math::length(away);
    m_spotlightDirection = length > 0.0f ? away / length : Vector3(0.0f, 0.0f, 0.0f);
    if (!app->isScreenEffectRunning()) {
        const float values[3] = {0.5f, 1.0f, 9999.0f};
        app->startScreenEffect(kScreenEffectKind, values);
    }
    if (m_spotlightEffect != nullptr) {
        // Dimming lowers only the fourth component, from 1 to 0.75.
        m_spotlightEffect->colour.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, dimmed ? 0.75f : 1.0f), 0.0f, 0);
    }
}

// Turns the spotlight gradually towards the player's movement. The follow-point effect is handled
// first because it must keep up with the camera target even when no spotlight is playing.
void FieldMap::updateSpotlight(float dt) {
    CharWork* player = getPlayerChara();
    if (player == nullptr) {
        return;
    }
    if (m_followPointEffect != nullptr && m_followPointEffect->isPlaying(false)) {
        m_followPointEffect->setPosition(cameraMngr.getLiveTarget());
    }
    if (m_spotlightEffect == nullptr || !m_spotlightEffect->isPlaying(false)) {
        return;
    }
    Vector3 step = player->m_stepVector;
    const float length = Zizuz::Math::length(step);
    // A player standing still leaves step at zero, so the stored direction shrinks towards zero
    // instead of holding its last heading.
    if (length > 0.0f) {
        step = step / length;
    }
    // The share of the remaining turn taken this frame: a dt of 0.02 gives 0.2, and from 0.1
    // upwards it is capped at 1, so a long frame lands on the target and does not overshoot.
    const float rate = dt * 10.0f < 1.0f ? dt * 10.0f : 1.0f;
    Vector3 direction = m_spotlightDirection + (step - m_spotlightDirection) * rate;
    if (m_spotlightOn != 0) {
        // asin is undefined outside -1 to 1, and rounding can push y slightly past either end.
        const float y = direction.getY() < -1.0f ? -1.0f : direction.getY() > 1.0f ? 1.0f : direction.getY();
        m_spotlightEffect->setRotation(-std::asin(y), std::atan2(direction.getX(), direction.getZ()), 0.0f);
    } else {
        stopSpotlight();
        app->endScreenEffect(0.2f);
    }
    m_spotlightDirection = direction;
}
