// Every static definition of the mission system as the "t_mission" table
// holds it: master missions, limited missions, the characters and groups the
// draws use, the works behind the condition counters, and the craft and arts
// lists some limited missions ask for. Filled once when the game data is set
// up and never written after.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/table_string.h"

class MissionTableSet : public Zizuz::PMemoryBase {
public:
    // Item 9999 is no reward.
    static constexpr std::int16_t kNoRewardItem = 9999;
    struct ItemCount {
        std::int16_t item = kNoRewardItem;
        std::uint16_t count = 0;
    };
    // A condition's code and operands; the fourth word is kept unread.
    struct Condition {
        std::uint16_t code = 0;
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        std::uint16_t spare = 0;
    };
    // A long-term mission; its id (0-399) numbers its state.
    struct MasterMission {
        std::int16_t id = -1;
        // Must be open before this one opens; -1 none.
        std::int16_t prerequisite = -1;
        // Nonzero: a rewarded mission also goes into the quest journal.
        std::int16_t journalKind = 0;
        Condition unlock[2];
        Condition clear;
        ItemCount rewards[3];
        // List order, ascending, ties by id.
        std::uint16_t sortKey = 0;
        std::uint8_t notice = 0;
        std::uint8_t category = 0;
        // Templates of the text formatter (at most 128, 256 and 512 bytes formatted).
        TableString title;
        TableString summary;
        TableString description;
    };
    // A limited mission's reward item and its count at each count level.
    struct LevelReward {
        std::int16_t item = kNoRewardItem;
        std::uint16_t counts[5] = {};
    };
    struct LimitedMission {
        std::int16_t id = -1;
        // 0 solo, 1 duo, 2 group, 3 general.
        std::int16_t kind = 0;
        std::uint8_t drawable = 0;
        std::int16_t finishFlag = 0;
        std::uint16_t code = 0;
        std::uint16_t counts[5] = {};
        LevelReward rewards[3];
        // Given instead of the rewards on a group's first completion.
        ItemCount firstRewards[3];
        TableString title;
        TableString summary;
        TableString description;
        // Group missions only: the description for 4, 5 and 6 members.
        TableString description4;
        TableString description5;
        TableString description6;
    };
    struct CharGroup {
        std::int16_t id = -1;
        std::int16_t members[6] = {-1, -1, -1, -1, -1, -1};
        std::uint16_t memberCount = 0;
        std::int16_t firstMission = -1;
        std::uint16_t firstLevel = 0;
        std::int16_t firstFlag = 0;
        // The group's regular missions (-1 none).
        std::int16_t missions[4] = {-1, -1, -1, -1};
        TableString name;
    };
    // A character's own solo missions and whether it takes limited missions.
    struct CharPersonal {
        std::int16_t chr = -1;
        std::int16_t missions[4] = {-1, -1, -1, -1};
        std::uint8_t enabled = 0;
    };
    // A counter code and the work value that holds its counter.
    struct CondGw {
        std::uint16_t code = 0;
        std::uint16_t work = 0;
    };
    // How likely each character id 0-50 is drawn as the character's duo partner.
    struct DuoPartner {
        std::int16_t chr = -1;
        std::uint8_t weight[51] = {};
    };
    // Crafts of a character that a craft mission asks for (-1 none).
    struct CraftSet {
        std::int16_t id = -1;
        std::int16_t chr = -1;
        std::int16_t crafts[4] = {-1, -1, -1, -1};
    };
    // An arts a general arts mission may ask for; flag 0 always.
    struct ArtsPermission {
        std::int16_t arts = -1;
        std::int16_t flag = 0;
    };
    struct ItemRate {
        std::int16_t flag = 0;
        std::uint16_t rate = 1;
    };

    MissionTableSet() { release(); }
    MissionTableSet(const MissionTableSet&) = delete;
    MissionTableSet& operator=(const MissionTableSet&) = delete;

    // Releases the rows, then reads "t_mission" (a missing or damaged table
    // leaves every list empty).
    void load();
    // Every row and text gone, the header flags 0.
    void release();

    // How the header flags and item rates test a scenario flag.
    void attachFlags(void* owner, bool (*flag)(void* owner, std::uint32_t flag)) {
        m_flagOwner = owner;
        m_flag = flag;
    }
    // Flag 0 is never set.
    bool flagSet(std::int32_t flag) const;

    // The rows as the reader adds them, in file order.
    void addMasterMission(const MasterMission& mission);
    void addLimitedMission(const LimitedMission& mission);
    void addCharGroup(const CharGroup& group);
    void addItemRate(std::int16_t flag, std::uint16_t rate);
    void addCharPersonal(const CharPersonal& row);
    void addDuoPartner(const DuoPartner& row);
    void addCraftSet(const CraftSet& row);
    void addArtsPermission(const ArtsPermission& row);
    // A "MissionCondGw" row: the first row of a code is the one found; work
    // -1 removes the code's row.
    void setConditionWork(std::uint16_t code, std::int32_t work);
    // -1 when the code has no row.
    std::int32_t getConditionWork(std::uint16_t code) const;
    // The master missions' flag: 0 always, -1 never, else while it is set.
    void setMasterHeaderFlag(std::int16_t flag) { m_masterHeaderFlag = flag; }
    std::int16_t getMasterHeaderFlag() const { return m_masterHeaderFlag; }
    // A limited kind's flag, with the same meaning.
    void setLimitedKindFlag(std::uint32_t kind, std::int16_t flag);
    // The loaded rows' references checked: a personal mission that is not a
    // drawable solo one, a group's first or regular mission that is not a
    // group one (regular ones drawable too) become -1 (a lost first mission
    // takes its flag with it); a first level without a count moves to the
    // lowest level that has one (0 when none has).
    void validateRows();

    // The first row whose id is the key; none for -1.
    const MasterMission* findMasterMission(std::int16_t id) const {
        if (id >= 0 && id < 400) {
            const std::int16_t row = m_masterRowOf[id];
            return row >= 0 ? &m_masterMissions[static_cast<std::uint32_t>(row)] : nullptr;
        }
        return findMasterMissionPast(id);
    }
    const LimitedMission* findLimitedMission(std::int16_t id) const;
    const CharGroup* findCharGroup(std::int16_t id) const;
    const CharPersonal* findCharPersonal(std::int16_t chr) const;
    const DuoPartner* findDuoPartner(std::int16_t chr) const;
    const CraftSet* findCraftSet(std::int16_t id) const;
    const CondGw* findCondGw(std::uint16_t code) const;

    // The reward multiplier of a new limited mission: the first rate row
    // whose flag is 0 or set (a rate of 0 counts as 1), else 1.
    std::uint8_t getItemRate() const;
    // Kind 0-3 has missions and its flag allows it.
    bool isLimitedKindEnabled(std::uint32_t kind) const;
    // Limited missions of kind 0-3 whose id is not -1.
    std::int32_t getLimitedKindCount(std::uint32_t kind) const { return kind < 4 ? m_limitedKindCount[kind] : 0; }

    const Zizuz::PArray<MasterMission>& getMasterMissions() const { return m_masterMissions; }
    const Zizuz::PArray<LimitedMission>& getLimitedMissions() const { return m_limitedMissions; }
    const Zizuz::PArray<CharGroup>& getCharGroups() const { return m_charGroups; }
    const Zizuz::PArray<CharPersonal>& getCharPersonal() const { return m_charPersonal; }
    const Zizuz::PArray<CraftSet>& getCraftSets() const { return m_craftSets; }
    const Zizuz::PArray<ArtsPermission>& getArtsPermissions() const { return m_artsPermissions; }
    const Zizuz::PArray<CondGw>& getCondGw() const { return m_condGw; }

private:
    // The rows of ids outside 0-399, searched in file order.
    const MasterMission* findMasterMissionPast(std::int16_t id) const;

    std::int16_t m_masterHeaderFlag = 0;
    Zizuz::PArray<MasterMission> m_masterMissions;
    std::int32_t m_limitedKindCount[4] = {};
    std::int16_t m_limitedKindFlag[4] = {};
    Zizuz::PArray<ItemRate> m_itemRates;
    Zizuz::PArray<LimitedMission> m_limitedMissions;
    Zizuz::PArray<CharPersonal> m_charPersonal;
    Zizuz::PArray<CharGroup> m_charGroups;
    Zizuz::PArray<CondGw> m_condGw;
    Zizuz::PArray<DuoPartner> m_duoPartners;
    Zizuz::PArray<CraftSet> m_craftSets;
    Zizuz::PArray<ArtsPermission> m_artsPermissions;
    // The first row of each master id 0-399 (-1 none): the conditions look
    // master missions up on every pass.
    std::int16_t m_masterRowOf[400];
    void* m_flagOwner = nullptr;
    bool (*m_flag)(void* owner, std::uint32_t flag) = nullptr;
};
