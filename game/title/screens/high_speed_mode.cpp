/*
 * Turns the player's high-speed switch into a boost of the application's frame timer and draws the
 * indicator for it. update() reads the input into `on`, derives `level` from it and the state of
 * the game, and sets or clears the boost; advance() moves the fade and the rotation; render()
 * draws once it has been armed by a run of closely spaced frames. The indicator follows `on`, not
 * `level`, so it can show while no boost applies.
 */
#include "game/title/screens/high_speed_mode.h"

#include <cmath>

#include "engine/core/angles.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "platform/os/clock.h"

using Zizuz::Math::kTwoPi;

namespace {

bool isMoviePlaying(const KX3App& app) { return app.moviePlayer.isActive() || app.isMoviePlaying(); }

}  // namespace

HighSpeedMode::~HighSpeedMode() { unloadIcon(); }

void HighSpeedMode::loadIcon() {
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    std::uint32_t group = 0;
    if (loader == nullptr || loader->load(kIconName, &group, nullptr, nullptr) != 0) {
        return;
    }
    // The loader is kept beside the asset id so that unloadIcon() gives the group back to the one
    // it came from, without going through the field again.
    m_loader = loader;
    iconAsset = group;
    const FAsset* asset = loader->findAsset(kIconName);
    icon = asset != nullptr ? findFirstObject<Zizuz::PRendering::PTexture2D>(getFirstCluster(asset)) : nullptr;
}

void HighSpeedMode::unloadIcon() {
    if (iconAsset != 0 && m_loader != nullptr) {
        (void)m_loader->unload(iconAsset, 0);
    }
    iconAsset = 0;
    icon = nullptr;
    m_loader = nullptr;
}

void HighSpeedMode::update() {
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    if (app == nullptr) {
        return;
    }
    FieldHeapMembers& heap = m_field->getHeapMembers();
    const bool titleObjects = heap.titleScreen != nullptr || heap.startupSequence != nullptr;
    const bool movie = isMoviePlaying(*app);
    // 1: the switch; high speed never carries from the title into a game.
    if (titleObjects) {
        on = false;
    } else if (!m_field->isVrMode() && !movie && lock != 2) {
        // In hold mode `on` mirrors the button on every update; otherwise a press flips it. With
        // lock 2, in VR mode or during a movie the input is not read and `on` keeps its value.
        if (app->getSettings().m_highSpeedHoldOnly) {
            on = app->checkAction(kAction, 0);
        } else if (app->checkAction(kAction, 1)) {
            on = !on;
        }
    }
    // 2: the level.
    level = kNone;
    const BattleProcBase* battle = m_field->getBattleProc();
    const bool battleActive = battle != nullptr && battle->isActive();
    // The level is rebuilt from kNone each time. Any non-zero lock suppresses the field and battle
    // levels, but the battle's own toggle mode needs neither `on` nor a free lock and overrides
    // both.
    if (app->getSubStepCount() == 1 && !app->isMapChangeRequested()) {
        if (on && lock == 0) {
            if (!battleActive && !titleObjects) {
                level = kField;
            } else if (battleActive && battle->allowsHighSpeed()) {
                level = kBattle;
            }
        }
        if (battleActive && battle->isToggleModeOn()) {
            level = kBattleAuto;
        }
    }
    // 3.
    if (movie) {
        level = kNone;
    }
    // 4: the timer takes only factors above 1.
    FFrameTimer& timer = app->getFrameTimer();
    switch (level) {
        case kField:
            timer.setBoost(2.0f);
            break;
        case kBattle:
            // Settings 0, 1 and 2 give factors 2, 3 and 4; a larger one leaves the timer's boost
            // as it was.
            if (app->m_battleSpeedSetting <= 2) {
                timer.setBoost(2.0f + static_cast<float>(app->m_battleSpeedSetting));
            }
            break;
        case kBattleAuto:
            timer.setBoost(static_cast<float>(app->m_battleAutoSpeed));
            break;
        default:
            timer.clearBoost();
            break;
    }
}

void HighSpeedMode::advance(float dt) {
    // fade counts seconds between 0 and kFadeTime, so a switch in mid-fade reverses from where it
    // stands.
    fade = on ? std::fmin(kFadeTime, fade + dt) : std::fmax(0.0f, fade - dt);
    angle = std::fmod(angle + dt, kTwoPi);
    if (angle < 0.0f) {
        angle += kTwoPi;
    }
}

void HighSpeedMode::render() {
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    if (!armed) {
        // Widened to 64 bits before the multiplication, which would overflow 32 bits after little
        // more than an hour.
        const std::uint64_t now = std::uint64_t{Platform::getMilliseconds()} * 1000u;
        if (now - lastRenderMicros < kArmGapMicros) {
            // The first render after a long gap sets the count to 0 and the next six raise it to
            // 6. The arming render itself draws nothing, and fade restarts at 0 so the indicator
            // fades in. A map change disarms it again.
            if (++renderCount >= kArmRenders) {
                armed = true;
                fade = 0.0f;
            }
        } else {
            renderCount = 0;
        }
        lastRenderMicros = now;
        return;
    }
    if (app != nullptr && app->isMapChangeRequested()) {
        armed = false;
        renderCount = 0;
        return;
    }
    if (fade <= 0.0f || lock == 2 || m_field->isVrMode() || icon == nullptr) {
        return;
    }
    const float w = static_cast<float>(icon->m_width);
    const float h = static_cast<float>(icon->m_height);
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    // Alpha is the share of the fade done: 0.08 of 0.16 seconds gives 0.5. Of the two draws only
    // the first, the 170-texel square, is turned by angle; the 340 by 44 strip stays upright.
    const float colour[4] = {1.0f, 1.0f, 1.0f, fade / kFadeTime};
    (void)drawTextureRect(icon, 1795.0f, -38.0f, 1965.0f, 131.0f, 0.0f / w, 43.5f / h, 170.0f / w, 213.5f / h, angle,
                          colour, nullptr, nullptr, 0);
    (void)drawTextureRect(icon, 1608.0f, 15.0f, 1948.0f, 59.0f, 0.0f, 0.0f, 340.0f / w, 44.0f / h, 0.0f, colour,
                          nullptr, nullptr, 0);
}
