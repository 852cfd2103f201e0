// FTimeController: the time source of one animation layer of a character:
// local time from the range start, played once, looped, reversed or
// ping-ponged, optionally quantised to a frame rate. The layer update that
// advances it comes with the character animation controllers.
#pragma once

#include <cstdint>

#include "engine/animation/time_controller.h"
#include "engine/core/list_element.h"

class FTimeController : public Zizuz::PAnimation::PTimeController,
                        public Zizuz::PSimpleListElement<FTimeController> {
    ZIZUZ_REFLECTED_CLASS();

    FTimeController() = default;
    float getTime() const override;
    // Also in reverse and ping-pong mode: the layer's time only moves on.
    bool isTimeIncreasing() const override { return true; }

    float m_startTime = 0.0f;
    float m_localTime = 0.0f;
    float m_duration = 0.0f;
    float m_speed = 0.0f;
    float m_rate = 1.0f;
    float m_remainingTime = 0.0f;
    std::uint32_t m_frameRate = 0;
    bool m_playOnce = false;
    bool m_reverse = false;
    bool m_pingPong = false;
    bool m_reachedEnd = false;
};
