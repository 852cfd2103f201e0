// Limited missions advancing by reported events (a table of codes, events
// and checks worked out by hand), completing, finishing into the history,
// their rewards, the creation's refusals and the lists.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/core/recording_sink.h"
#include "tests/game/missions/mission_game.h"

namespace {

using MissionTest::limited;
using State = MissionMgr::LimitedMissionState;

class LimitedEvents : public ::testing::Test {
protected:
    void SetUp() override {
        m_mgr.attachWorks(m_game.access());
        m_game.works[MissionMgr::kSlotLimitWork] = 10;
        // Counters 11 and 12 are routed to works 60 and 61, so the completion test can read them
        // as plain numbers: 60 counts completions, 61 counts first completions of a group.
        m_mgr.tables().setConditionWork(MissionMgr::counterCode(11), 60);
        m_mgr.tables().setConditionWork(MissionMgr::counterCode(12), 61);
    }
    // A slot in progress of mission id at level 0 (target 3).
    std::uint16_t create(std::int16_t id, std::int32_t arg = -1, std::int32_t value = -1) {
        return m_mgr.createLimitedMission(id, 0, arg, value);
    }
    std::uint16_t progress(std::uint32_t slot) { return m_mgr.getLimitedSlot(slot).progress; }
    // The game is declared before the manager, so it is destroyed after it, and the access handed
    // over in SetUp stays valid for the manager's whole life.
    MissionTest::Game m_game;
    MissionMgr m_mgr;
};

// Four members 1-4 of group 7, all enabled; a craft set 5 of character 1.
void addRows(MissionMgr& mgr) {
    MissionMgr::CharGroup group;
    group.id = 7;
    const std::int16_t members[] = {1, 2, 3, 4};
    for (std::uint32_t n = 0; n < 4; ++n) {
        group.members[n] = members[n];
        MissionMgr::CharPersonal personal;
        personal.chr = members[n];
        personal.enabled = 1;
        mgr.tables().addCharPersonal(personal);
    }
    group.memberCount = 4;
    mgr.tables().addCharGroup(group);
    MissionMgr::CraftSet crafts;
    crafts.id = 5;
    crafts.chr = 1;
    crafts.crafts[0] = 30;
    crafts.crafts[1] = 31;
    mgr.tables().addCraftSet(crafts);
}

// Each row gets a definition and a slot of its own, one report, and three checks that must agree:
// the returned value, the progress (0 or 1) and the dirty mark. One report cannot reach the target
// of 3, so completion never interferes with the result.
TEST_F(LimitedEvents, CodesEventsAndChecks) {
    addRows(m_mgr);
    enum How { Kind, One, Two, Lists };
    struct Case {
        const char* what;
        std::int16_t kind;  // of the mission
        std::uint16_t code;
        std::int32_t arg, value;  // the creation's characters or group
        std::uint32_t event;
        // Selects the overload of reportLimitedEvent. One reads list1[0] and Two reads list1[0]
        // and list1[1], so such rows need that many entries in list1; Kind reads no list and may
        // leave it empty.
        How how;
        std::vector<std::int16_t> list1, list2, list3;
        bool advances;
    };
    // The characters of a duo or group count only when they are together in the first list, in any
    // order. For duo 1 and 2, {2, 5, 1} advances although 5 is a stranger, while {1, 5} with 2 in
    // the second list does not. Likewise group 7 needs 1 to 4 in list one, and splitting them two
    // and two fails.
    const Case cases[] = {
        {"duo 512, both reported", 1, 512, 1, 2, 9, Lists, {2, 5, 1}, {}, {}, true},
        {"duo 512, one reported", 1, 512, 1, 2, 9, Lists, {1, 5}, {2}, {}, false},
        {"duo 512 as two values", 1, 512, 1, 2, 9, Two, {2, 1}, {}, {}, true},
        {"duo 512, another kind", 1, 512, 1, 2, 10, Two, {1, 2}, {}, {}, false},
        {"general 512, nobody", 3, 512, -1, -1, 9, Kind, {}, {}, {}, true},
        {"solo 258 on kind 2", 0, 258, 4, -1, 2, One, {4}, {}, {}, true},
        {"solo 258, another character", 0, 258, 4, -1, 2, One, {3}, {}, {}, false},
        {"solo 258 without characters", 0, 258, 4, -1, 2, Kind, {}, {}, {}, false},
        {"craft 262, any craft", 0, 262, 1, -1, 6, Two, {1, -1}, {}, {}, true},
        {"craft 262, a craft of the set", 0, 262, 1, -1, 6, Two, {1, 31}, {}, {}, true},
        {"craft 262, a craft outside the set", 0, 262, 1, -1, 6, Two, {1, 32}, {}, {}, false},
        {"craft 262, one value", 0, 262, 1, -1, 6, One, {1}, {}, {}, false},
        {"group 770, all four first", 2, 770, 7, -1, 16, Lists, {4, 3, 2, 1}, {}, {}, true},
        {"group 770, two and two", 2, 770, 7, -1, 16, Lists, {1, 2}, {3, 4}, {}, false},
        {"group 770, one missing", 2, 770, 7, -1, 16, Lists, {1, 2, 3}, {}, {9}, false},
        {"code 0 on kind 0", 0, 0, 4, -1, 0, Kind, {}, {}, {}, true},
        {"code 0 on kind 40", 0, 0, 4, -1, 40, One, {9}, {}, {}, true},
        {"1026 on kind 24", 3, 1026, -1, -1, 24, Kind, {}, {}, {}, true},
        {"1281 on kind 27", 3, 1281, -1, -1, 27, Kind, {}, {}, {}, true},
        {"1281 on kind 28", 3, 1281, -1, -1, 28, Kind, {}, {}, {}, false},
        {"an unknown code", 3, 2000, -1, -1, 34, Kind, {}, {}, {}, false},
    };
    // Raised before use, so the first row is mission 101. Definitions stay in the table between
    // rows, and a new id keeps a row from finding an earlier row's kind and code.
    std::int16_t id = 100;
    for (const Case& k : cases) {
        // Empties slot 0 again, which is why every row can expect its mission there.
        m_mgr.clearLimitedSlots(true, false);
        m_mgr.tables().addLimitedMission(limited(++id, k.kind, k.code));
        const std::uint16_t slot = create(id, k.arg, k.value);
        ASSERT_EQ(slot, 0) << k.what;
        // Creation takes only the character for code 262, so the craft set is written into the
        // slot afterwards. Set 5 holds crafts 30 and 31, which is why 31 advances and 32 does not.
        if (k.code == 262) {
            State s = m_mgr.getLimitedSlot(slot);
            s.craftSet = 5;
            m_mgr.setLimitedSlot(slot, s);
        }
        bool reported = false;
        switch (k.how) {
        case Kind: reported = m_mgr.reportLimitedEvent(k.event); break;
        case One: reported = m_mgr.reportLimitedEvent(k.event, k.list1[0]); break;
        case Two: reported = m_mgr.reportLimitedEvent(k.event, k.list1[0], k.list1[1]); break;
        case Lists:
            reported = m_mgr.reportLimitedEvent(k.event, k.list1.data(), static_cast<std::uint32_t>(k.list1.size()),
                                                k.list2.data(), static_cast<std::uint32_t>(k.list2.size()),
                                                k.list3.data(), static_cast<std::uint32_t>(k.list3.size()));
            break;
        }
        EXPECT_EQ(reported, k.advances) << k.what;
        EXPECT_EQ(progress(slot), k.advances ? 1 : 0) << k.what;
        EXPECT_EQ(m_mgr.isLimitedDirty(), k.advances) << k.what;
        m_mgr.update(true);  // completion checked; the mark cleared
    }
}

// The target reached: completion on the next check, the counter, the
// group's first flag only while still pending, and the finish.
TEST_F(LimitedEvents, CompletionFinishAndTheHistory) {
    ZizuzTest::RecordingSink sink;
    addRows(m_mgr);
    // Only level 0 has a target, 2. The second reward has a count of 0 and must be left out of the
    // reward list, which therefore has one entry.
    MissionMgr::LimitedMission general = limited(50, 3, 0, {2, 0, 0, 0, 0});
    general.finishFlag = 950;
    general.rewards[0].item = 300;
    general.rewards[0].counts[0] = 4;
    general.rewards[1].item = 301;
    general.rewards[1].counts[0] = 0;
    m_mgr.tables().addLimitedMission(general);
    MissionMgr::LimitedMission first = limited(51, 2, 0, {1, 1, 1, 1, 1});
    // Place 1 between the two first rewards is left unset, to show that the list closes the gap:
    // item 401 is read at index 1, not 2.
    first.firstRewards[0] = {400, 2};
    first.firstRewards[2] = {401, 1};
    m_mgr.tables().addLimitedMission(first);
    // A copy of group 7, kept as a template for groups 8 and 9 below so that they have the same
    // members.
    MissionMgr::CharGroup pending = m_mgr.tables().getCharGroups()[0];
    ASSERT_EQ(create(50), 0);
    // Five reports against a target of 2: the surplus three must not push the progress further.
    for (int n = 0; n < 5; ++n) {
        (void)m_mgr.reportLimitedEvent(60);
    }
    EXPECT_EQ(progress(0), 2) << "held at the target";
    EXPECT_EQ(m_mgr.getLimitedState(0), MissionMgr::kInProgress) << "completion waits for the check";
    m_mgr.update(false);
    EXPECT_EQ(m_mgr.getLimitedState(0), MissionMgr::kCompleted);
    EXPECT_EQ(m_mgr.getLimitedSlot(0).completeOrder, 2);
    EXPECT_EQ(m_game.works[60], 1) << "kind 11 counts the completion";
    EXPECT_TRUE(m_mgr.anyLimitedCompleted());
    Zizuz::PArray<MissionMgr::ItemCount> rewards;
    State rated = m_mgr.getLimitedSlot(0);
    // The rate multiplies the definition's count when the rewards are read: 4 * 3 = 12.
    rated.itemRate = 3;
    m_mgr.setLimitedSlot(0, rated);
    m_mgr.getLimitedRewards(0, rewards);
    ASSERT_EQ(rewards.count(), 1u);
    EXPECT_EQ(rewards[0].item, 300);
    EXPECT_EQ(rewards[0].count, 12) << "the first reward by the item rate";

    // Slot 0 is emptied and its mission reappears in slot 10, the first history place. The
    // definition's finish flag 950 is set at this step, not at completion.
    m_mgr.finishLimited(0, true);
    EXPECT_EQ(m_mgr.getLimitedSlot(0).id, -1);
    EXPECT_EQ(m_mgr.getLimitedSlot(10).id, 50);
    EXPECT_EQ(m_mgr.getLimitedState(10), MissionMgr::kFinished);
    EXPECT_EQ(m_game.setFlags, (std::vector<std::uint32_t>{950}));

    // A group's first mission: its flag set on completion, unless it was
    // set meanwhile.
    MissionMgr::CharGroup group = pending;
    // Groups 8 and 9 share first mission 51 but have different flags, so the flags set later tell
    // which group was treated as a first completion.
    group.id = 8;
    group.firstMission = 51;
    group.firstFlag = 960;
    m_mgr.tables().addCharGroup(group);
    group.id = 9;
    group.firstFlag = 961;
    m_mgr.tables().addCharGroup(group);
    ASSERT_EQ(create(51, 8), 0);
    ASSERT_EQ(create(51, 9), 1);
    EXPECT_TRUE(m_mgr.isFirstGroupPending(0));
    // The array still holds the entry from the earlier call. A count of 2, not 3, shows that the
    // call refills it instead of appending.
    m_mgr.getLimitedRewards(0, rewards);
    ASSERT_EQ(rewards.count(), 2u);
    EXPECT_EQ(rewards[0].item, 400);
    EXPECT_EQ(rewards[1].item, 401);
    // Set after both slots were created but before the check, so group 9 stops being pending while
    // its mission is running. Both missions complete and raise work 60 from 1 to 3, but work 61
    // and the set flags gain only group 8's share.
    m_game.flags.insert(961);
    (void)m_mgr.reportLimitedEvent(60);
    m_mgr.update(true);
    EXPECT_EQ(m_game.works[60], 3);
    EXPECT_EQ(m_game.works[61], 1) << "only group 8 was still pending";
    EXPECT_EQ(m_game.setFlags, (std::vector<std::uint32_t>{950, 960}));
    EXPECT_TRUE(sink.contains(2, "GroupMission (Group 8): Set FirstCompleteFlag(0x03c0)"));

    // The history is a ring of 50.
    m_mgr.clearLimitedSlots(true, false);
    // The missions are finished without any report, so finishing does not require completion. The
    // history covers slots 10 to 59; one entry more than it holds puts consecutive creations in
    // slot 59 and then slot 10.
    for (std::int32_t n = 0; n < 51; ++n) {
        ASSERT_EQ(create(50), 0);
        m_mgr.finishLimited(0, true);
    }
    EXPECT_EQ(m_mgr.getLimitedSlot(10).createOrder, m_mgr.getLimitedSlot(59).createOrder + 1)
        << "the ring wrapped: its first place holds a later entry than its last";
}

TEST_F(LimitedEvents, CreationRefusals) {
    ZizuzTest::RecordingSink sink;
    addRows(m_mgr);
    m_mgr.tables().addLimitedMission(limited(20, 0, 0, {0, 3, 3, 3, 3}));
    m_mgr.tables().addLimitedMission(limited(21, 2, 0));
    // Level 7 lies outside the five counts. Creation logs it and still succeeds, ending at level
    // 1, the first level whose count is not 0.
    EXPECT_EQ(m_mgr.createLimitedMission(20, 7, 4, -1), 0);
    EXPECT_EQ(m_mgr.getLimitedSlot(0).level, 1);
    EXPECT_TRUE(sink.contains(1, "回数インデックス(7)"));

    EXPECT_EQ(create(21, 99), MissionMgr::kNoSlot);
    EXPECT_TRUE(sink.contains(1, "グループミッション(ID:99)"));
    EXPECT_EQ(m_mgr.getLimitedSlot(1).id, -1) << "a group that is not there leaves the slot empty";
    EXPECT_EQ(create(21, 7), 1) << "and the slot is free for the next";

    // The limit is read from the work at creation, so lowering it takes effect at once, and the
    // two missions already in slots do not matter.
    m_game.works[MissionMgr::kSlotLimitWork] = 0;
    EXPECT_EQ(create(20, 4), MissionMgr::kNoSlot);
    EXPECT_TRUE(sink.contains(1, "これ以上限定ミッションを作成できません。\n"));
}

TEST_F(LimitedEvents, QueriesMarksAndLists) {
    addRows(m_mgr);
    m_mgr.tables().addLimitedMission(limited(30, 0, 259, {4, 0, 0, 0, 0}));
    m_mgr.tables().addLimitedMission(limited(31, 1, 512, {4, 0, 0, 0, 0}));
    m_mgr.tables().addLimitedMission(limited(32, 2, 770, {4, 0, 0, 0, 0}));
    m_mgr.tables().addLimitedMission(limited(33, 3, 0, {4, 0, 0, 0, 0}));
    ASSERT_EQ(create(30, 1), 0);
    ASSERT_EQ(create(31, 2, 3), 1);
    ASSERT_EQ(create(32, 7), 2);
    ASSERT_EQ(create(33), 3);
    (void)m_mgr.reportLimitedEvent(100);  // nothing listens
    // Progress is written by hand to give the sorts distinct values: slot 3 has 3 of 4, slot 1 has
    // 1 of 4, slots 0 and 2 have none.
    State s = m_mgr.getLimitedSlot(3);
    s.progress = 3;
    m_mgr.setLimitedSlot(3, s);
    s = m_mgr.getLimitedSlot(1);
    s.progress = 1;
    m_mgr.setLimitedSlot(1, s);

    Zizuz::PArray<std::int16_t> chars;
    m_mgr.getLimitedCharacters(2, chars);
    EXPECT_EQ(std::vector<std::int16_t>(chars.begin(), chars.end()), (std::vector<std::int16_t>{1, 2, 3, 4}));
    m_mgr.getLimitedCharacters(1, chars);
    EXPECT_EQ(std::vector<std::int16_t>(chars.begin(), chars.end()), (std::vector<std::int16_t>{2, 3}));
    m_mgr.getLimitedCharacters(3, chars);
    EXPECT_EQ(chars.count(), 0u) << "a general mission has nobody";
    // Slot 60 is one past the last history place. The queries answer with an empty list and kind
    // -1.
    m_mgr.getLimitedCharacters(60, chars);
    EXPECT_EQ(chars.count(), 0u);
    EXPECT_EQ(m_mgr.getLimitedKind(60), -1);
    EXPECT_EQ(m_mgr.getCharMissionMarks(1), 1u | 2u | 4u | 8u) << "its solo 259 and its group's 770";
    // Character 3 is in the duo and the group but has no solo mission, and lacks only bit 2 of
    // what character 1 gets: 13 against 15.
    EXPECT_EQ(m_mgr.getCharMissionMarks(3), 1u | 4u | 8u);
    EXPECT_EQ(m_mgr.getCharMissionMarks(-1), 0u);

    const auto list = [&](std::int32_t sortKind) {
        Zizuz::PArray<std::uint16_t> out;
        m_mgr.getLimitedList(out, 0, sortKind, 6, 0, false);
        return std::vector<std::uint16_t>(out.begin(), out.end());
    };
    EXPECT_EQ(list(1), (std::vector<std::uint16_t>{3, 2, 1, 0})) << "newest first";
    // Slots 2 and 0 tie with no progress, and the newer one comes first. The same tie appears in
    // the next sort, where the amounts left are 1, 3, 4 and 4.
    EXPECT_EQ(list(3), (std::vector<std::uint16_t>{3, 1, 2, 0})) << "the furthest first";
    EXPECT_EQ(list(4), (std::vector<std::uint16_t>{3, 1, 2, 0})) << "least left first";
    EXPECT_EQ(list(5), (std::vector<std::uint16_t>{2, 3, 0, 1})) << "group, general, solo, duo";
    EXPECT_EQ(list(9), (std::vector<std::uint16_t>{0, 1, 2, 3})) << "slot order";
    Zizuz::PArray<std::uint16_t> out;
    m_mgr.getLimitedList(out, 2, 1, 0xF, 0, false);
    EXPECT_EQ(out.count(), 0u);

    EXPECT_TRUE(m_mgr.isLimitedNew(0));
    m_mgr.clearLimitedNew(0);
    EXPECT_FALSE(m_mgr.isLimitedNew(0));
    // With -1 the notice is marked for every slot instead of a single one.
    m_mgr.markLimitedNoticed(-1);
    EXPECT_FALSE(m_mgr.hasLimitedWithoutNotice());
    s = m_mgr.getLimitedSlot(3);
    s.progress = 4;
    m_mgr.setLimitedSlot(3, s);
    (void)m_mgr.reportLimitedEvent(0, std::int16_t{-1});  // the general mission's code 0 advances
    m_mgr.update(false);
    EXPECT_TRUE(m_mgr.hasCompletedUnseen(1));
    Zizuz::PArray<std::uint16_t> unseen;
    m_mgr.getCompletedUnseenList(1, unseen);
    EXPECT_EQ(std::vector<std::uint16_t>(unseen.begin(), unseen.end()), (std::vector<std::uint16_t>{3}));
    // The seen mark is kept separately for each value of the first argument: marking slot 3 for 1
    // leaves it unseen for 0.
    m_mgr.markLimitedDoneSeen(1, 3);
    EXPECT_FALSE(m_mgr.hasCompletedUnseen(1));
    EXPECT_TRUE(m_mgr.hasCompletedUnseen(0));
    EXPECT_EQ(MissionMgr::getLimitedKindOrder(7), 99);
}

}  // namespace
