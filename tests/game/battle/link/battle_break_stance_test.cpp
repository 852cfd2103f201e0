// The break stance's prompt frame by frame: no partner closes it at once,
// no press lets the window pass, the brave points decide what may be
// chosen and what is paid, a link ability upgrades the rush, the story
// gates close the rush and the burst, and an enemy's choice by its brave
// points and its linked fellows.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "game/battle/battle_char_work.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/battle/battle_condition_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// The three numbers are action indices that frame() passes to setActionHoldFrames; in the choice
// table below they ask for the burst (0), the link attack (2) and the rush (3).
constexpr int kSquare = 0;
constexpr int kCircle = 2;
constexpr int kTriangle = 3;
constexpr float kFrame = 1.0f / 60.0f;

// The battle gets plain pointers to the link manager, the points and the cut-in that live in this
// fixture, so a test can set or read them directly while the stance reaches the same objects
// through the battle.
class BreakStancePrompt : public ConditionFixture {
protected:
    void SetUp() override {
        ConditionFixture::SetUp();
        m_battle.linkMgr = &m_links;
        m_battle.linkPoint = &m_point;
        m_battle.cutIn = &m_cutIn;
        m_app.setFlag(BattleTest::kLinksOpenFlag);
        // All three gates start open, so a refused choice in a test comes from its points or
        // links; the rush test clears 1025 itself to see the rush closed.
        for (const std::uint16_t flag : {1025, 1026, 1027}) {
            m_app.setFlag(flag);
        }
        m_app.setWork(120, 5);
        m_abilities = std::make_unique<BattleTest::LinkAbilityTableSwap>(m_app);
        m_stance = std::make_unique<BattleBreakStance>(&m_battle);
    }
    // The order matters: the stance goes first, while the battle it was built on is still wired,
    // the links are released while their fighters still exist, and the base fixture tears down
    // last.
    void TearDown() override {
        m_stance.reset();
        m_abilities.reset();
        m_links.releaseLinks();
        m_battle.linkMgr = nullptr;
        m_battle.linkPoint = nullptr;
        m_battle.cutIn = nullptr;
        ConditionFixture::TearDown();
    }
    // The actor and its partner linked and paired by a break.
    void breakPair(BattleCharWork* actor, BattleCharWork* partner) {
        // A fatal assertion returns only from the void function it stands in, so a failure here
        // ends the helper and marks the test as failed.
        ASSERT_TRUE(BattleTest::linkPair(m_links, actor, partner));
        // Linking alone does not make a break partner; both fighters have to be added, because a
        // break pair of one counts as none.
        m_links.addBreakCharacter(actor);
        m_links.addBreakCharacter(partner);
    }
    void frame(std::initializer_list<int> pressed = {}) {
        // A press is a hold count of 1. Clearing all 26 actions first makes a press last for
        // exactly one call: the next frame() without arguments releases it again.
        for (std::uint32_t b = 0; b < 26; ++b) {
            m_app.setActionHoldFrames(b, 0);
        }
        for (const int b : pressed) {
            m_app.setActionHoldFrames(static_cast<std::uint32_t>(b), 1);
        }
        (void)m_stance->update(kFrame);
        // The field's frame serves the capture the prompt asked for.
        m_app.clearSceneCaptureRequest(KX3App::kCaptureFieldView);
    }
    // Frames until the choice window is open (state 4 or 5).
    void open() {
        // The limit of 10 frames turns a prompt that does not open into a failed assertion instead
        // of an endless loop.
        for (int n = 0; n < 10 && m_stance->state != 4 && m_stance->state != 5; ++n) {
            frame();
        }
        ASSERT_TRUE(m_stance->state == 4 || m_stance->state == 5) << m_stance->state;
    }
    // Frames until the sequence is over; its result.
    std::uint32_t run(int most = 400) {
        // At 1/60 second a frame, 400 frames are about 6.7 seconds, well beyond the party's window
        // of 1.5. If the sequence is already over, no frame runs and the last result is returned.
        for (int n = 0; n < most && m_stance->state != 0; ++n) {
            frame();
        }
        // The function returns a value, so gtest's fatal ASSERT macros cannot be used in it; a
        // sequence that is not over fails here and the result is still handed back.
        EXPECT_EQ(m_stance->state, 0u);
        return m_stance->result;
    }
    std::uint8_t partyBp() const { return m_point.getBravePoints(BattleLinkPoint::kPartyGauge); }

    BattleLinkMgr m_links;
    BattleLinkPoint m_point;
    UIBtlCutIn m_cutIn;
    std::unique_ptr<BattleTest::LinkAbilityTableSwap> m_abilities;
    std::unique_ptr<BattleBreakStance> m_stance;
};

// The actor has neither a link nor a break pair. The end takes two updates: the first puts the
// state at kNothing, the second brings it to 0 with the result left readable.
TEST_F(BreakStancePrompt, WithoutABreakPartnerItClosesTheNextFrame) {
    BattleCharWork* actor = member(1);
    m_stance->begin(actor);
    EXPECT_EQ(m_stance->result, 0u);
    EXPECT_EQ(m_battle.breakStanceChar, actor);
    frame();
    EXPECT_EQ(m_stance->state, BattleBreakStance::kNothing);
    frame();
    EXPECT_EQ(m_stance->state, 0u);
    EXPECT_EQ(m_stance->result, BattleBreakStance::kNothing);
    EXPECT_EQ(m_cutIn.nameCount(), 0u) << "no cut-in";
}

TEST_F(BreakStancePrompt, NoPressLetsTheWindowPassWithNothingPaidOrCounted) {
    BattleCharWork* actor = member(1);
    BattleCharWork* partner = member(2);
    // Two models: two pictures for the link cut-in.
    actor->chara->setModelName("C_CHR001");
    partner->chara->setModelName("C_CHR002");
    breakPair(actor, partner);
    // 5 points would pay for the rush, so an unchanged gauge at the end shows that a passed window
    // costs nothing, not that there was nothing to take.
    m_point.setBravePoints(BattleLinkPoint::kPartyGauge, 5);
    const std::uint32_t records[] = {m_battle.battleRecords[12], m_battle.battleRecords[13], m_battle.battleRecords[14]};
    // The sink has to exist before begin(), since the cut-in's picture request it looks for is
    // made from there on.
    ZizuzTest::RecordingSink log;
    m_stance->begin(actor);
    open();
    // The actor's and the partner's link cut-in was asked for at once; here
    // its pictures cannot be read, so it ended and the prompt goes on.
    EXPECT_TRUE(log.contains(2, "I_BTLCEMSK1")) << "the actor and its partner";
    EXPECT_EQ(m_cutIn.state, 0);
    EXPECT_EQ(m_cutIn.nameCount(), 0u);
    // open() stops at the first frame in which the window's state is reached, so the timer still
    // holds its full starting value here.
    EXPECT_FLOAT_EQ(m_stance->timer, 1.5f) << "the party's window";
    EXPECT_EQ(run(), BattleBreakStance::kNothing);
    EXPECT_EQ(partyBp(), 5);
    EXPECT_EQ(m_battle.battleRecords[12], records[0]);
    EXPECT_EQ(m_battle.battleRecords[13], records[1]);
    EXPECT_EQ(m_battle.battleRecords[14], records[2]);
}

// Each case presses one button in the open window and compares the result, the points left and the
// count of choices. A choice the points do not cover is ignored: burst with 4 points leaves 4, and
// the window then passes with kNothing.
TEST_F(BreakStancePrompt, TheBravePointsDecideWhatMayBeChosenAndWhatIsPaid) {
    struct Case {
        const char* what;
        std::uint8_t bp;
        int press;
        std::uint32_t result;
        std::uint8_t bpAfter;
    };
    const Case cases[] = {
        {"confirm: the link attack is free", 5, kCircle, BattleBreakStance::kLinkAttack, 5},
        {"the rush for 2", 4, kTriangle, BattleBreakStance::kRush, 2},
        {"with 4 the burst does nothing", 4, kSquare, BattleBreakStance::kNothing, 4},
        {"the burst for 5 with two linked pairs", 5, kSquare, BattleBreakStance::kBurst, 0},
        {"with 1 not even the rush", 1, kTriangle, BattleBreakStance::kNothing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Links and the break pair refer to fighters, so both are emptied before the fighters are
        // released; the party lists follow, so that member() builds the same party again for the
        // next case.
        m_links.releaseLinks();
        m_links.clearBreakPair();
        m_battle.releaseChars();
        m_battle.partyChars.clear();
        m_battle.activeParty.clear();
        BattleCharWork* actor = member(1);
        breakPair(actor, member(2));
        // The burst needs this second linked pair besides the actor's own. It is made in every
        // case, so the points are the only thing that differs.
        ASSERT_TRUE(BattleTest::linkPair(m_links, member(3), member(4)));
        m_point.setBravePoints(BattleLinkPoint::kPartyGauge, c.bp);
        // The three records are summed, so the test asks only that one choice was counted,
        // whichever of the three it went to.
        const std::uint32_t linkRecords = m_battle.battleRecords[12] + m_battle.battleRecords[13] +
                                          m_battle.battleRecords[14];
        m_stance->begin(actor);
        open();
        EXPECT_EQ(m_stance->burstAvailable, c.bp >= 5 ? 1 : 0);
        frame({c.press});
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(partyBp(), c.bpAfter);
        const std::uint32_t counted = m_battle.battleRecords[12] + m_battle.battleRecords[13] +
                                      m_battle.battleRecords[14] - linkRecords;
        EXPECT_EQ(counted, c.result == BattleBreakStance::kNothing ? 0u : 1u);
    }
}

TEST_F(BreakStancePrompt, TheRushAbilityGivesTheVariantAndTheStoryGatesCloseChoices) {
    BattleCharWork* actor = member(1);
    breakPair(actor, member(2));
    // With ability 25 taught to character 1, the variant takes the plain rush's place:
    // rushAvailable is 0 and rushVariant is 1. It costs the same 2 points, so 5 become 3.
    BattleTest::teachLinkAbility(m_abilities->table, 1, 25);
    m_point.setBravePoints(BattleLinkPoint::kPartyGauge, 5);
    m_stance->begin(actor);
    open();
    EXPECT_EQ(m_stance->rushAvailable, 0);
    EXPECT_EQ(m_stance->rushVariant, 1);
    frame({kTriangle});
    EXPECT_EQ(run(), BattleBreakStance::kRushVariant);
    EXPECT_EQ(partyBp(), 3);

    // The 3 points left would still pay for a rush at 2, so it is the cleared flag that closes
    // both the rush and its variant.
    m_app.resetFlag(1025);
    m_links.addBreakCharacter(actor);
    m_stance->begin(actor);
    open();
    EXPECT_EQ(m_stance->rushAvailable | m_stance->rushVariant, 0) << "flag 1025 closes the rush";
    frame({kTriangle});
    EXPECT_EQ(run(), BattleBreakStance::kNothing);
    EXPECT_EQ(partyBp(), 3);
}

// No button is pressed here: the enemy's choice comes from its gauge and links. 5 points with four
// linked give the burst, 5 with only the acting pair linked fall back to the rush, and 1 point
// leaves the free link attack.
TEST_F(BreakStancePrompt, AnEnemyChoosesByItsBravePointsAndItsLinkedFellows) {
    struct Case {
        const char* what;
        std::uint8_t enemyBp;
        bool fourLinked;
        std::uint32_t result;
        std::uint16_t historyKind;
    };
    const Case cases[] = {
        {"a full set and 5 points: the burst", 5, true, BattleBreakStance::kBurst, 0},
        {"5 points, two of four linked: the rush", 5, false, BattleBreakStance::kRush, 501},
        {"2 points: the rush", 2, true, BattleBreakStance::kRush, 501},
        {"1 point: the link attack", 1, true, BattleBreakStance::kLinkAttack, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_links.releaseLinks();
        // The history and the break participants outlive the links, so they are emptied
        // separately; an entry from the previous case would upset the counts below.
        m_links.resetForBattle();
        m_battle.releaseChars();
        BattleCharWork* actor = enemy(100);
        BattleCharWork* partner = enemy(101);
        breakPair(actor, partner);
        BattleCharWork* third = enemy(102);
        BattleCharWork* fourth = enemy(103);
        if (c.fourLinked) {
            ASSERT_TRUE(BattleTest::linkPair(m_links, third, fourth));
        }
        m_point.setBravePoints(BattleLinkPoint::kEnemyGauge, c.enemyBp);
        // The burst case starts with an entry in the history, so the count of 0 afterwards proves
        // that it was cleared and not merely that nothing was added.
        if (c.historyKind == 0) {
            auto* earlier = new BreakHistoryEntry();
            earlier->actor = third;
            earlier->kind = 501;
            m_links.appendBreakHistory(earlier);
        }
        m_cutIn.clearNames();
        m_stance->begin(actor);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(m_point.state, 1u) << "the link point is refreshed";
        if (c.historyKind == 0) {
            // The burst takes both linked pairs: the actor, its partner, the third and the fourth.
            EXPECT_EQ(m_battle.burstMembers.count(), 4u);
            EXPECT_EQ(m_links.getBreakHistory().count(), 0u) << "a burst clears the history";
        } else {
            ASSERT_EQ(m_links.getBreakHistory().count(), 1u);
            const BreakHistoryEntry& e = *m_links.getBreakHistory()[0];
            EXPECT_EQ(e.kind, c.historyKind);
            EXPECT_EQ(e.actor, actor);
            EXPECT_EQ(e.partner, partner);
            EXPECT_EQ(e.side, 1);
        }
    }
}

// With no cut-in to wait for, begin() and a single update run the whole sequence, and 2 points buy
// the rush. The costs at the end show that a variant is priced like its plain choice: 2 for the
// rush, 5 for the burst.
TEST_F(BreakStancePrompt, AnEnemyWithoutItsCutInChoosesAtOnce) {
    m_battle.cutIn = nullptr;
    BattleCharWork* actor = enemy(100);
    breakPair(actor, enemy(101));
    m_point.setBravePoints(BattleLinkPoint::kEnemyGauge, 2);
    m_stance->begin(actor);
    frame();
    EXPECT_EQ(m_stance->state, 0u);
    EXPECT_EQ(m_stance->result, BattleBreakStance::kRush);
    EXPECT_EQ(BattleBreakStance::getChoiceCost(BattleBreakStance::kRushVariant), 2u);
    EXPECT_EQ(BattleBreakStance::getChoiceCost(BattleBreakStance::kBurstVariant), 5u);
    EXPECT_EQ(BattleBreakStance::getChoiceCost(BattleBreakStance::kLinkAttack), 0u);
}

}  // namespace
