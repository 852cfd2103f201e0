// The level of a screen fade channel.
#include "game/app/kx3_app.h"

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
