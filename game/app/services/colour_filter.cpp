// The colour filter's value and easing.
#include "game/app/services/colour_filter.h"

#include "framework/core/lerped_value.h"

namespace {

void copy4(float* out, const float* in) {
    for (int n = 0; n < 4; ++n) {
        out[n] = in[n];
    }
}

}  // namespace

float ColourFilter::ease(std::int32_t curve, float t) {
    // The eased value's curves, except that the linear ones ease by the cosine too.
    switch (curve) {
        case 1:
        case 2:
        case 4:
        case 5:
            return easeLerpedTime(curve, t);
        default:
            return easeLerpedTime(3, t);
    }
}

void ColourFilter::set(std::int32_t imageKind, std::int32_t blendKind, const float colour[4], float duration,
                       std::int32_t curve) {
    m_imageKind = imageKind;
    m_blendKind = blendKind;
    copy4(m_end, colour);
    m_elapsed = 0.0f;
    // A non-zero duration starts from m_current, so a new target set in the middle of an ease goes
    // on from the value on show without a jump.
    if (duration != 0.0f) {
        copy4(m_start, m_current);
        m_duration = duration;
        m_curve = curve;
    } else {
        copy4(m_start, colour);
        copy4(m_current, colour);
        // Zero keeps update() out of its branch, since 0 > 0 fails, and so also away from the
        // division by m_duration.
        m_duration = 0.0f;
    }
}

float ColourFilter::update(float step) {
    if (m_duration > m_elapsed) {
        // The sum is capped so that the last step lands on the duration itself: 0.9 of 1.0 plus a
        // step of 0.25 gives 1.0, a ratio of exactly 1. After that the outer test fails and the
        // value rests.
        m_elapsed = m_elapsed + step < m_duration ? m_elapsed + step : m_duration;
        const float t = ease(m_curve, m_elapsed / m_duration);
        for (int n = 0; n < 4; ++n) {
            m_current[n] = m_start[n] + (m_end[n] - m_start[n]) * t;
        }
    }
    return m_current[3];
}

void ColourFilter::reset() {
    static constexpr float kCleared[4] = {0.0f, 0.3f, 0.5f, 1.0f};
    m_imageKind = 0;
    m_blendKind = 0;
    copy4(m_start, kCleared);
    copy4(m_end, kCleared);
    copy4(m_current, kCleared);
    m_duration = 0.0f;
    m_elapsed = 0.0f;
    m_curve = 0;
}
