// The application's side of the party chatter: its manager made with the
// application, the triggers and script requests handed to it, and the
// mission notifier's completion voice.
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"

namespace {

constexpr std::uint16_t kResetAll = 9999;
constexpr std::uint16_t kStopAll = 9998;
constexpr std::int32_t kCompletionKind = 16;
constexpr float kCompletionDelay = 0.1f;

class NoticeHost final : public MissionNoticeHost {
public:
    explicit NoticeHost(KX3App& app) : m_app(app) {}
    // A screen going dark or a change of map holds the notices back.
    bool holdsNotices() const override {
        constexpr std::int32_t kDarkening = 1;
        constexpr std::uint32_t kAnyChannel = 255;
        return m_app.isFadeState(kAnyChannel, kDarkening) || m_app.isMapChangeRequested();
    }
    bool isBattleFrame() const override {
        const BattleProcBase* battle = m_app.getBattleProc();
        return battle != nullptr && battle->isActive();
    }
    void playCompletionVoice() override {
        (void)m_app.triggerActiveVoice(kCompletionKind, 0, true, kCompletionDelay, nullptr);
    }

private:
    KX3App& m_app;
};

}  // namespace

void KX3App::updateMissionNotices(float dt) {
    NoticeHost host(*this);
    m_missionNotifier.update(dt, host);
}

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
