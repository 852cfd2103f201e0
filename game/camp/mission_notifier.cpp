#include "game/camp/mission_notifier.h"

void MissionNotifier::markCompletionVoice(std::uint16_t slot, std::uint16_t rowKind) {
    if (m_voiceDue == kNoVoice || m_lastMissionKind != kGroupMission || rowKind == kGroupMission) {
        m_voiceDue = slot;
    }
    m_lastMissionKind = rowKind;
}

void MissionNotifier::update(float, MissionNoticeHost& host) {
    if (host.holdsNotices() || host.isBattleFrame() || m_voiceDue == kNoVoice) {
        return;
    }
    // The completion voice is the party's.
    m_mode = kPartyWide;
    host.playCompletionVoice();
    m_voiceDue = kNoVoice;
    m_lastMissionKind = 0;
}
