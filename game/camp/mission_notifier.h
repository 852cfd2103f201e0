// The mission notifier's share of the party chatter: a limited mission
// completed in a battle marks a completion voice that the party says back
// on the field (kind 16 chatter), and the character and mode that chatter
// picks its speaker by. The notices of the field's notice log come with the
// mission screens.
#pragma once

#include <cstdint>

class MissionMgr;

// What the notifier's per-frame step asks of the game and hands to it.
class MissionNoticeHost {
public:
    virtual ~MissionNoticeHost() = default;
    virtual bool holdsNotices() const = 0;
    // A battle's frame: its completions give their voice only on the field.
    virtual bool isBattleFrame() const = 0;
    virtual void playCompletionVoice() = 0;
};

class MissionNotifier {
public:
    static constexpr std::uint16_t kNoVoice = 0xFFFF;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    // The mode in which the whole party answers.
    static constexpr std::uint16_t kPartyWide = 3;
    // The row kinds of limited missions.
    static constexpr std::uint16_t kGroupMission = 2;

    // A limited mission of that slot and row kind completed: the voice is
    // due unless a group mission's voice is due and this one is not one.
    void markCompletionVoice(std::uint16_t slot, std::uint16_t rowKind);
    // Per frame, from the field: a due voice is said once the frame is the
    // field's own and nothing holds the notices back.
    void update(float dt, MissionNoticeHost& host);

    bool isVoiceDue() const { return m_voiceDue != kNoVoice; }
    std::uint16_t getVoiceDue() const { return m_voiceDue; }
    std::uint16_t getLastMissionKind() const { return m_lastMissionKind; }
    // Kind 16 chatter: this character, or the party while the mode is 3.
    std::uint16_t getCurrentCharacter() const { return m_currentCharacter; }
    std::uint16_t getMode() const { return m_mode; }

private:
    std::uint16_t m_voiceDue = kNoVoice;
    std::uint16_t m_lastMissionKind = 0;
    std::uint16_t m_currentCharacter = kNoCharacter;
    std::uint16_t m_mode = 0;
};

// The notice icon of a mission: set 1 (master missions) 205 when its status
// is 2 (completed), else 206; set 0 (limited missions, id their slot) 203
// or 204. Status 0 reads the mission's current status from the tracker.
std::uint16_t getMissionStatusIcon(const MissionMgr& tracker, std::int32_t set, std::uint16_t id,
                                   std::int32_t status);
// The mission's title in the style's colours into out (empty for none).
void getMissionTitle(const MissionMgr& tracker, std::int32_t set, std::uint16_t id, char* out, std::uint32_t size,
                     std::int32_t style);
