// The application's side of the party chatter: its manager made with the
// application, and the triggers and script requests handed to it.
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"

namespace {

constexpr std::uint16_t kResetAll = 9999;
constexpr std::uint16_t kStopAll = 9998;

}  // namespace

bool KX3App::triggerActiveVoice(std::int32_t kind, std::int32_t groupIndex, bool defer, float delay,
                                bool (*condition)(KX3App&, std::uint16_t)) {
    m_lastActiveVoiceKind = kind;
    ++m_activeVoiceRequests;
    return m_activeVoice != nullptr && m_activeVoice->trigger(kind, groupIndex, defer, delay, condition);
}

void KX3App::queueActiveVoiceGroup(std::uint16_t group, float delay) {
    m_queuedActiveVoiceGroup = group;
    m_queuedActiveVoiceDelay = delay;
    if (m_activeVoice != nullptr) {
        (void)m_activeVoice->queueGroup(group, delay, false);
    }
}

void KX3App::endActiveVoiceGroup(std::uint16_t group) {
    m_endedActiveVoiceGroup = group;
    if (m_activeVoice == nullptr) {
        return;
    }
    if (group == kResetAll) {
        m_activeVoice->reset();
    } else if (group == kStopAll) {
        m_activeVoice->stopAll();
    } else {
        m_activeVoice->abortGroup(group);
    }
}
