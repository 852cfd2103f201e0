// The application's side of the party chatter: its manager made with the
// application, the triggers and script requests handed to it, and the
// mission notifier's completion voice.
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/camp/active_notice_log.h"

namespace {

// Connects the application to the party's voice manager and feeds the mission notifier. Voice
// requests are recorded in the application first and then passed to m_activeVoice if there is one.
// updateMissionNotices runs the notifier over the mission tracker through a host object that
// answers its questions about the screen and the battle and carries out its notices. A completed
// mission comes back through that host into triggerActiveVoice.
constexpr std::uint16_t kResetAll = 9999;
constexpr std::uint16_t kStopAll = 9998;
constexpr std::int32_t kCompletionKind = 16;
constexpr float kCompletionDelay = 0.1f;
constexpr std::int32_t kMissionNotice = 5;

// Adapter built for a single notifier update. It owns neither the application nor the notice log,
// and the log may be null, in which case queued notices are dropped.
class NoticeHost final : public MissionNoticeHost {
public:
    NoticeHost(KX3App& app, UIItem_ActiveNoticeLog* notices, bool hudPresent)
        : m_app(app), m_notices(notices), m_hudPresent(hudPresent) {}
    // A screen going dark, a change of map, or the HUD up with its trial
    // entry shut this frame holds the notices back.
    bool holdsNotices() const override {
        constexpr std::int32_t kDarkening = 1;
        constexpr std::uint32_t kAnyChannel = 255;
        return (m_hudPresent && !m_app.canOpenTrialList()) || m_app.isFadeState(kAnyChannel, kDarkening) ||
               m_app.isMapChangeRequested();
    }
    bool isBattleFrame() const override {
        const BattleProcBase* battle = m_app.getBattleProc();
        return battle != nullptr && battle->isActive();
    }
    bool holdsBattleNotices() const override {
        const BattleProcBase* battle = m_app.getBattleProc();
        return battle != nullptr && battle->holdsMissionNotices();
    }
    void queueNotice(std::int32_t set, std::uint16_t id, std::int32_t state) override {
        if (m_notices != nullptr) {
            (void)m_notices->addNotice(kMissionNotice, set, id, state);
        }
    }
    void handGroupToResult(std::int16_t group, const Zizuz::PArray<std::int16_t>&) override {
        if (BattleProcBase* battle = m_app.getBattleProc(); battle != nullptr) {
            battle->setMissionGroupVictory(group);
        }
    }
    // Uses the ordinary trigger path, so a completion voice also becomes the last recorded kind,
    // 16, and adds one to the request count.
    void playCompletionVoice() override {
        (void)m_app.triggerActiveVoice(kCompletionKind, 0, true, kCompletionDelay, nullptr);
    }

private:
    KX3App& m_app;
    UIItem_ActiveNoticeLog* m_notices;
    bool m_hudPresent;
};

}  // namespace

void KX3App::updateMissionNotices(float dt, UIItem_ActiveNoticeLog* notices, bool hudPresent) {
    // The host is a local that is gone on return, so the notifier must be finished with it when
    // update ends.
    NoticeHost host(*this, notices, hudPresent);
    m_missionNotifier.update(dt, m_missionTracker, host);
}

bool KX3App::canOpenTrialList() const {
    constexpr std::uint32_t kTeamWork = 39;
    constexpr std::int32_t kClosedTeam = 12;
    constexpr std::uint32_t kGroupWork = 92;
    constexpr std::uint32_t kTrialsFlag = 943;
    const std::int32_t group = getWork(kGroupWork);
    const auto widened = static_cast<std::int32_t>(expandWorkMask(static_cast<std::uint32_t>(group)));
    // Team work 12 closes the list at once. Otherwise flag 943 must be set and, unless
    // isInfinityActive holds, the group work must differ from its own expanded mask.
    return getWork(kTeamWork) != kClosedTeam && (isInfinityActive() || group != widened) && checkFlag(kTrialsFlag);
}

bool KX3App::triggerActiveVoice(std::int32_t kind, std::int32_t groupIndex, bool defer, float delay,
                                bool (*condition)(KX3App&, std::uint16_t)) {
    // Kind and count are recorded before the manager is looked at, so they change even when the
    // request is refused or no manager exists.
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
    // 9999 and 9998 are commands here, so a group with either number could not be aborted on its
    // own.
    if (group == kResetAll) {
        m_activeVoice->reset();
    } else if (group == kStopAll) {
        m_activeVoice->stopAll();
    } else {
        m_activeVoice->abortGroup(group);
    }
}
