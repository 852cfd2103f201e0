// The level of a screen fade channel.
#include "game/app/kx3_app.h"

#include <cmath>

float KX3App::getFadeLevel(std::uint32_t channel, std::int32_t mode) {
    if (channel >= kFadeChannelCount) {
        return 0.0f;
    }
    FadeChannels& f = m_fades;
    const float duration = f.duration[channel];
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

void KX3App::fadeOut(std::uint32_t channel, std::int32_t kind, float duration, float amount) {
    if (channel >= kFadeChannelCount) {
        return;
    }
    FadeChannels& f = m_fades;
    const float start = getFadeLevel(channel, 1);
    f.start[channel] = start;
    f.elapsed[channel] = 0.0f;
    f.duration[channel] = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    f.done[channel] = 0;
    f.state[channel] = 1;
    f.kind[channel] = kind;
    f.amount[channel] = std::isfinite(amount) ? (start + amount > 1.0f ? 1.0f - start : amount) : 0.0f;
    if (f.duration[channel] == 0.0f) {
        f.done[channel] = 1;
        f.state[channel] = 3;
    }
}

void KX3App::fadeIn(std::uint32_t channel, std::int32_t kind, float duration, float amount) {
    if (channel >= kFadeChannelCount) {
        return;
    }
    FadeChannels& f = m_fades;
    const float start = getFadeLevel(channel, 1);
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
    if (f.duration[channel] == 0.0f) {
        f.done[channel] = 1;
        f.state[channel] = 4;
        if (f.amount[channel] == start) {
            f.elapsed[channel] = 0.0f;
            f.duration[channel] = 0.0f;
            f.state[channel] = 0;
        }
    }
}

std::uint8_t KX3App::getFadeBusy() const {
    std::uint8_t busy = 0;
    for (std::uint32_t n = 0; n < kFadeChannelCount; ++n) {
        busy |= m_fades.state[n] == 1 ? 1 : m_fades.state[n] == 2 ? 2 : 0;
    }
    return busy;
}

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

void KX3App::updateScreenFades(float fadeStep, float effectStep) {
    if (!std::isfinite(fadeStep)) {
        return;
    }
    scriptScreen.update(fadeStep);
    (void)m_captureBackdrop.update(fadeStep);
    advanceScreenEffect(effectStep);
    FadeChannels& f = m_fades;
    for (std::uint32_t n = 0; n < kFadeChannelCount; ++n) {
        if (f.state[n] == 0) {
            continue;
        }
        f.elapsed[n] += fadeStep;
        if (f.elapsed[n] < f.duration[n]) {
            continue;
        }
        f.elapsed[n] = f.duration[n];
        // Taking the level marks a phase at its end done, as its drawing does.
        (void)getFadeLevel(n, 1);
        if (f.done[n] == 0) {
            continue;
        }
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
