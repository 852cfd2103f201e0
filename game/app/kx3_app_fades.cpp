// The screen fade channels: their phases, levels, states and advance.
#include <cmath>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"

// Each channel runs a small state machine: 0 idle, 1 rising, 2 falling, 3 held after a rise, 4
// held after a fall that stopped above clear. fadeOut and fadeIn start a phase from the level the
// channel has now, updateScreenFades moves it on, and getFadeLevel turns elapsed time into a
// level. Mode 1 gives the real level from start and amount; other modes give the bare progress
// from 0 to 1. Reading a level isn't passive: it sets done at the end of a phase, and the advance
// relies on that mark to change state.
float KX3App::getFadeLevel(std::uint32_t channel, std::int32_t mode) {
    if (channel >= kFadeChannelCount) {
        return 0.0f;
    }
    FadeChannels& f = m_fades;
    const float duration = f.duration[channel];
    // A zero duration gives a progress of 0, not 1, so a phase in state 1 or 2 would never end
    // with it; fadeOut and fadeIn go straight to state 3 or 4 instead.
    float t = duration != 0.0f ? f.elapsed[channel] / duration : 0.0f;
    const std::int16_t state = f.state[channel];
    if (mode == 1) {
        switch (state) {
        case 1:
        case 2:
            if (t >= 1.0f) {
                t = 1.0f;
                f.done[channel] = 1;
            }
            // A start of 0.2 and an amount of 0.6 give 0.5 halfway through a rise; a start of 0.8
            // with the same amount gives 0.5 halfway through a fall.
            return state == 1 ? f.start[channel] + t * f.amount[channel] : f.start[channel] - t * f.amount[channel];
        case 3:
            f.done[channel] = 1;
            return f.start[channel] + f.amount[channel];
        case 4:
            f.done[channel] = 1;
            return f.start[channel] - f.amount[channel];
        default:
            return 0.0f;
        }
    }
    switch (state) {
    case 2: {
        // The fall runs from 1 to 0 whatever start and amount are, so a cross-fade begun on an
        // idle channel still has a progress to draw with, though its mode 1 level stays at 0.
        const float p = 1.0f - t;
        if (p <= 0.0f) {
            f.done[channel] = 1;
            return 0.0f;
        }
        return p;
    }
    case 1:
        if (duration == 0.0f) {
            return 0.0f;
        }
        if (t >= 1.0f) {
            f.done[channel] = 1;
            return 1.0f;
        }
        return t;
    case 3:
    case 4:
        f.done[channel] = 1;
        return 1.0f;
    default:
        return 0.0f;
    }
}

// Raises the channel from its present level by amount. A negative or non-finite duration counts as
// zero, which jumps to the end.
void KX3App::fadeOut(std::uint32_t channel, std::int32_t kind, float duration, float amount) {
    if (channel >= kFadeChannelCount) {
        return;
    }
    FadeChannels& f = m_fades;
    const float time = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    // A second capture fade while one runs keeps its phase and its picture.
    if (kind != 2 || f.kind[channel] != 2 || f.state[channel] == 0) {
        // A screen left black by a black fade has nothing to capture: the
        // capture target is cleared instead and the fade stays black.
        const bool leftBlack = f.kind[channel] == 0 && f.state[channel] == 3 && f.done[channel] != 0;
        // Read before the fields below are overwritten, as the level is worked out from the old
        // phase; this is what lets a fade take over another without a jump.
        const float start = getFadeLevel(channel, 1);
        f.start[channel] = start;
        f.elapsed[channel] = 0.0f;
        f.duration[channel] = time;
        f.done[channel] = 0;
        f.state[channel] = 1;
        f.kind[channel] = kind;
        // The level can't pass 1: a start of 0.4 with an amount of 1.0 leaves an amount of 0.6. A
        // non-finite amount becomes 0, so the level holds.
        f.amount[channel] = std::isfinite(amount) ? (start + amount > 1.0f ? 1.0f - start : amount) : 0.0f;
        if (kind == 2) {
            if (leftBlack) {
                m_captureRequest |= kCaptureClear;
                f.kind[channel] = 0;
            } else {
                m_captureRequest |= kCaptureFieldView;
            }
        }
    }
    // This also applies to a capture fade that kept its phase above: a second one with no duration
    // ends the running one at its own start + amount.
    if (time == 0.0f) {
        f.done[channel] = 1;
        f.state[channel] = 3;
    }
    if (kind == 2) {
        stageBattleTransitionEffect();
    }
}

// Plays an effect in the middle of the screen for a battle with two or three filled groups. It
// does nothing while a transition runs or the same effect is still playing, so repeated capture
// fades don't stack it.
void KX3App::stageBattleTransitionEffect() {
    FieldScene* field = getFieldMap();
    if (field == nullptr || field->m_battleTransitionRunning != 0) {
        return;
    }
    std::uint32_t filled = 0;
    for (const std::uint16_t members : field->m_battleGroupMembers) {
        filled += members != 0 ? 1 : 0;
    }
    // Member counts of 3, 0, 2 and 0 make two filled groups and pick 1105; one group, or more than
    // three, picks none.
    const std::uint32_t effect = filled == 2 ? 1105 : filled == 3 ? 1106 : 0;
    if (effect != 0 && !m_effectMgr.isEffectIdPlaying(effect, nullptr, false)) {
        (void)m_effectMgr.playEffect2DById(effect, 960.0f, 540.0f, 0.0f, 1.0f, EffectPlayWork::kSurvivesStopAll);
    }
}

// Lowers the channel from its present level by amount. Kind 4 keeps the kind the channel already
// has, so a black screen fades back as black; on an idle channel it acts as kind 1.
void KX3App::fadeIn(std::uint32_t channel, std::int32_t kind, float duration, float amount) {
    if (channel >= kFadeChannelCount) {
        return;
    }
    FadeChannels& f = m_fades;
    const float start = getFadeLevel(channel, 1);
    // Taken before the state is set to 2, because the choice of kind and the capture below both
    // depend on it.
    const bool idle = f.state[channel] == 0;
    f.start[channel] = start;
    f.elapsed[channel] = 0.0f;
    f.duration[channel] = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    f.done[channel] = 0;
    if (kind != 4) {
        f.kind[channel] = kind;
    } else if (idle) {
        f.kind[channel] = 1;
    }
    f.state[channel] = 2;
    // A fade never goes below clear.
    f.amount[channel] = std::isfinite(amount) && amount <= start ? amount : start;
    // A cross-fade starts from the picture as it is now.
    FieldScene* field = getFieldMap();
    if ((kind == 1 || (kind == 4 && idle)) && (field == nullptr || !field->isVrMode())) {
        m_captureRequest |= kCaptureFieldView;
    }
    if (f.duration[channel] == 0.0f) {
        f.done[channel] = 1;
        f.state[channel] = 4;
        // A fade that takes away the whole level leaves the channel idle; a partial one stays in
        // state 4 at start - amount.
        if (f.amount[channel] == start) {
            f.elapsed[channel] = 0.0f;
            f.duration[channel] = 0.0f;
            f.state[channel] = 0;
        }
    }
    if (field != nullptr) {
        field->m_frameRefreshRequest = 1;
    }
}

// Puts one channel back to idle, or every channel when the number is out of range. Capture
// requests already raised stay set.
void KX3App::resetFades(std::uint32_t channel) {
    const std::uint32_t first = channel < kFadeChannelCount ? channel : 0;
    const std::uint32_t last = channel < kFadeChannelCount ? channel + 1 : kFadeChannelCount;
    FadeChannels& f = m_fades;
    for (std::uint32_t n = first; n < last; ++n) {
        f.kind[n] = 0;
        f.elapsed[n] = 0.0f;
        f.duration[n] = 0.0f;
        f.state[n] = 0;
        f.done[n] = 0;
        f.amount[n] = 0.0f;
        f.start[n] = 0.0f;
    }
}

// Bit 1 means some channel is rising and bit 2 that some channel is falling, so 3 means both at
// once. Held channels in states 3 and 4 don't count as busy.
std::uint8_t KX3App::getFadeBusy() const {
    std::uint8_t busy = 0;
    for (std::uint32_t n = 0; n < kFadeChannelCount; ++n) {
        busy |= m_fades.state[n] == 1 ? 1 : m_fades.state[n] == 2 ? 2 : 0;
    }
    return busy;
}

// Channel 255 asks whether at least one channel is in the state; other numbers out of range give
// false.
bool KX3App::isFadeState(std::uint32_t channel, std::int32_t state) const {
    if (channel == 255) {
        for (std::uint32_t n = 0; n < kFadeChannelCount; ++n) {
            if (m_fades.state[n] == state) {
                return true;
            }
        }
        return false;
    }
    return channel < kFadeChannelCount && m_fades.state[channel] == state;
}

// With 255 this is not the opposite of isFadeState: with one channel in state 1 and another in 0,
// both return true for state 1. An out-of-range channel gives false in both.
bool KX3App::isNotFadeState(std::uint32_t channel, std::int32_t state) const {
    if (channel == 255) {
        for (std::uint32_t n = 0; n < kFadeChannelCount; ++n) {
            if (m_fades.state[n] != state) {
                return true;
            }
        }
        return false;
    }
    return channel < kFadeChannelCount && m_fades.state[channel] != state;
}

// Moves the other screen effects on first, then the channels. A non-finite fadeStep skips the
// whole update, the effectStep part included.
void KX3App::updateScreenFades(float fadeStep, float effectStep) {
    if (!std::isfinite(fadeStep)) {
        return;
    }
    scriptScreen.update(fadeStep);
    updateLetterbox(fadeStep);
    updateEventBand(fadeStep);
    (void)m_captureBackdrop.update(fadeStep);
    advanceScreenEffect(effectStep);
    FadeChannels& f = m_fades;
    for (std::uint32_t n = 0; n < kFadeChannelCount; ++n) {
        if (f.state[n] == 0) {
            continue;
        }
        // The cross-fade waits for the picture it fades from.
        if (n == 0 && f.kind[0] == 1 && (m_captureRequest & (kCaptureFieldView | kCaptureWithDepthOfField)) != 0) {
            continue;
        }
        f.elapsed[n] += fadeStep;
        if (f.elapsed[n] < f.duration[n]) {
            continue;
        }
        // Pinned to the duration so that the progress comes out as exactly 1 and the level lands
        // on its end value.
        f.elapsed[n] = f.duration[n];
        // Taking the level marks a phase at its end done, as its drawing does.
        (void)getFadeLevel(n, 1);
        if (f.done[n] == 0) {
            continue;
        }
        // A fall ending at 0 frees the channel. From 1.0 with an amount of 0.4 it ends at 0.6 and
        // goes to state 4, which keeps that level on screen.
        if (f.state[n] == 2 && getFadeLevel(n, 1) == 0.0f) {
            f.elapsed[n] = 0.0f;
            f.duration[n] = 0.0f;
            f.state[n] = 0;
        } else if (f.state[n] == 2) {
            f.state[n] = 4;
        } else if (f.state[n] == 1) {
            f.state[n] = 3;
        }
    }
}
