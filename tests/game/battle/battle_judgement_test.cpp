// The questions asked of the controller about the fight: how the battle
// stands, whether a decision may be taken or a turn start, the link
// suggestion, the counts, the start kind and the escape chance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/item_manager.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

using N = std::int64_t;

// A front party of two, one reserve member and two enemies, all healthy.
class BattleJudgement : public BattleTest::AtBarFixture {
protected:
    // The encounter is set to a single wave (count 1, index 0) with both flag words zero, so a
    // test's answer depends on what the test itself arranges. HowTheBattleStands calls this again
    // for its rows, so nothing here may rely on running just once.
    void SetUp() override {
        AtBarFixture::SetUp();
        a = member(1);
        b = member(2);
        reserve = fighter(3, 10, false, false);
        ASSERT_TRUE(m_battle.reserveParty.append(reserve));
        e1 = fighter(10, 10, true, false);
        e2 = fighter(11, 10, true, false);
        m_battle.encountCount = 1;
        m_battle.waveIndex = 0;
        m_battle.battleFlags = 0;
        m_battle.damageFlags = 0;
    }
    // Adds to the front party, so the order of calls fixes the index in activeParty: a is 0, b is
    // 1, and a later call gives 2. The check is an EXPECT because gtest's ASSERT macros return
    // nothing and cannot stand in a function that returns a pointer.
    BattleCharWork* member(std::uint16_t id) {
        BattleCharWork* c = fighter(id, 10, false, false);
        EXPECT_TRUE(m_battle.activeParty.append(c));
        return c;
    }
    // Fells a fighter by hand, with both zero HP and the death condition and without calling
    // knockOut, so the judgement is tested on the state alone.
    static void down(BattleCharWork* c) {
        c->status.hp = 0;
        (void)c->magicWork->addCondition(COND_DEATH, false, 0, 0, 100);
    }

    BattleCharWork* a = nullptr;
    BattleCharWork* b = nullptr;
    BattleCharWork* reserve = nullptr;
    BattleCharWork* e1 = nullptr;
    BattleCharWork* e2 = nullptr;
};

// The results as the rows pair them: 1 while the fight goes on, 2 for a win, 3 for a defeat, 14
// when another wave is still to come and 15 when the front is out but a reserve member can take
// over.
TEST_F(BattleJudgement, HowTheBattleStands) {
    struct Case {
        const char* what;
        // The lambdas capture this and read a, b, e1 and e2 when they are called, not when the
        // table is built. That matters because SetUp replaces those fighters before a row is
        // arranged.
        std::function<void()> arrange;
        std::int32_t result;
    };
    const Case cases[] = {
        {"both sides fight", [] {}, 1},
        {"one enemy left", [this] { down(e1); }, 1},
        {"all enemies down", [this] { down(e1), down(e2); }, 2},
        {"all enemies down, wave 2 of 3",
         [this] {
             // The wave index counts from zero: index 1 of 3 waves leaves index 2 to fight, so
             // clearing the enemies gives 14. In the row after this, index 2 is the last and the
             // same clearing gives 2.
             down(e1), down(e2);
             m_battle.encountCount = 3;
             m_battle.waveIndex = 1;
         },
         14},
        {"all enemies down, the last wave",
         [this] {
             down(e1), down(e2);
             m_battle.encountCount = 3;
             m_battle.waveIndex = 2;
         },
         2},
        {"enemies clinging or vanished",
         [this] {
             (void)e1->magicWork->addCondition(COND_CLING, false, 0, 0, 100);
             (void)e2->magicWork->addCondition(COND_VANISH, false, 0, 0, 100);
         },
         2},
        {"an enemy off the field or set aside",
         [this] {
             e1->stateFlags |= BattleCharWork::kOffField;
             (void)m_battle.excludedListE.append(e2);
         },
         2},
        {"an enemy of flag 0x800000", [this] { e1->stateFlags |= 0x800000u, down(e2); }, 2},
        {"an enemy whose dependents have all vanished",
         [this] {
             // With e2 down, e1 alone could keep the battle going. It is healthy itself, but its
             // one dependent has vanished, and it stops counting. The next row adds the reserve
             // member, which has not vanished, to the same list, and the answer returns to 1.
             down(e2);
             (void)e1->magicWork->dependents.append(e2);
             (void)e2->magicWork->addCondition(COND_VANISH, false, 0, 0, 100);
         },
         2},
        {"an enemy with a dependent still there",
         [this] {
             (void)e1->magicWork->dependents.append(e2);
             (void)e1->magicWork->dependents.append(reserve);
             (void)e2->magicWork->addCondition(COND_VANISH, false, 0, 0, 100);
         },
         1},
        {"the front down, a reserve member healthy", [this] { down(a), down(b); }, 15},
        {"the front petrified or possessed",
         [this] {
             (void)a->magicWork->addCondition(COND_PETRIFY, false, 0, 0, 100);
             (void)b->magicWork->addCondition(COND2_POSSESSED, true, 0, 0, 100);
         },
         15},
        {"the front down, reserves barred",
         [this] {
             down(a), down(b);
             m_battle.battleFlags |= BattleProc::kNoReserveTakeOver;
         },
         3},
        {"the front down, reserves barred, defeat counts as a win",
         [this] {
             down(a), down(b);
             m_battle.battleFlags |= BattleProc::kNoReserveTakeOver | BattleProc::kDefeatIsWin;
         },
         2},
        {"the front down by damage flag 1",
         [this] {
             down(a), down(b);
             m_battle.damageFlags |= 1u;
         },
         3},
        {"the front down, the reserve petrified",
         [this] {
             down(a), down(b);
             (void)reserve->magicWork->addCondition(COND_PETRIFY, false, 0, 0, 100);
         },
         3},
        {"everyone down", [this] { down(a), down(b), down(reserve); }, 3},
    };
    for (const Case& c : cases) {
        // Conditions, flags and list entries left by one row would change the next, so the fixture
        // is rebuilt for each. The first TearDown answers the SetUp that gtest ran, and gtest's
        // closing TearDown answers the last SetUp made here, so the calls stay paired.
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(m_battle.judgeBattle(), c.result) << c.what;
    }
}

// The steps build on one another, so their order matters. It starts with two members and two
// enemies, 4 in all; felling e1 and taking b off the field leaves a and e2, hence 2.
TEST_F(BattleJudgement, CountsOfFightersAndEnemies) {
    EXPECT_EQ(m_battle.countActiveFighters(), 4) << "the reserve does not count";
    EXPECT_EQ(m_battle.countEnemies(true), 2);
    down(e1);
    b->stateFlags |= BattleCharWork::kOffField;
    EXPECT_EQ(m_battle.countActiveFighters(), 2);
    EXPECT_EQ(m_battle.countEnemies(true), 1);
    EXPECT_EQ(m_battle.countEnemies(false), 2) << "the fallen counted";
    // The fallen e1 is what countEnemies(false) still finds after this: the alternate form takes
    // e2 out of the count, while hasActiveOpponent goes on seeing it.
    e2->stateFlags |= BattleCharWork::kAlternateForm;
    EXPECT_EQ(m_battle.countEnemies(false), 1);
    (void)m_battle.excludedListE.append(e1);
    EXPECT_EQ(m_battle.countEnemies(false), 0);
    EXPECT_TRUE(m_battle.hasActiveOpponent()) << "the alternate form still fights";
    e2->stateFlags |= BattleCharWork::kOffField;
    EXPECT_FALSE(m_battle.hasActiveOpponent());
    (void)b->magicWork->addCondition(COND2_POSSESSED, true, 0, 0, 100);
    b->stateFlags &= ~BattleCharWork::kOffField;
    EXPECT_TRUE(m_battle.hasActiveOpponent()) << "a possessed member fights the party";
}

TEST_F(BattleJudgement, TheStartKind) {
    struct Case {
        std::uint8_t encountKind;
        std::uint32_t flags;
        std::uint32_t enemyFlags;
        std::int32_t kind;
    };
    // Kinds 2 and 3 come out as 2 and 1, 4 and 5 as themselves, and 0, 1 and 6 as 0. Battle flag
    // 0x400 or one of the enemy flags 0x1000, 0x80000 and 0x20000000 overrides that with 5, while
    // enemy flag 0x40 leaves kind 3 at 1.
    const Case cases[] = {{0, 0, 0, 0},     {1, 0, 0, 0},         {2, 0, 0, 2},          {3, 0, 0, 1},
                          {4, 0, 0, 4},     {5, 0, 0, 5},         {6, 0, 0, 0},          {2, 0x400, 0, 5},
                          {3, 0, 0x1000, 5}, {3, 0, 0x80000, 5}, {3, 0, 0x20000000, 5}, {3, 0, 0x40, 1}};
    for (const Case& c : cases) {
        m_battle.encountKind = c.encountKind;
        m_battle.battleFlags = c.flags;
        // Assigned, not added, so the last row's flags are gone; kEnemySide must then be given
        // again or e1 would no longer be marked as an enemy.
        e1->stateFlags = BattleCharWork::kEnemySide | c.enemyFlags;
        EXPECT_EQ(m_battle.getStartKind(), c.kind) << int{c.encountKind} << " " << c.flags << " " << c.enemyFlags;
    }
}

TEST_F(BattleJudgement, SettledAndTheNextTurn) {
    m_battle.phase = 3;
    m_battle.commandStep = 2;
    EXPECT_TRUE(m_battle.isSettled());
    struct Case {
        const char* what;
        std::function<void(BattleProc&)> arrange;
    };
    const Case unsettled[] = {
        {"phase 5", [](BattleProc& p) { p.phase = 5; }},
        {"phase 0", [](BattleProc& p) { p.phase = 0; }},
        {"command step 1 of phase 3", [](BattleProc& p) { p.commandStep = 1; }},
        {"a window open", [](BattleProc& p) { p.linkWindowOpen = 1; }},
        {"flag 0x200000", [](BattleProc& p) { p.battleFlags |= BattleProc::kNeverSettled; }},
        {"a deferred step of 2", [](BattleProc& p) { p.quickStage = 2; }},
        {"a member asks for an S-break",
         [](BattleProc& p) { p.activeParty[0]->workFlags |= BattleCharWork::kSBreakRequested; }},
    };
    // The fields are put back by hand instead of rebuilding the fixture, so a row that touches
    // another field needs its reset added below.
    for (const Case& c : unsettled) {
        BattleProc& p = m_battle;
        const auto phase = p.phase;
        const auto step = p.commandStep;
        c.arrange(p);
        EXPECT_FALSE(p.isSettled()) << c.what;
        p.phase = phase;
        p.commandStep = step;
        p.linkWindowOpen = 0;
        p.battleFlags = 0;
        p.quickStage = 0;
        p.activeParty[0]->workFlags = 0;
    }

    // The 77 is a value that none of the answers checked below gives, so it shows whether
    // canStartTurn wrote a reason at all.
    std::int32_t reason = 77;
    m_battle.turnHookEnabled = 0;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 77) << "without the hook the reason stays";
    m_battle.turnHookEnabled = 1;
    m_battle.phase = 1;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 77);
    m_battle.phase = 3;
    EXPECT_TRUE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 0);
    EXPECT_TRUE(m_battle.canStartTurn(nullptr));
    m_battle.commandStep = 3;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 1);
    m_battle.commandStep = 2;
    m_battle.swapWindowOpen = 1;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 2);
    m_battle.swapWindowOpen = 0;
    ASSERT_GE(m_bar->addActor(a), 0);
    m_bar->currentActor = a;
    a->magicWork->busyMark = 1;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 3);
    a->magicWork->busyMark = 0;
    m_battle.phase = 4;
    EXPECT_TRUE(m_battle.canStartTurn(&reason)) << "the actor has its icons";
    // The actor is set as current once more after leaving the bar, which gives the case of a
    // current actor without an icon. Phase 4 refuses that with reason 5; phase 3 lets the same
    // actor start.
    m_bar->removeActor(a);
    m_bar->currentActor = a;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 5) << "in phase 4 the actor has no icon";
    m_battle.phase = 3;
    EXPECT_TRUE(m_battle.canStartTurn(&reason));
    e1->taskId = 16;
    EXPECT_FALSE(m_battle.canStartTurn(&reason));
    EXPECT_EQ(reason, 5) << "an enemy S-break runs";
    EXPECT_TRUE(m_battle.isEnemySBreakRunning());
    m_bar->currentActor = nullptr;
}

TEST_F(BattleJudgement, TheLinkSuggestionIsRememberedUntilCleared) {
    // This object dies when the test body ends, before TearDown, so the controller's pointer to it
    // is cleared in the last line.
    BattleLinkMgr links;
    m_battle.linkMgr = &links;
    BattleCharWork* c = member(4);
    m_battle.commandStep = 2;
    m_bar->currentActor = a;
    EXPECT_FALSE(m_battle.updateLinkHint()) << "before the link tutorial";
    m_app.setFlag(1024);
    m_battle.autoMode = 1;
    EXPECT_FALSE(m_battle.updateLinkHint()) << "in automatic mode";
    m_battle.autoMode = 0;
    ASSERT_TRUE(m_battle.updateLinkHint());
    EXPECT_EQ(m_battle.linkHintIndex, 1) << "the first member other than the actor";
    ASSERT_TRUE(BattleTest::linkPair(links, a, c));
    EXPECT_TRUE(m_battle.updateLinkHint());
    EXPECT_EQ(m_battle.linkHintIndex, 1) << "the stored answer is kept";
    // -1 means nothing is remembered, so the next call works the hint out afresh. Now that a and c
    // are linked, it gives 2, the index of c in activeParty.
    m_battle.linkHintIndex = -1;
    EXPECT_TRUE(m_battle.updateLinkHint());
    EXPECT_EQ(m_battle.linkHintIndex, 2) << "the actor's partner";
    m_battle.linkHintIndex = -1;
    // a and c are linked to each other, so b finds no free member and gets index 0, which is a.
    m_bar->currentActor = b;
    EXPECT_TRUE(m_battle.updateLinkHint());
    EXPECT_EQ(m_battle.linkHintIndex, 0) << "nobody else is free and the actor is not first";
    m_bar->currentActor = nullptr;
    m_battle.linkMgr = nullptr;
}

TEST_F(BattleJudgement, TheEscapeChance) {
    // Quartz items whose first effect adds to the chance, and one whose
    // second effect would.
    writeRows("t_item", {TableTest::row("item_q", {{"id", N{4100}}, {"ownerId", N{0xFFFF}}, {"category", N{200}},
                                                   {"effect0Type", N{337}}, {"effect0Value0", N{30}}}),
                         TableTest::row("item_q", {{"id", N{4101}}, {"ownerId", N{0xFFFF}}, {"category", N{200}},
                                                   {"effect0Type", N{337}}, {"effect0Value0", N{-90}}}),
                         TableTest::row("item_q", {{"id", N{4102}}, {"ownerId", N{0xFFFF}}, {"category", N{200}},
                                                   {"effect1Type", N{337}}, {"effect1Value0", N{30}}})});
    ItemTable items;
    m_app.getTables().item = &items;
    auto& quartz = m_app.getSaveAreas()->itemArea.quartz[a->getCharId()];
    struct Case {
        std::int32_t rate;
        std::vector<std::uint16_t> slots;  // from slot 1
        std::uint32_t flags;
        std::int32_t chance;
    };
    // The quartz values add to the rate: 30 + 30 = 60, and 60 + 30 + 30 = 120 is cut to 100. With
    // 4101 the sum is 20 - 90 = -70, and a negative sum gives 100, not 0. Item 4102 adds nothing
    // because the kind stands in its second effect.
    const Case cases[] = {
        {60, {}, 0, 60},
        {30, {0xFFFF, 4100}, 0, 60},
        {60, {0xFFFF, 4100, 4100}, 0, 100},
        {60, {4100}, 0, 60},  // slot 1 does not count
        {60, {0xFFFF, 4102}, 0, 60},
        {20, {0xFFFF, 4101}, 0, 100},  // a negative sum
        {100, {}, 0, 100},
        {0, {}, 0, 0},
        {10, {}, BattleProc::kEscapeAlways, 100},
    };
    m_bar->currentActor = a;
    for (const Case& c : cases) {
        // 0xFFFF marks an empty slot. Without this the quartz of the row before would still add to
        // the rate.
        for (std::uint32_t s = 0; s < ItemManager::kQuartzSlots; ++s) {
            quartz[s] = 0xFFFF;
        }
        for (std::size_t n = 0; n < c.slots.size(); ++n) {
            quartz[n + 1] = c.slots[n];
        }
        m_battle.escapeRate = c.rate;
        m_battle.battleFlags = c.flags;
        EXPECT_EQ(m_battle.getEscapeChance(), c.chance) << c.rate << " " << c.slots.size();
    }
    m_bar->currentActor = nullptr;
    m_battle.escapeRate = 50;
    m_battle.battleFlags = 0;
    EXPECT_EQ(m_battle.getEscapeChance(), 50) << "without an actor the rate alone";
    m_app.getTables().item = nullptr;
}

TEST_F(BattleJudgement, TheReserveMayComeInOnlyAtTheCommandStep) {
    EXPECT_FALSE(m_battle.canSwapIn());
    m_battle.commandStep = 2;
    EXPECT_TRUE(m_battle.canSwapIn());
    m_battle.autoMode = 1;
    EXPECT_FALSE(m_battle.canSwapIn());
    m_battle.autoMode = 0;
    down(reserve);
    EXPECT_FALSE(m_battle.canSwapIn()) << "the reserve is down";
}

}  // namespace
