// The first-talk flags cleared all at once, and a fade-in started on a
// channel for the event skip's end.
#include "game/app/kx3_app.h"

namespace {

constexpr std::uint16_t kFirstTalkFlag = 6656;
constexpr std::uint16_t kLastTalkFlag = 8703;

}  // namespace

void KX3App::clearTalkFlags() {
    for (std::uint32_t flag = kFirstTalkFlag; flag <= kLastTalkFlag; ++flag) {
        if (checkFlag(static_cast<std::uint16_t>(flag))) {
            resetFlag(static_cast<std::uint16_t>(flag));
        }
    }
}

void KX3App::fadeIn(std::int32_t kind, std::uint32_t channel, float seconds, float from) {
    if (channel >= kFadeChannelCount) {
        return;
    }
    m_fades.kind[channel] = kind;
    m_fades.elapsed[channel] = 0.0f;
    m_fades.duration[channel] = seconds;
    m_fades.state[channel] = 2;
    m_fades.done[channel] = 0;
    m_fades.start[channel] = from;
    m_fades.amount[channel] = -from;
}
