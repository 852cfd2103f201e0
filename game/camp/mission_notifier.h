// The layer through which the game reports to the mission tracker: the
// condition counters, the event checks (only in Infinity mode), the
// victory's checks, the counters refreshed from the game's records, and the
// notices of newly completed or newly available missions the field's notice
// log shows. A limited mission completed in a battle marks a completion
// voice that the party says back on the field (kind 16 chatter).
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class MissionMgr;

// What the notifier's per-frame step asks of the game and hands to it.
class MissionNoticeHost {
public:
    virtual ~MissionNoticeHost() = default;
    // A screen going dark, a change of map, or the HUD's trial entry shut.
    virtual bool holdsNotices() const = 0;
    // A battle's frame: its completions give their voice only on the field.
    virtual bool isBattleFrame() const = 0;
    // A battle frame that gives no notices at all (its phase 4, or 5 with
    // the result sequence past its first step).
    virtual bool holdsBattleNotices() const = 0;
    // A type-5 notice for the field's notice log: the set (0 limited, 1
    // master), the slot or id (0xFFFF for "newly available") and the state.
    virtual void queueNotice(std::int32_t set, std::uint16_t id, std::int32_t state) = 0;
    // A completed limited mission's character group for the battle's result.
    virtual void handGroupToResult(std::int16_t group, const Zizuz::PArray<std::int16_t>& members) = 0;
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
    // The scenario flag that freezes the link and level counters.
    static constexpr std::uint32_t kFrozenCountersFlag = 826;

    // Counters, kept in and outside Infinity mode.
    static void notifyMissionEvent(MissionMgr& tracker, std::uint32_t kind, std::int32_t value);
    static void addMissionCounterValue(MissionMgr& tracker, std::uint32_t kind, std::int32_t value);

    // An event check, only in Infinity mode (false outside): without
    // characters when charA is none (whatever charB is), with charA alone
    // when charB is none, else with both. True when a mission changed.
    static bool checkMissionCondition(MissionMgr& tracker, bool infinity, std::uint32_t kind, std::uint16_t charA,
                                      std::uint16_t charB);
    // A check reported by two battle actors, each given as the character id
    // of a participant or kNoCharacter (no actor, or one that does not take
    // part); nothing at all when neither actor exists.
    static bool checkMissionConditionForActors(MissionMgr& tracker, bool infinity, std::uint32_t kind,
                                               bool actorA, std::uint16_t idA, bool actorB, std::uint16_t idB);
    // A check with the battle's three character lists: its characters, its
    // second list and the current team's members.
    static bool checkBattleMissionCondition(MissionMgr& tracker, bool infinity, std::uint32_t kind,
                                            const Zizuz::PArray<std::int16_t>& characters,
                                            const Zizuz::PArray<std::int16_t>& second,
                                            const Zizuz::PArray<std::int16_t>& team);

    // One character of a victory: its id, its link partner's (kNoCharacter
    // for none) and the accessory codes it wears (bit n for code 101 + n,
    // codes 101-108 and 111).
    struct VictoryCharacter {
        std::uint16_t id = kNoCharacter;
        std::uint16_t partner = kNoCharacter;
        std::uint32_t wornCodes = 0;
    };
    static constexpr std::uint32_t wornBit(std::uint32_t code) { return 1u << (code - 101); }
    // The victory's link pairs (check 12, each pair once) and its accessory
    // checks 27-33 (without characters), in Infinity mode.
    static void checkVictoryMissions(MissionMgr& tracker, bool infinity, const VictoryCharacter* characters,
                                     std::uint32_t count);

    // Counter 9: the highest link level, unless flag 826 is set.
    static void updateLinkLevelMissionCount(MissionMgr& tracker, std::int32_t highestLevel, bool frozen);
    // Counters 5 and 6: the lowest and the highest of the levels of the
    // characters that count (unless flag 826 is set); no lowest without a
    // character, no highest of 0.
    static void updateLevelMissionCounts(MissionMgr& tracker, const std::int32_t* levels, std::uint32_t count,
                                         bool frozen);

    // A limited mission of that slot and row kind completed: the voice is
    // due unless a group mission's voice is due and this one is not one.
    void markCompletionVoice(std::uint16_t slot, std::uint16_t rowKind);
    // Per frame, from the field after its menus: the notices of newly
    // completed and newly available missions, and a due completion voice
    // said on the first frame outside a battle that nothing holds back.
    void update(float dt, MissionMgr& tracker, MissionNoticeHost& host);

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
