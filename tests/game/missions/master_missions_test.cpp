// Master missions on rows the tests build: opening by prerequisite, header
// flag and conditions, clearing, chains settling over passes, the lists and
// counts the screens ask for, the marks, and a damaged saved image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/game/missions/mission_game.h"

namespace {

using MissionTest::cond;
using MissionTest::master;
using Progress = MissionMgr::Progress;

// The conditions read their flags and works from m_game. Tests change those values directly, so
// the manager learns of a change only through notifyChange or requestFullEvaluation. m_game is
// declared first and therefore outlives the manager attached to it.
class MasterMissions : public ::testing::Test {
protected:
    void SetUp() override { m_mgr.attachWorks(m_game.access()); }
    void add(const MissionMgr::MasterMission& m) { m_mgr.tables().addMasterMission(m); }
    // The marked masters evaluated as a changed flag asks.
    void evaluate() {
        // update(true) repeats its passes until a chain has settled, so a test can state the end
        // result whatever the order of the rows. update(false) makes the single pass of one frame.
        m_mgr.notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
        m_mgr.update(true);
    }
    // The mask holds one bit for each state, 1 shifted by its value: 2 picks open, 8 picks
    // rewarded and 0xF takes all four. Nonzero bits keep the masters that have those flags, or
    // with invert those that lack them.
    std::vector<std::uint16_t> list(std::int32_t sortKind, std::uint32_t mask, std::uint16_t bits = 0,
                                    bool invert = false) {
        Zizuz::PArray<std::uint16_t> out;
        m_mgr.getMasterList(out, sortKind, mask, bits, invert);
        return std::vector<std::uint16_t>(out.begin(), out.end());
    }
    MissionTest::Game m_game;
    MissionMgr m_mgr;
};

TEST_F(MasterMissions, APrerequisiteMustBeOpenNotCleared) {
    add(master(0));                       // opens, stays open
    add(master(1, cond(1), 0));           // after 0, though 0 is not cleared
    add(master(2, cond(1), 5));           // after 5, which stays closed
    // Both unlock conditions must hold. Code 16 asks for a flag, and flag 900 is not set in this
    // test, so master 5 stays closed and holds back master 2 as well.
    MissionMgr::MasterMission never = master(5);
    never.unlock[1] = cond(16, 900);
    add(never);
    add(master(6, cond(1), 450));         // a prerequisite past the ids: closed for ever
    evaluate();
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kOpen);
    EXPECT_EQ(m_mgr.getMasterState(1), MissionMgr::kOpen);
    EXPECT_EQ(m_mgr.getMasterState(2), MissionMgr::kClosed);
    EXPECT_EQ(m_mgr.getMasterState(5), MissionMgr::kClosed) << "its second condition fails";
    EXPECT_EQ(m_mgr.getMasterState(6), MissionMgr::kClosed);
    // Open orders count from 1, which leaves 0 for a master that has not opened. Master 0 has to
    // open before 1 can, hence 1 and 2.
    EXPECT_EQ(m_mgr.getMasterOpenOrder(0), 1);
    EXPECT_EQ(m_mgr.getMasterOpenOrder(1), 2);
    EXPECT_EQ(m_mgr.getOpenCount(), 2);
    EXPECT_TRUE(m_mgr.isMasterNew(1));
}

TEST_F(MasterMissions, TheHeaderFlagEnablesThemAll) {
    // Condition 0 always holds, so this master clears as soon as masters are enabled and its state
    // shows the header flag alone.
    add(master(0, cond(0)));
    for (const std::int16_t flag : {std::int16_t{-1}, std::int16_t{40}}) {
        // reset drops the states but keeps the rows, so master 0 is not added again.
        m_mgr.reset();
        m_mgr.tables().setMasterHeaderFlag(flag);
        evaluate();
        EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kClosed) << flag;
        EXPECT_FALSE(m_mgr.isMasterEnabled()) << flag;
    }
    m_game.flags.insert(40);
    evaluate();
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kCleared) << "flag 40 set";
    // 0xFFFF is -1 as an unsigned 16-bit number. Setting it would expose a manager that looked up
    // -1 like an ordinary flag.
    m_game.flags.insert(0xFFFF);
    m_mgr.reset();
    m_mgr.tables().setMasterHeaderFlag(-1);
    evaluate();
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kClosed) << "-1 never, whatever flag 65535 holds";
    m_mgr.tables().setMasterHeaderFlag(0);
    evaluate();
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kCleared) << "0 always";
}

// Open and clear in one pass; a chain by code 256 settles within one full
// evaluation and moves one step per frame otherwise.
TEST_F(MasterMissions, OpeningAndClearingInOnePassAndChainsOverPasses) {
    add(master(0, cond(0)));
    // The comma operator makes the notification run before the evaluation, whose result is what
    // gets tested: true when the pass changed a state.
    EXPECT_TRUE((m_mgr.notifyChange(47, 1, 0, 1), m_mgr.evaluateMasters()));
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kCleared);
    // Although the master goes from closed to cleared in one pass, it still receives its new mark
    // and its place in the open order.
    EXPECT_EQ(m_mgr.getMasterFlags(0) & MissionMgr::kMasterNewBit, MissionMgr::kMasterNewBit);
    EXPECT_EQ(m_mgr.getMasterOpenOrder(0), 1);
    EXPECT_FALSE(m_mgr.evaluateMasters()) << "nothing left to change";

    m_mgr.reset();
    m_mgr.tables().release();
    // 3 clears once 2 has; 2 once 1 has; 1 once 0 has; listed last first.
    for (std::int16_t id = 3; id >= 1; --id) {
        // Each row comes before the one it waits for, so a pass in table order can move the chain
        // by just one link.
        add(master(id, cond(256, static_cast<std::uint16_t>(id - 1), 1)));
    }
    add(master(0, cond(16, 9)));
    evaluate();
    for (std::uint32_t id = 0; id < 4; ++id) {
        EXPECT_EQ(m_mgr.getMasterState(id), MissionMgr::kOpen) << id;
    }
    m_game.flags.insert(9);
    m_mgr.notifyChange(47, 9, 0, 1);
    // This pass visits 3, 2 and 1 while master 0 is still open, and clears 0 last. The full update
    // then clears 1, 2 and 3 in one pass each.
    m_mgr.update(false);
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kCleared);
    EXPECT_EQ(m_mgr.getMasterState(1), MissionMgr::kOpen) << "the row before 0 waits for the next frame";
    EXPECT_TRUE(m_mgr.isMasterDirty()) << "the pass changed something: the mark stays";
    m_mgr.update(true);
    for (std::uint32_t id = 0; id < 4; ++id) {
        EXPECT_EQ(m_mgr.getMasterState(id), MissionMgr::kCleared) << id;
    }
    EXPECT_FALSE(m_mgr.isMasterDirty());
}

TEST_F(MasterMissions, ARestoredImageKeepsItsStatesAndGetsItsProgressBack) {
    m_game.works[40] = 2;
    add(master(0, cond(32, 40, 6)));
    add(master(1, cond(32, 40, 6)));
    add(master(2, cond(32, 40, 6)));
    std::uint8_t image[MissionMgr::kSavedBytes] = {};
    // Each master takes 12 bytes with its state in the first, so offsets 0, 12 and 24 belong to
    // masters 0, 1 and 2.
    image[0] = MissionMgr::kRewarded;
    image[12] = MissionMgr::kOpen;
    // Damaged: a state past 3 and the open count of ids past 400 are no harm.
    image[24] = 9;
    m_mgr.restore(image);
    // The image holds nothing but states here, so progress has to come from the evaluation: work
    // 40 gives master 1 its 2 of 6, while master 0 shows 6 because it is rewarded.
    m_mgr.requestFullEvaluation();
    Progress p;
    m_mgr.getMasterProgress(0, &p);
    EXPECT_EQ(p, (Progress{6, 6})) << "a rewarded mission shows its whole target";
    m_mgr.getMasterProgress(1, &p);
    EXPECT_EQ(p, (Progress{2, 6}));
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kRewarded);
    EXPECT_TRUE(list(1, 0xF).size() == 2u) << "state 9 lists nowhere";
    // Ids run from 0 to 399, so 400 is the first one the getters must answer with an empty value.
    m_mgr.getMasterProgress(400, &p);
    EXPECT_EQ(p, (Progress{})) << "an id past the list";
    EXPECT_EQ(m_mgr.getMasterState(400), 0);
    EXPECT_FALSE(m_mgr.finishMaster(400));
    EXPECT_FALSE(m_mgr.isMasterNew(4000));

    std::uint8_t copy[MissionMgr::kSavedBytes];
    // The comparison covers the damaged byte too: state 9 is carried along, not repaired.
    m_mgr.copyImage(copy);
    EXPECT_EQ(std::memcmp(copy, image, sizeof copy), 0) << "the evaluation wrote nothing it did not change";
    m_mgr.restore(nullptr);
    EXPECT_EQ(m_mgr.getMasterState(0), MissionMgr::kClosed) << "a null image is a new game";
}

TEST_F(MasterMissions, ListsSortsAndCounts) {
    // Sort keys 5, 5, 2, 5 on ids 4, 1, 9, 2; category 1 on 9 alone.
    const std::int16_t ids[] = {4, 1, 9, 2};
    const std::uint16_t keys[] = {5, 5, 2, 5};
    for (std::uint32_t n = 0; n < 4; ++n) {
        MissionMgr::MasterMission m = master(ids[n], cond(32, 50, 4));
        m.sortKey = keys[n];
        m.category = ids[n] == 9 ? 1 : 0;
        m.notice = ids[n] == 2 ? 1 : 0;
        add(m);
    }
    // With work 50 at 1 of 4 all four open and none clears. They open in table order, so 4, 1, 9
    // and 2 get the orders 1 to 4, which sort kind 2 lists backwards.
    m_game.works[50] = 1;
    evaluate();
    m_mgr.setMasterState(4, MissionMgr::kRewarded);
    m_mgr.setMasterState(2, MissionMgr::kCleared);
    m_mgr.setMasterFlags(4, MissionMgr::kMasterJournalBit);
    m_mgr.setMasterState(1, MissionMgr::kRewarded);
    EXPECT_EQ(list(1, 0xF), (std::vector<std::uint16_t>{9, 1, 2, 4})) << "by key, ties by id";
    EXPECT_EQ(list(2, 0xF), (std::vector<std::uint16_t>{2, 9, 1, 4})) << "newest open first";
    EXPECT_EQ(list(7, 0xF), (std::vector<std::uint16_t>{4, 1, 9, 2})) << "table order";
    // Mask 8 leaves 1 and 4, both rewarded. Only 4 has the journal bit, so invert decides which of
    // them is listed.
    EXPECT_EQ(list(1, 8, MissionMgr::kMasterJournalBit, true), (std::vector<std::uint16_t>{1}))
        << "rewarded and not in the journal";
    EXPECT_EQ(list(1, 8, MissionMgr::kMasterJournalBit, false), (std::vector<std::uint16_t>{4}));
    m_game.works[50] = 3;
    // The work was written directly, so progress is stale until this request. Afterwards 9 stands
    // at 3 of 4, one short.
    m_mgr.requestFullEvaluation();
    EXPECT_EQ(list(3, 2), (std::vector<std::uint16_t>{9})) << "only the open one";
    EXPECT_EQ(list(4, 0xF), (std::vector<std::uint16_t>{1, 2, 4, 9})) << "nothing left on the done ones, then 1";

    std::int32_t cleared = -1;
    std::int32_t total = -1;
    // Rewarded masters count as cleared: 4 and 1 are rewarded and 2 is cleared, giving 3 of 3.
    // Category 1 holds only the open 9, hence 0 of 1 and false.
    EXPECT_TRUE(m_mgr.countMasterCleared(&cleared, &total, 0));
    EXPECT_EQ(cleared, 3);
    EXPECT_EQ(total, 3);
    EXPECT_FALSE(m_mgr.countMasterCleared(&cleared, &total, 1));
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(total, 1);
    EXPECT_TRUE(m_mgr.anyMasterCleared());
    EXPECT_TRUE(m_mgr.hasClearedUnseen(0));
    // An id of -1 marks every mission at once, here for view 0 only.
    m_mgr.markClearSeen(0, -1);
    EXPECT_FALSE(m_mgr.hasClearedUnseen(0));
    EXPECT_TRUE(m_mgr.hasClearedUnseen(1)) << "each view has its own bit";
    EXPECT_TRUE(m_mgr.hasMasterWithoutNotice());
    // Only id 2 has a notice, so marking it is enough to turn the query false. The list below
    // still returns the other three.
    m_mgr.markNoticed(-1);
    EXPECT_FALSE(m_mgr.hasMasterWithoutNotice());
    Zizuz::PArray<std::uint16_t> notices;
    m_mgr.getNoticeList(notices);
    EXPECT_EQ(notices.count(), 3u) << "the missions without a notice flag keep theirs clear";
    m_mgr.clearMasterNew(9);
    EXPECT_FALSE(m_mgr.isMasterNew(9));

    // A category without missions counts as complete, and both outputs are overwritten with 0.
    MissionMgr empty;
    EXPECT_TRUE(empty.countMasterCleared(&cleared, &total, 1)) << "no mission in the category";
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(total, 0);
}

TEST_F(MasterMissions, RewardsAndTexts) {
    MissionMgr::MasterMission m = master(3);
    // Only the first slot is a real reward. The second has no item and the third a count of 0, and
    // both are left out.
    m.rewards[0] = {100, 2};
    m.rewards[1] = {MissionMgr::kNoRewardItem, 5};
    m.rewards[2] = {101, 0};
    m.journalKind = 4;
    m.title.assign("<f>Find<c1> it</f>");
    add(m);
    Zizuz::PArray<MissionMgr::ItemCount> rewards;
    m_mgr.getMasterRewards(3, rewards);
    ASSERT_EQ(rewards.count(), 1u);
    EXPECT_EQ(rewards[0].item, 100);
    EXPECT_EQ(rewards[0].count, 2);
    // The array still holds the reward from the call before, so an unknown id must empty it.
    m_mgr.getMasterRewards(-1, rewards);
    EXPECT_EQ(rewards.count(), 0u);
    EXPECT_EQ(m_mgr.getMasterJournalKind(3), 4);
    EXPECT_EQ(m_mgr.getMasterJournalKind(8), 0);
    char text[128] = "old";
    // In mode 0 the opening f tag becomes #984c and the closing one #10C, while c1 leaves nothing.
    // Mode 2 drops all three.
    m_mgr.getMasterTitle(3, text, sizeof text, 0);
    EXPECT_STREQ(text, "#984cFind it#10C") << "only the emphasis tags give text";
    m_mgr.getMasterTitle(3, text, sizeof text, 2);
    EXPECT_STREQ(text, "Find it");
    // Master 8 has no row. The buffer must be emptied, or the previous title would show.
    m_mgr.getMasterSummary(8, text, sizeof text, 0);
    EXPECT_STREQ(text, "");
}

}  // namespace
