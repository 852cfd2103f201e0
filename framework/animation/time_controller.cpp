// The layer time of a character animation layer.
#include "framework/animation/time_controller.h"

#include "engine/core/data_member_registration.h"

// Registers the layer clock's fields for reflection and derives the layer's time from them: fold
// for ping-pong, mirror for reverse, then snap to frames. getTime changes no field.
ZIZUZ_DEFINE_CLASS(FTimeController, PClassDescriptorConcrete, Zizuz::PAnimation::PTimeController, "FTimeController")
void FTimeController::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(FTimeController, m_startTime, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_localTime, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_duration, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_speed, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_rate, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_remainingTime, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_frameRate, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_playOnce, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_reverse, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_pingPong, 0);
    ZIZUZ_DATA_MEMBER(FTimeController, m_reachedEnd, 0);
}

float FTimeController::getTime() const {
    float t = m_localTime;
    float d = m_duration;
    if (m_pingPong) {
        d *= 0.5f;
        if (t >= d) {
            // Folds the second half back: with m_duration 4, d is 2 and a local time of 3 becomes
            // 1.
            t = d - (t - d);
        }
    }
    // Under ping-pong d is already halved, so reverse starts at the range's middle.
    float x = m_reverse ? m_startTime + d - t : m_startTime + t;
    if (m_frameRate != 0) {
        const float step = 1.0f / static_cast<float>(m_frameRate);
        // Truncates towards zero on a grid counted from time zero, not m_startTime: at rate 10,
        // 0.37 becomes 0.3.
        x = static_cast<float>(static_cast<std::int64_t>(x / step)) * step;
    }
    return x;
}
