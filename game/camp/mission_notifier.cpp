#include "game/camp/mission_notifier.h"

#include "game/missions/mission_mgr.h"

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

std::uint16_t getMissionStatusIcon(const MissionMgr& tracker, std::int32_t set, std::uint16_t id,
                                   std::int32_t status) {
    if (status == 0) {
        status = set == 1 ? tracker.getMasterState(id) : tracker.getLimitedState(id);
    }
    if (set == 1) {
        return status == 2 ? 205 : 206;
    }
    return status == 2 ? 203 : 204;
}

void getMissionTitle(const MissionMgr& tracker, std::int32_t set, std::uint16_t id, char* out, std::uint32_t size,
                     std::int32_t style) {
    if (out == nullptr || size == 0) {
        return;
    }
    out[0] = '\0';
    if (set == 1) {
        tracker.getMasterTitle(static_cast<std::int16_t>(id), out, size, style);
    } else {
        tracker.getLimitedTitle(id, out, size, style);
    }
}
