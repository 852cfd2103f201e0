/*
 * Drives the mission notifier with a real mission manager and a host that records what it is told.
 * The tests add mission rows, create slots or set states from them, then run an update or one of
 * the static checks and read back notices, progress and counters. An update asks the host whether
 * it is in a battle and whether notices are held, and these answers decide what is announced now
 * and what waits. What waits stays in the manager's states and in the voice due, so later updates
 * in a test build on earlier ones.
 */
#include "game/camp/mission_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/camp/mission_conditions.h"
#include "game/missions/mission_mgr.h"
#include "tests/game/missions/mission_game.h"

namespace {

// Answers the notifier's questions from plain flags a test can switch between updates, and keeps
// the calls it gets so that their number and order can be compared.
class Host : public MissionNoticeHost {
public:
    bool holdsNotices() const override { return held; }
    bool isBattleFrame() const override { return battle; }
    bool holdsBattleNotices() const override { return battleHeld; }
    // As the tests expect them, set 0 is a limited mission and 1 a master mission; state 1 is
    // newly available and 2 completed. A limited completion carries the slot, a master completion
    // the mission's id, and a newly available notice kNobody.
    void queueNotice(std::int32_t set, std::uint16_t id, std::int32_t state) override {
        notices.push_back({set, id, state});
    }
    // The group's id is enough for these tests; the member array is not kept.
    void handGroupToResult(std::int16_t group, const Zizuz::PArray<std::int16_t>&) override { groups.push_back(group); }
    void playCompletionVoice() override { ++voices; }

    struct Notice {
        std::int32_t set;
        std::uint16_t id;
        std::int32_t state;
        bool operator==(const Notice&) const = default;
    };
    bool held = false;
    bool battle = false;
    bool battleHeld = false;
    int voices = 0;
    std::vector<Notice> notices;
    std::vector<std::int16_t> groups;
};

// The voice is marked whenever none is due or the last mission was not a
// group's; a group mission's voice gives way only to another group's.
TEST(MissionNotifier, AGroupMissionsVoiceGivesWayOnlyToAnotherGroups) {
    struct Case {
        std::uint16_t slot, kind, due;
    };
    // One notifier goes through all the steps, so their order matters. Slot 6 of kind 0 does not
    // replace slot 5, whose kind was 2, but it still becomes the last kind; that is why slot 7 can
    // take over in the next step.
    const Case steps[] = {
        {3, 0, 3},  // nothing due
        {4, 1, 4},  // the last was no group's
        {5, 2, 5},
        {6, 0, 5},  // a group's is due: kept
        {7, 2, 7},  // the last kind is now 0 again
        {8, 2, 8},  // group after group
    };
    MissionNotifier notifier;
    for (const Case& c : steps) {
        notifier.markCompletionVoice(c.slot, c.kind);
        EXPECT_EQ(notifier.getVoiceDue(), c.due) << c.slot;
        // The last kind follows each mark, even where the due slot was kept.
        EXPECT_EQ(notifier.getLastMissionKind(), c.kind) << c.slot;
    }
}

// A completion in a battle is said once, back on the field, when nothing
// holds the notices; the party says it.
TEST(MissionNotifier, TheVoiceWaitsForTheFieldsOwnFrame) {
    MissionNotifier notifier;
    MissionMgr tracker;
    Host host;
    notifier.update(0.1f, tracker, host);
    EXPECT_EQ(host.voices, 0) << "nothing due";
    // Slot 0 is a real slot, so a voice due for it must not be mistaken for none due.
    notifier.markCompletionVoice(0, 2);
    host.battle = true;
    notifier.update(0.1f, tracker, host);
    host.battle = false;
    host.held = true;
    notifier.update(0.1f, tracker, host);
    // Two updates went by, one in a battle and one with notices held. Neither played the voice and
    // neither dropped it.
    EXPECT_EQ(host.voices, 0);
    EXPECT_TRUE(notifier.isVoiceDue());
    host.held = false;
    notifier.update(0.1f, tracker, host);
    EXPECT_EQ(host.voices, 1);
    EXPECT_FALSE(notifier.isVoiceDue());
    // Playing the voice also clears the last kind, so the next mark starts as if no group mission
    // had come before.
    EXPECT_EQ(notifier.getLastMissionKind(), 0);
    EXPECT_EQ(notifier.getMode(), MissionNotifier::kPartyWide);
    notifier.update(0.1f, tracker, host);
    EXPECT_EQ(host.voices, 1) << "once";
}

}  // namespace

namespace {

using MissionTest::cond;
using MissionTest::limited;
using MissionTest::master;

constexpr std::uint16_t kNobody = MissionNotifier::kNoCharacter;

// Gives the manager a set of game works to read and write, so the tests can check counters
// straight in the works instead of through the manager.
class Notifier : public ::testing::Test {
protected:
    void SetUp() override {
        m_tracker.attachWorks(m_game.access());
        m_game.works[MissionMgr::kSlotLimitWork] = 10;
        for (std::uint32_t kind = 0; kind < MissionMgr::kConditionKinds; ++kind) {
            // Condition kind k counts in work 200 + k, so counter(20) reads work 220. The mapping
            // has to be in place before a test updates a counter.
            m_tracker.tables().setConditionWork(MissionMgr::counterCode(kind), static_cast<std::int32_t>(200 + kind));
        }
    }
    std::uint16_t progress(std::uint32_t slot) const { return m_tracker.getLimitedSlot(slot).progress; }
    std::int32_t counter(std::uint32_t kind) const { return m_game.works[200 + kind]; }
    MissionTest::Game m_game;
    MissionMgr m_tracker;
    MissionNotifier m_notifier;
    Host m_host;
};

// A solo mission of character 4 that listens to check 2: who the check
// carries decides whether it advances; nothing outside Infinity mode.
TEST_F(Notifier, TheCheckCarriesTheCharactersItIsGiven) {
    m_tracker.tables().addLimitedMission(limited(40, MissionMgr::kSoloKind, 258));
    struct Case {
        const char* what;
        bool infinity;
        bool actors;  // through the actors' form
        // The plain form gets a character number or kNobody. The actors' form gets a presence flag
        // beside each number, so an actor can be there and still stand for no character.
        bool actorA;
        std::uint16_t a;
        bool actorB;
        std::uint16_t b;
        bool advances;
    };
    // The first character decides: when it is missing or kNobody the check carries nobody, even if
    // the second one is character 4. A second character beside a valid first does no harm, as with
    // 4 and 9.
    const Case cases[] = {
        {"outside Infinity mode", false, false, true, 4, false, kNobody, false},
        {"charA none: no character, though charB names one", true, false, true, kNobody, true, 4, false},
        {"charA alone", true, false, true, 4, false, kNobody, true},
        {"both", true, false, true, 4, true, 9, true},
        {"no actors at all", true, true, false, kNobody, false, kNobody, false},
        {"no actorA: no character", true, true, false, kNobody, true, 4, false},
        {"actorA takes no part: no character", true, true, true, kNobody, true, 4, false},
        {"actorA alone", true, true, true, 4, false, kNobody, true},
    };
    for (const Case& c : cases) {
        // Progress would carry over from the previous case, so each one starts with a fresh
        // mission at 0.
        m_tracker.emptyLimitedSlots();
        const std::uint16_t slot = m_tracker.createLimitedMission(40, 0, 4, -1);
        ASSERT_NE(slot, MissionMgr::kNoSlot);
        const bool changed =
            c.actors ? MissionNotifier::checkMissionConditionForActors(m_tracker, c.infinity, 2, c.actorA, c.a,
                                                                       c.actorB, c.b)
                     : MissionNotifier::checkMissionCondition(m_tracker, c.infinity, 2, c.actorA ? c.a : kNobody,
                                                              c.actorB ? c.b : kNobody);
        // The return value has to agree with the slot: true exactly when the progress went from 0
        // to 1.
        EXPECT_EQ(changed, c.advances) << c.what;
        EXPECT_EQ(progress(slot), c.advances ? 1 : 0) << c.what;
    }
}

// The victory's accessory checks (general missions of codes 1281-1287
// listen to checks 27-33) and its link pairs (a duo of 1 and 2 on check 12).
TEST_F(Notifier, TheVictoryChecksTheAccessoriesWornAndEachLinkedPairOnce) {
    for (std::uint16_t n = 0; n < 7; ++n) {
        // Missions 50 to 56 take codes 1281 to 1287 in order, so mission 50 + n listens to check
        // 27 + n.
        m_tracker.tables().addLimitedMission(limited(static_cast<std::int16_t>(50 + n), MissionMgr::kGeneralKind,
                                                     static_cast<std::uint16_t>(1281 + n)));
    }
    m_tracker.tables().addLimitedMission(limited(60, MissionMgr::kDuoKind, 515));
    using V = MissionNotifier::VictoryCharacter;
    // Each accessory number becomes one bit, so several worn by the same character can be joined
    // with |.
    const auto worn = MissionNotifier::wornBit;
    struct Case {
        const char* what;
        // A character is given as its number, its link partner or kNobody, and the bits of what it
        // wears.
        std::vector<V> party;
        std::vector<std::uint32_t> checks;  // 27-33 that hold
        std::uint16_t pairReports;
    };
    // The accessory rules ask something of the whole party. In the first row each of the three
    // wears 104 or 105, so check 30 holds; in the second, character 3 has just 106 and breaks it.
    // With an empty party nobody can break a rule, so all seven hold. In the pair row 1 names 2
    // and 2 names 1, which is one link and must count once.
    const Case cases[] = {
        {"104 and 105 in any mix", {{1, kNobody, worn(104)}, {2, kNobody, worn(105)}, {3, kNobody, worn(104) | worn(105)}},
         {30}, 0},
        {"one wears neither", {{1, kNobody, worn(104)}, {2, kNobody, worn(105)}, {3, kNobody, worn(106)}}, {}, 0},
        {"107 or 108 and 111 by all", {{1, kNobody, worn(107) | worn(111)}, {2, kNobody, worn(108) | worn(111)}}, {32, 33}, 0},
        {"a linked pair once", {{1, 2, 0}, {2, 1, 0}}, {}, 1},
        {"no characters: every rule holds", {}, {27, 28, 29, 30, 31, 32, 33}, 0},
    };
    for (const Case& c : cases) {
        m_tracker.emptyLimitedSlots();
        for (std::int16_t n = 0; n < 7; ++n) {
            // Slots are filled from 0 in the order of creation, which lets the checks below find
            // check 27 + n in slot n. The duo mission then lands in slot 7.
            ASSERT_EQ(m_tracker.createLimitedMission(static_cast<std::int16_t>(50 + n), 0, -1, -1), n);
        }
        ASSERT_EQ(m_tracker.createLimitedMission(60, 0, 1, 2), 7);
        // The call outside Infinity mode comes first on the same slots: had it advanced any of
        // them, the second call would no longer start from 0.
        MissionNotifier::checkVictoryMissions(m_tracker, false, c.party.data(),
                                              static_cast<std::uint32_t>(c.party.size()));
        for (std::uint32_t slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(progress(slot), 0) << c.what << ": outside Infinity mode, slot " << slot;
        }
        MissionNotifier::checkVictoryMissions(m_tracker, true, c.party.data(),
                                              static_cast<std::uint32_t>(c.party.size()));
        for (std::uint32_t check = 27; check <= 33; ++check) {
            // Checks missing from the row's list must stay at 0, so a rule that holds too easily
            // fails as well.
            const bool holds = std::find(c.checks.begin(), c.checks.end(), check) != c.checks.end();
            EXPECT_EQ(progress(check - 27), holds ? 1 : 0) << c.what << ": check " << check;
        }
        EXPECT_EQ(progress(7), c.pairReports) << c.what;
    }
}

// The counters from the game's records: the recipe counts set only when
// not 0; flag 826 keeps the levels and the link level, the master quartz
// still goes in.
TEST_F(Notifier, CountersSkipZerosAndFlag826FreezesLevelsAndLinks) {
    // 77 is a value none of the calls below would write, so a counter still at 77 was left alone.
    for (const std::uint32_t kind : {4u, 5u, 6u, 9u, 20u, 21u, 22u}) {
        m_game.works[200 + kind] = 77;
    }
    refreshRecipeConditions(m_tracker, 0, 0, 0);
    EXPECT_EQ(counter(20), 77) << "no known recipe leaves them";
    EXPECT_EQ(counter(21), 77);
    EXPECT_EQ(counter(22), 77);
    // Each count is judged by itself: 5 and 2 are written while the 0 between them leaves its
    // counter at 77.
    refreshRecipeConditions(m_tracker, 5, 0, 2);
    EXPECT_EQ(counter(20), 5);
    EXPECT_EQ(counter(21), 77);
    EXPECT_EQ(counter(22), 2);

    // Counter 5 takes the lowest level and counter 6 the highest, so these three give 3 and 40.
    const std::int32_t levels[] = {12, 3, 40};
    MissionNotifier::updateLevelMissionCounts(m_tracker, levels, 3, true);
    MissionNotifier::updateLinkLevelMissionCount(m_tracker, 5, true);
    // The master quartz update takes no freeze argument, so counter 4 changes while the level and
    // link counters stay at 77.
    updateMasterQuartzMission(m_tracker, 4);
    EXPECT_EQ(counter(5), 77);
    EXPECT_EQ(counter(6), 77);
    EXPECT_EQ(counter(9), 77);
    EXPECT_EQ(counter(4), 4);
    MissionNotifier::updateLevelMissionCounts(m_tracker, levels, 3, false);
    MissionNotifier::updateLinkLevelMissionCount(m_tracker, 5, false);
    EXPECT_EQ(counter(5), 3);
    EXPECT_EQ(counter(6), 40);
    EXPECT_EQ(counter(9), 5);
    // The two level counters treat 0 differently: the lowest is written and replaces 3, while the
    // highest is skipped and stays at 40.
    const std::int32_t zeros[] = {0, 0};
    MissionNotifier::updateLevelMissionCounts(m_tracker, zeros, 2, false);
    EXPECT_EQ(counter(5), 0);
    EXPECT_EQ(counter(6), 40) << "a highest level of 0 is not set";
    MissionNotifier::updateLevelMissionCounts(m_tracker, nullptr, 0, false);
    EXPECT_EQ(counter(5), 0) << "no character: no lowest";
}

// Limited missions: one notice for those newly available, one for each
// completion; in a battle the completion marks the voice and hands the
// group over, and the voice comes back on the field; nothing while held.
TEST_F(Notifier, LimitedNoticesAndTheBattlesCompletionVoice) {
    MissionMgr::CharGroup group;
    group.id = 7;
    group.members[0] = 1;
    group.members[1] = 2;
    group.memberCount = 2;
    m_tracker.tables().addCharGroup(group);
    m_tracker.tables().addLimitedMission(limited(40, MissionMgr::kSoloKind, 258));
    m_tracker.tables().addLimitedMission(limited(41, MissionMgr::kGroupKind, 768));
    ASSERT_EQ(m_tracker.createLimitedMission(40, 0, 4, -1), 0);
    // For a group mission the third argument is the group's id, here 7, where the solo mission
    // above has its character, 4.
    ASSERT_EQ(m_tracker.createLimitedMission(41, 0, 7, -1), 1);
    using N = Host::Notice;

    m_host.held = true;
    m_notifier.update(0.1f, m_tracker, m_host);
    EXPECT_TRUE(m_host.notices.empty());
    // The noticed bit must stay clear while held. Were it set without a notice being queued, the
    // update after the hold would have nothing to announce.
    EXPECT_EQ(m_tracker.getLimitedSlot(0).flags & MissionMgr::kLimitedNoticedBit, 0) << "held: nothing marked";
    m_host.held = false;
    m_notifier.update(0.1f, m_tracker, m_host);
    // The notice has no slot, since it speaks for both new missions at once.
    EXPECT_EQ(m_host.notices, (std::vector<N>{{0, kNobody, 1}})) << "one for both";
    m_notifier.update(0.1f, m_tracker, m_host);
    EXPECT_EQ(m_host.notices.size(), 1u) << "once";

    // The group mission completes in a battle's frame.
    MissionMgr::LimitedMissionState done = m_tracker.getLimitedSlot(1);
    done.state = MissionMgr::kCompleted;
    m_tracker.setLimitedSlot(1, done);
    m_host.notices.clear();
    m_host.battle = true;
    m_host.battleHeld = true;
    m_notifier.update(0.1f, m_tracker, m_host);
    // The completion is not lost while the battle holds it: the next update in the same battle
    // announces it.
    EXPECT_TRUE(m_host.notices.empty()) << "the battle holds its notices";
    m_host.battleHeld = false;
    m_notifier.update(0.1f, m_tracker, m_host);
    EXPECT_EQ(m_host.notices, (std::vector<N>{{0, 1, 2}}));
    // The group goes to the battle's result once, by the id the mission was created with.
    EXPECT_EQ(m_host.groups, (std::vector<std::int16_t>{7}));
    EXPECT_TRUE(m_notifier.isVoiceDue());
    EXPECT_EQ(m_notifier.getLastMissionKind(), MissionNotifier::kGroupMission);
    EXPECT_EQ(m_host.voices, 0) << "not in the battle";
    m_host.battle = false;
    // The battle is over and nothing is held, so the voice marked by the earlier update plays now
    // without a second notice.
    m_notifier.update(0.1f, m_tracker, m_host);
    EXPECT_EQ(m_host.voices, 1) << "on the field";
    EXPECT_EQ(m_host.notices.size(), 1u) << "the completion was noticed once";
}

// Master missions, outside battles only: each completion its notice, those
// newly available (rows marked for notice) a single one, none when
// mission 0 is among them.
TEST_F(Notifier, MasterNoticesGatherTheNewlyAvailableAndSkipMissionZero) {
    for (const std::int16_t id : {0, 3, 4, 5}) {
        MissionMgr::MasterMission m = master(id, cond(1));
        // Mission 5 is opened like 3 and 4 but is not marked for notice.
        m.notice = id == 5 ? 0 : 1;
        m_tracker.tables().addMasterMission(m);
    }
    using N = Host::Notice;
    m_tracker.setMasterState(3, MissionMgr::kOpen);
    m_tracker.setMasterState(4, MissionMgr::kOpen);
    m_tracker.setMasterState(5, MissionMgr::kOpen);
    m_host.battle = true;
    m_notifier.update(0.1f, m_tracker, m_host);
    // The battle merely delays the notice: the first update on the field still finds the opened
    // missions.
    EXPECT_TRUE(m_host.notices.empty()) << "not in a battle";
    m_host.battle = false;
    m_notifier.update(0.1f, m_tracker, m_host);
    EXPECT_EQ(m_host.notices, (std::vector<N>{{1, kNobody, 1}})) << "3 and 4 in one; 5 is not marked for notice";
    m_tracker.setMasterState(4, MissionMgr::kCleared);
    m_notifier.update(0.1f, m_tracker, m_host);
    // The completion names mission 4. Mission 3 is still open but was announced before, so it
    // brings no second notice.
    EXPECT_EQ(m_host.notices, (std::vector<N>{{1, kNobody, 1}, {1, 4, 2}}));
    // Mission 0 among the newly available: the bits set, no notice.
    m_tracker.setMasterState(0, MissionMgr::kOpen);
    m_notifier.update(0.1f, m_tracker, m_host);
    EXPECT_EQ(m_host.notices.size(), 2u);
    // With the noticed bit set although nothing was queued, mission 0 no longer counts as newly
    // available in a later update.
    EXPECT_NE(m_tracker.getMasterFlags(0) & MissionMgr::kMasterNoticedBit, 0);
}

}  // namespace
