/*
 * Plays, steps, draws and stops 2D effects held in the two slots of a HudScreenEffects. Starting
 * one empties its slot, asks the effect manager for a work and links the two both ways: the slot
 * points at the work, and the work's handleSlot points back at the slot. The update and draw
 * passes then walk the same slots, since the play flags leave stepping and drawing to the holder.
 * Stopping cuts both links before the work is told to end.
 */
#include "game/field/field_screen_effects.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"

namespace {

constexpr float kCentreX = 960.0f;
constexpr float kCentreY = 540.0f;
// Kept through a stop of every effect and drawn only when asked; the holder
// steps its works itself.
constexpr std::uint32_t kPlayFlags =
    EffectPlayWork::kSurvivesStopAll | EffectPlayWork::kImmediateOnly | EffectPlayWork::kOwnerUpdates;
constexpr std::uint32_t kDrawAll = 15;

std::int32_t clampSlot(std::int32_t slot) { return std::clamp(slot, 0, 1); }

// The work leaves its slot first, so that its own end cannot empty the slot
// once another work stands there.
void stopSlot(EffectPlayWork*& slot, bool immediate) {
    EffectPlayWork* work = slot;
    slot = nullptr;
    if (work != nullptr) {
        work->handleSlot = nullptr;
        work->stop(immediate);
    }
}

}  // namespace

std::uint32_t screenEffectId(std::int32_t kind) {
    if (kind <= 0) {
        return 1022;
    }
    if (kind == 1) {
        return 1023;
    }
    return kind == 2 ? 1082 : 1083;
}

void playScreenEffect(HudScreenEffects& holder, std::int32_t kind, std::int32_t slot) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (kind <= 0) {
        app->setFlag(803);
    } else if (kind == 2) {
        app->setFlag(802);
    }
    // A reference to the slot itself, not a copy of its pointer. The work keeps this address in
    // handleSlot, so the holder has to stay where it is in memory while the effect plays.
    EffectPlayWork*& at = holder.slots[clampSlot(slot)];
    stopSlot(at, true);
    EffectPlayWork* work =
        app->getEffectMgr().playEffect2DById(screenEffectId(kind), kCentreX, kCentreY, 0.0f, 1.0f, kPlayFlags);
    if (work != nullptr) {
        at = work;
        work->handleSlot = &at;
    }
}

void stopScreenEffect(HudScreenEffects& holder, std::int32_t slot, bool immediate) {
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(HudScreenEffects::kSlotCount); ++n) {
        if (slot < 0 || n == slot) {
            stopSlot(holder.slots[n], immediate);
        }
    }
}

bool isScreenEffectPlaying(const HudScreenEffects& holder, std::int32_t slot) {
    if (slot < 0) {
        return isScreenEffectPlaying(holder, 0) || isScreenEffectPlaying(holder, 1);
    }
    const EffectPlayWork* work = holder.slots[clampSlot(slot)];
    return work != nullptr && work->isPlaying(false);
}

void updateScreenEffects(HudScreenEffects& holder, float dt) {
    for (EffectPlayWork* work : holder.slots) {
        if (work == nullptr) {
            continue;
        }
        work->update(dt);
        if (!work->isPlaying(false)) {
            // Slot -1 empties both slots, so nothing is left to step. When slot 0 ends, slot 1 is
            // stopped without an update in this pass.
            stopScreenEffect(holder, -1, true);
            return;
        }
    }
}

void drawScreenEffects(HudScreenEffects& holder) {
    for (EffectPlayWork* work : holder.slots) {
        if (work != nullptr) {
            work->drawImmediate(kDrawAll);
        }
    }
}
