// The battle's links on the condition fixture's fighters: the refusals of a
// link, the colour shared by the sides only when none is free on both, a
// three-person link taken apart and joined again, the old partners linked
// again, a link made on a fallen member, the break pair and the break
// history; then the link abilities' once-per-decision kinds and rolls and
// the break-stance check.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/link/battle_link_mgr.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/game/battle/battle_condition_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

using BattleTest::ConditionFixture;

class BattleLinks : public ConditionFixture {
protected:
    // Grades 1-5 give factors 1.0, 1.5, 2.0, 2.5, 3.0; insight adds 10 and
    // a boss takes half.
    N btCalc(N serial) const override {
        // The factors are held in hundredths: serial 35 returns 150, which is grade 2's factor of
        // 1.5. Serials not listed keep the base fixture's values.
        switch (serial) {
            case 36: return 100;
            case 35: return 150;
            case 34: return 200;
            case 33: return 250;
            case 32: return 300;
            case 38: return 10;
            case 39: return 50;
            default: return ConditionFixture::btCalc(serial);
        }
    }
    void SetUp() override {
        ConditionFixture::SetUp();
        m_battle.linkMgr = &m_links;
        m_battle.statusManager = &m_windows;
        m_app.setFlag(BattleTest::kLinksOpenFlag);
    }
    // The links are released while the manager is still wired and their fighters exist; the
    // pointers are cleared before the base fixture goes, since the objects behind them belong to
    // this class.
    void TearDown() override {
        m_links.releaseLinks();
        m_battle.linkMgr = nullptr;
        m_battle.statusManager = nullptr;
        ConditionFixture::TearDown();
    }
    // makeLink takes its flags in the order forced, relinkOld, checkConditions, chain. This
    // shorthand passes false for forced and checkConditions, and its own chain and relinkOld come
    // in the opposite order.
    void link(BattleCharWork* a, BattleCharWork* b, std::uint8_t colour = BattleLink::kNoColour, bool chain = false,
              bool relinkOld = false) {
        m_links.makeLink(a, b, colour, false, relinkOld, false, chain);
    }
    std::uint8_t colourOf(const BattleCharWork* a, const BattleCharWork* b) const {
        const BattleLink* l = m_links.findLink(a, b);
        // 0xEE stands for "no link" and is a colour no test expects, so a missing link fails the
        // comparison instead of reading through null.
        return l != nullptr ? l->colour : 0xEE;
    }
    // The list also holds free entries, so its length says nothing about the number of links; only
    // entries whose state is not kFree count.
    std::uint32_t liveLinks() const {
        std::uint32_t n = 0;
        for (const BattleLink* l : m_links.getLinks()) {
            n += l->state != BattleLink::kFree ? 1 : 0;
        }
        return n;
    }

    // Each slot is overwritten in place with a fresh one. This removes the conditions of the given
    // list only; hit points, flags and the fighter's other list stay as they were.
    static void clearList(ConditionList& list) {
        for (ConditionSlot& slot : list) {
            slot = ConditionSlot();
        }
    }

    BattleLinkMgr m_links;
    BattleStatusManager m_windows;
};

// Each case starts with a linked to an old partner and then asks for a link with b. The last case
// combines a clear flag, a restriction, the reserve and a death, and the forced link is still
// made.
TEST_F(BattleLinks, AnUnforcedLinkIsRefusedBeforeAnythingChanges) {
    struct Case {
        const char* what;
        bool flagOpen;
        std::uint8_t restriction;
        bool reserve;
        bool checkConditions;
        bool forced;
        bool linked;
    };
    const Case cases[] = {
        {"links open", true, 0, false, false, false, true},
        {"story flag 1024 clear", false, 0, false, false, false, false},
        {"the pair's restriction", true, 2, false, false, false, false},
        {"a reserve member", true, 0, true, false, false, false},
        {"a fallen member under the condition check", true, 0, false, true, false, false},
        {"forced past every refusal", false, 2, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_links.releaseLinks();
        BattleCharWork* a = member(1);
        BattleCharWork* b = member(2);
        BattleCharWork* old = member(3);
        // The old link has to be made before the case clears the flag, or it would be refused as
        // well and there would be nothing to keep.
        link(a, old);
        c.flagOpen ? m_app.setFlag(1024) : m_app.resetFlag(1024);
        LinkDataMgr data;
        data.setRestriction(1, 2, c.restriction);
        // The copy is made for a restriction of 0 too, which replaces the value the previous case
        // left in the manager.
        m_links.copyPairs(data);
        if (c.reserve) {
            (void)m_battle.reserveParty.append(b);
        }
        if (c.checkConditions) {
            // The second argument picks the list: false adds to conditions, true to cond2. Death
            // belongs to the first.
            ASSERT_TRUE(b->magicWork->addCondition(COND_DEATH, false, 255, 0, 100));
        }
        m_links.makeLink(a, b, BattleLink::kNoColour, c.forced, false, c.checkConditions, false);
        EXPECT_EQ(m_links.findLink(a, b) != nullptr, c.linked);
        if (!c.linked && c.flagOpen) {
            EXPECT_EQ(m_links.getLinkPartner(a, false), old) << "a refused link leaves the old one";
        }
        m_battle.reserveParty.clear();
        // The next case links a with its old partner first, which needs the flag set again. The
        // fighters are then released and the party lists emptied so that the numbers 1 to 3 can be
        // used anew.
        m_app.setFlag(1024);
        m_battle.releaseChars();
        m_battle.partyChars.clear();
        m_battle.activeParty.clear();
    }
}

// A side looks for the lowest colour free on both sides, then the lowest free on its own, then
// takes 0. Ten members make five links, one more than the four colours 0 to 3, so the party
// reaches the last rule.
TEST_F(BattleLinks, SidesShareAColourOnlyWhenNoneIsFreeOnBoth) {
    BattleCharWork* p[10];
    BattleCharWork* e[6];
    for (std::uint16_t n = 0; n < 10; ++n) {
        p[n] = member(n);
    }
    for (std::uint16_t n = 0; n < 6; ++n) {
        e[n] = enemy(static_cast<std::uint16_t>(100 + n));
    }
    link(p[0], p[1]);
    EXPECT_EQ(colourOf(p[0], p[1]), 0);
    link(e[0], e[1]);
    EXPECT_EQ(colourOf(e[0], e[1]), 1) << "0 is the party's";
    link(p[2], p[3]);
    EXPECT_EQ(colourOf(p[2], p[3]), 2) << "1 is free here but used there, 2 free on both";
    link(e[2], e[3]);
    EXPECT_EQ(colourOf(e[2], e[3]), 3);
    // The party holds 0 and 2, the enemies 1 and 3, so nothing is free on both sides. Of the
    // party's own free colours 1 and 3, the lower one is taken.
    link(p[4], p[5]);
    EXPECT_EQ(colourOf(p[4], p[5]), 1) << "none free on both: the first free on the own side";
    link(p[6], p[7]);
    EXPECT_EQ(colourOf(p[6], p[7]), 3);
    link(p[8], p[9]);
    EXPECT_EQ(colourOf(p[8], p[9]), 0) << "a full side takes 0";
    EXPECT_EQ(m_links.findLink(e[0], e[1])->forced, 1) << "two enemies make a forced link";
    EXPECT_EQ(m_links.findLink(p[0], p[1])->forced, 0);
}

TEST_F(BattleLinks, RemovingOneOfAThreePersonLinkJoinsTheOtherTwoInTheirColour) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    BattleCharWork* c = member(3);
    link(a, b, 0);
    // The chain flag keeps a's link to b while c is added, so a stands in the middle with b and c
    // at the ends. Without it the new link would replace the old one.
    link(a, c, 2, true);
    BattleCharList chain;
    // The partners are listed outwards from the one asked: b's direct partner a comes first, then
    // c behind it.
    EXPECT_EQ(m_links.getChainPartners(b, chain), 2u);
    EXPECT_EQ(chain[0], a);
    EXPECT_EQ(chain[1], c);
    // The capture has to be in place before the removal, because the message it looks for is
    // written during that call.
    FrameworkTest::LogCapture log;
    EXPECT_TRUE(m_links.removeFromLink(b, true));
    EXPECT_EQ(m_links.findLink(b), nullptr);
    ASSERT_NE(m_links.findLink(a, c), nullptr);
    EXPECT_EQ(colourOf(a, c), 2) << "the colour of the link that joined them";
    EXPECT_EQ(liveLinks(), 1u);
    EXPECT_TRUE(log.contains(std::string("３人リンクが切断：２人でつなぎ直し ") + a->getDisplayName() + " - " +
                             c->getDisplayName()));
    // Without relink the rest goes too.
    link(a, b, 1, true);
    // b was chained to a again just above, so two links are alive. Taking b out without relinking
    // ends both of them, a and c included.
    EXPECT_TRUE(m_links.removeFromLink(b, false));
    EXPECT_EQ(liveLinks(), 0u);
    EXPECT_FALSE(m_links.removeFromLink(b, false)) << "nothing left to remove";
}

// a-b has colour 0 and c-d colour 1. Linking a with c breaks both pairs, and relinkOld then joins
// the two left over, b and d: a-c keeps 0 and b-d gets 1.
TEST_F(BattleLinks, ANewLinkRelinksTheOldPartnersAndRebuildsOnlyAnInactiveLink) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    BattleCharWork* c = member(3);
    BattleCharWork* d = member(4);
    link(a, b);
    link(c, d);
    ASSERT_EQ(colourOf(c, d), 1);
    link(a, c, BattleLink::kNoColour, false, true);
    EXPECT_EQ(colourOf(a, c), 0) << "a's colour";
    EXPECT_EQ(colourOf(b, d), 1) << "the lowest free";
    // The same active pair again changes nothing.
    BattleLink* ac = m_links.findLink(a, c);
    // Colour 3 is asked for but ignored: an active link between the same two is left as it is, the
    // same object in its old colour.
    link(a, c, 3);
    EXPECT_EQ(m_links.findLink(a, c), ac);
    EXPECT_EQ(colourOf(a, c), 0);
    // An inactive link is made again in its colour.
    EXPECT_FALSE(m_links.breakLinkVisual(a, false)) << "no ring had started";
    EXPECT_EQ(ac->active, 0);
    EXPECT_EQ(m_links.getLinkPartner(a, false), c) << "the pair stays linked";
    m_links.rebuildLinkOf(a);
    // The link is looked up again instead of read through ac, since the rebuild makes it anew.
    ASSERT_NE(m_links.findLink(a, c), nullptr);
    EXPECT_EQ(m_links.findLink(a, c)->active, 1);
    EXPECT_EQ(colourOf(a, c), 0);
}

// link() leaves the condition check off, so a death does not refuse the link as it does in the
// table of refusals. The pair exists, but stays in kBuilding and inactive, and neither
// rebuildLinkOf nor showAllLinks activates it while b is fallen.
TEST_F(BattleLinks, ALinkWithAFallenMemberIsMadeWithoutItsVisuals) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    ASSERT_TRUE(b->magicWork->addCondition(COND_DEATH, false, 255, 0, 100));
    link(a, b);
    const BattleLink* l = m_links.findLink(a, b);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->active, 0);
    EXPECT_EQ(l->state, BattleLink::kBuilding);
    m_links.rebuildLinkOf(a);
    EXPECT_EQ(m_links.findLink(a, b)->active, 0) << "not while b cannot be linked";
    m_links.showAllLinks();
    EXPECT_EQ(m_links.findLink(a, b)->active, 0);
}

TEST_F(BattleLinks, TheBreakPairComesFirstAndTheHistoryKeepsTheLastTen) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    BattleCharWork* c = member(3);
    link(a, b);
    m_links.addBreakCharacter(a);
    EXPECT_EQ(m_links.getBreakPartner(a), nullptr) << "a pair needs two";
    m_links.addBreakCharacter(c);
    // Adding a twice must not fill the pair with one fighter; the count stays 2 with a and c.
    m_links.addBreakCharacter(a);
    EXPECT_EQ(m_links.getBreakPair().count(), 2u);
    // The second argument asks for the break pair first. It gives c, although a's link is with b;
    // with false, or once the pair is cleared, the answer is b.
    EXPECT_EQ(m_links.getLinkPartner(a, true), c);
    EXPECT_EQ(m_links.getLinkPartner(a, false), b);
    EXPECT_EQ(m_links.getBreakPartner(b), nullptr);
    m_links.clearBreakPair();
    EXPECT_EQ(m_links.getLinkPartner(a, true), b);
    EXPECT_EQ(m_links.getBreakParticipants().count(), 2u) << "the battle's participants stay";

    // Twelve entries of kinds 500 to 511 go into a history of ten, so the two oldest, 500 and 501,
    // drop out: the first left is 502 and the last 511.
    for (std::uint16_t n = 0; n < 12; ++n) {
        auto* entry = new BreakHistoryEntry();
        entry->kind = static_cast<std::uint16_t>(500 + n);
        m_links.appendBreakHistory(entry);
    }
    ASSERT_EQ(m_links.getBreakHistory().count(), 10u);
    EXPECT_EQ(m_links.getBreakHistory()[0]->kind, 502);
    EXPECT_EQ(m_links.getBreakHistory()[9]->kind, 511);
    m_links.resetForBattle();
    EXPECT_EQ(m_links.getBreakHistory().count(), 0u);
    EXPECT_EQ(m_links.getBreakParticipants().count(), 0u);
}

// Linking needs a status window for the fighters, no lock and no restriction. The steps add or
// remove one of these at a time, so each refusal has a single cause.
TEST_F(BattleLinks, LinkingInBattleAsksTheRestrictionAndTheWindowsLinkLock) {
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    EXPECT_FALSE(m_links.canLinkInBattle(a, b)) << "no status windows: locked";
    m_windows.addWindow(a);
    m_windows.addWindow(b);
    EXPECT_TRUE(m_links.canLinkInBattle(a, b));
    // Locking b alone is enough to refuse the pair, although a is the one named first.
    m_windows.lockLink(b);
    EXPECT_FALSE(m_links.canLinkInBattle(a, b));
    m_windows.unlockLink(b);
    LinkDataMgr data;
    data.setRestriction(1, 2, 1);
    m_links.copyPairs(data);
    EXPECT_FALSE(m_links.canLinkInBattle(a, b));
    EXPECT_FALSE(m_links.canLinkInBattle(a, nullptr));
    // The windows were added for fighters that the fixture's teardown releases, so they are
    // emptied while those fighters still exist.
    m_windows.reset();
}

// ---- Link abilities ----

class LinkAbilities : public BattleLinks {
protected:
    // The order counts: the base fixture opens the links' flag, without which link(a, b) would be
    // refused. The 0x800 bit is the mark the reaction check asks for; the revive test clears it on
    // a and is refused.
    void SetUp() override {
        BattleLinks::SetUp();
        m_abilities = std::make_unique<BattleTest::LinkAbilityTableSwap>(m_app);
        a = member(1);
        b = member(2);
        link(a, b);
        a->workFlags |= 0x800;
        b->workFlags |= 0x800;
    }
    void TearDown() override {
        m_abilities.reset();
        BattleLinks::TearDown();
    }
    // Both rate tables get a row for key 1. The tests use only the ends of the scale, 0 for a roll
    // that fails and 100 for one that passes, so that no result depends on chance.
    void rates(float rateA, float rateB) {
        LinkAbilityTable::KeyRate row;
        row.key = 1;
        row.used = true;
        row.rate = rateA;
        EXPECT_EQ(table().m_rateA.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        row.rate = rateB;
        EXPECT_EQ(table().m_rateB.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The row's value is the ability's kind. Abilities of the same kind share one use per
    // decision, while kind 255 has no such limit.
    void kind(std::int32_t abilityId, std::int32_t k) {
        LinkAbilityTable::AbilityText row;
        row.abilityId = abilityId;
        row.value = k;
        row.used = true;
        EXPECT_EQ(table().m_texts.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    LinkAbilityTable& table() { return m_abilities->table; }

    std::unique_ptr<BattleTest::LinkAbilityTableSwap> m_abilities;
    BattleCharWork* a = nullptr;
    BattleCharWork* b = nullptr;
};

// The ability is taught to character 1 from level 3. Level 2 is refused and level 3 accepted, so
// the bound is inclusive. b is linked at the same level but has no row of its own, and a third
// member has no partner at all.
TEST_F(LinkAbilities, AnAbilityIsKnownFromItsLevelWithAPartner) {
    BattleTest::teachLinkAbility(table(), 1, 19, 3);
    m_links.setMaxLinkLevel(7);
    m_links.setLinkLevel(1, 2, 2, false);
    EXPECT_FALSE(m_links.hasLinkAbility(a, 19)) << "level 2 of 3";
    m_links.setLinkLevel(1, 2, 3, false);
    EXPECT_TRUE(m_links.hasLinkAbility(a, 19));
    EXPECT_FALSE(m_links.hasLinkAbility(b, 19)) << "b's own rows";
    EXPECT_TRUE(m_links.hasLinkAbility(b, 0)) << "id 0: a partner is enough";
    EXPECT_FALSE(m_links.hasLinkAbility(member(3), 0));
}

// Abilities 11 and 31 share kind 3. The failed roll for 11 uses the kind up, so 31 is refused
// until clearAbilityUse() opens a new decision. Ability 18 has kind 255 and passes twice in a row.
TEST_F(LinkAbilities, AKindFiresOncePerDecisionEvenAfterAFailedRoll) {
    rates(0.0f, 0.0f);
    for (const std::int32_t id : {11, 31, 18}) {
        BattleTest::teachLinkAbility(table(), 1, id);
    }
    kind(11, 3);
    kind(31, 3);
    kind(18, 255);
    EXPECT_FALSE(m_links.checkLinkAbilityReaction(a, 11, 1, true)) << "a rate of 0 never passes";
    EXPECT_FALSE(m_links.claimLinkAbility(a, 31)) << "kind 3 was claimed by the failed roll";
    EXPECT_TRUE(m_links.checkLinkAbilityReaction(a, 18, 0, true)) << "mode 0 always passes";
    EXPECT_TRUE(m_links.checkLinkAbilityReaction(a, 18, 0, true)) << "kind 255 is not limited";
    m_links.clearAbilityUse();
    EXPECT_TRUE(m_links.claimLinkAbility(a, 31));
    EXPECT_FALSE(m_links.claimLinkAbility(member(3), 31)) << "no link";
}

TEST_F(LinkAbilities, OnlyTheReviveChecksPassWithTheirPartnerDown) {
    // With both rates at 100 the roll cannot be the reason for a refusal; what is left is the
    // partner's state.
    rates(100.0f, 100.0f);
    for (const std::int32_t id : {20, 19}) {
        BattleTest::teachLinkAbility(table(), 1, id);
    }
    ASSERT_TRUE(b->magicWork->addCondition(COND_DEATH, false, 255, 0, 100));
    // The death condition and the 0 HP are set separately because they act separately: clearing
    // the conditions below leaves b at 0 HP, which ability 20 accepts and ability 19 does not.
    b->status.hp = 0;
    EXPECT_FALSE(m_links.checkLinkAbilityReaction(a, 19, 2, true));
    EXPECT_FALSE(m_links.checkLinkAbilityReaction(a, 20, 2, false)) << "a dead partner cannot be linked";
    clearList(b->magicWork->conditions);
    EXPECT_TRUE(m_links.checkLinkAbilityReaction(a, 20, 2, false)) << "down at 0 HP, still linkable";
    EXPECT_FALSE(m_links.checkLinkAbilityReaction(a, 19, 2, true));
    a->workFlags &= ~0x800u;
    EXPECT_FALSE(m_links.checkLinkAbilityReaction(a, 20, 2, false)) << "the reaction mark is spent";
}

TEST_F(LinkAbilities, ThePartnersDamageOrAilmentCounts) {
    EXPECT_FALSE(m_links.checkLinkAbilityDamage(a));
    // The flag is set on b and the check is asked of a: it looks at the partner's damage, not at
    // the asker's own.
    b->workFlags |= 0x40;
    EXPECT_TRUE(m_links.checkLinkAbilityDamage(a));
    b->workFlags &= ~0x40u;
    // An ailment counts only while the second list carries something; a
    // last one alone counts only among 0x3004.
    ASSERT_TRUE(b->magicWork->addCondition(COND_POISON, false, 3, 0, 100));
    ASSERT_TRUE(b->magicWork->addCondition(COND2_MARKING, true, 3, 0, 100));
    EXPECT_FALSE(m_links.checkLinkAbilityDamage(a)) << "poison alone";
    ASSERT_TRUE(b->magicWork->addCondition(COND_SEAL, false, 3, 0, 100));
    EXPECT_TRUE(m_links.checkLinkAbilityDamage(a)) << "poison before a seal";
    // Poison and seal are still on b; emptying the second list alone is enough to turn the check
    // off.
    clearList(b->magicWork->cond2);
    EXPECT_FALSE(m_links.checkLinkAbilityDamage(a));
}

// ---- The break stance ----

class BreakStance : public BattleLinks {
protected:
    // The base case is one in which no attribute can break: all weapon grades are 0, all the
    // target's rates 100 and the action's break rate 20. Each test then raises only the grades it
    // is about.
    void SetUp() override {
        BattleLinks::SetUp();
        attacker = enemy(100);
        partner = enemy(101);
        target = member(1);
        link(attacker, partner);
        // The attacker's current action is the fixture's own row, so a test changes the action by
        // writing to m_action.
        attacker->aiWork->current = &m_action;
        attacker->aiWork->hasWeaponAtt = 1;
        for (std::uint8_t& g : attacker->aiWork->weaponAtt) {
            g = 0;
        }
        for (std::uint16_t& r : target->statusRow.words) {
            r = 100;
        }
        m_action.breakRate = 20;
    }
    BattleActionRow m_action;
    BattleCharWork* attacker = nullptr;
    BattleCharWork* partner = nullptr;
    BattleCharWork* target = nullptr;
};

// checkBreakStance returns the index of the attribute that broke, 5 for no break and 6 for a
// critical one. A critical hit breaks even without any grade, but not with a negative break rate.
TEST_F(BreakStance, TheRollMeetsTheAttributesRate) {
    struct Case {
        const char* what;
        std::uint8_t slashGrade;
        std::int8_t breakRate;
        std::int32_t roll;
        bool boss;
        bool doubled;
        std::uint16_t slashRate;
        bool critical;
        std::uint32_t result;
    };
    // Grade C (factor 1) plus the action's 20 at rate 100: below 21 breaks.
    const Case cases[] = {
        {"just below", 1, 20, 20, false, false, 100, false, 0},
        {"at the rate", 1, 20, 21, false, false, 100, false, 5},
        {"a boss halves it", 1, 20, 11, true, false, 100, false, 5},
        {"a boss just below", 1, 20, 10, true, false, 100, false, 0},
        {"doubled rate 50", 1, 20, 20, false, true, 50, false, 0},
        {"rate 50 not doubled", 1, 20, 20, false, false, 50, false, 5},
        {"doubling leaves 60", 1, 20, 20, false, true, 60, false, 5},
        {"all Z grades", 0, 20, 0, false, false, 100, false, 5},
        {"all Z grades, critical", 0, 20, 99, false, false, 100, true, 6},
        {"a negative break rate even critical", 1, -1, 0, false, false, 100, true, 5},
    };
    // The chance is (factor + break rate) x rate / 100. Grade 1 gives (1 + 20) x 100 / 100 = 21,
    // so a roll of 20 breaks and 21 does not. A boss halves it to 10.5: 10 breaks, 11 does not. A
    // rate of 50 gives 10.5 unless doubled to 21; a rate of 60 is not doubled, and its 12.6 is
    // below the roll of 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attacker->aiWork->weaponAtt[0] = c.slashGrade;
        m_action.breakRate = c.breakRate;
        attacker->magicWork->storedRoll = c.roll;
        target->stateFlags = c.boss ? 0x80000u : 0u;
        target->statusRow.words[0] = c.slashRate;
        // The doubling condition sits in the second list, which is emptied so that it does not
        // reach the next case.
        clearList(target->magicWork->cond2);
        if (c.doubled) {
            ASSERT_TRUE(target->magicWork->addCondition(0x4000, true, 3, 0, 100));
        }
        EXPECT_EQ(m_links.checkBreakStance(attacker, target, c.critical), c.result);
        // A failed check also empties the pair: the second case finds 0 although the first had
        // just left two fighters in it.
        EXPECT_EQ(m_links.getBreakPair().count(), c.result != 5 ? 2u : 0u);
        EXPECT_EQ(attacker->magicWork->storedRoll, c.roll) << "the action's one roll is kept";
    }
}

// Grade 5, a roll of 0 and a critical hit would break for certain, so each 5 comes from the one
// obstacle set before it. Every obstacle but the last is lifted again before the next is tried.
TEST_F(BreakStance, NothingBreaksWithoutALinkOrWhileTheStanceIsClosed) {
    attacker->aiWork->weaponAtt[0] = 5;
    attacker->magicWork->storedRoll = 0;
    m_links.breakStanceEnabled = 0;
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, true), 5u);
    m_links.breakStanceEnabled = 1;
    partner->workFlags |= 0x40000000;
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, true), 5u) << "the partner is kept out of breaks";
    partner->workFlags = 0;
    attacker->taskId = 21;
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, true), 5u) << "during a follow-up";
    attacker->taskId = BattleCharWork::kNoTask;
    (void)m_links.removeFromLink(attacker, false);
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, true), 5u);
}

TEST_F(BreakStance, AGuardBreakPicksTheWeakestAttributeOrOneAtRandom) {
    ASSERT_TRUE(target->magicWork->addCondition(COND2_GUARD_BREAK, true, 3, 0, 100));
    ASSERT_TRUE(target->magicWork->addCondition(0x10, false, 3, 0, 100));
    // The guard break path needs both conditions, one in each list; this makes sure that the one
    // added to the first list is of the kind asked for.
    ASSERT_TRUE(target->hasKind16Condition());
    attacker->aiWork->weaponAtt[1] = 2;
    attacker->aiWork->weaponAtt[2] = 1;
    target->statusRow.words[2] = 200;
    // The grade's factor times the target's rate decides: index 1 has 1.5 x 100 = 150 and index 2
    // has 1.0 x 200 = 200, so 2 wins. With both rates at 100 it is 150 against 100, and 1 wins.
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, false), 2u) << "1.0 x 200 over 1.5 x 100";
    target->statusRow.words[2] = 100;
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, false), 1u) << "the best grade";
    attacker->aiWork->weaponAtt[1] = 0;
    attacker->aiWork->weaponAtt[2] = 0;
    FrameworkTest::LogCapture log;
    // Without any grade the attribute is drawn at random, so only the range 0 to 3 can be checked;
    // the log line shows that the random path was taken.
    EXPECT_LT(m_links.checkBreakStance(attacker, target, false), 4u);
    EXPECT_TRUE(log.contains("武器属性無視のランダム発生"));
}

// The critical hit makes the break certain, leaving only the choice of partner open. With one
// entry for the first partner, the third fighter is taken; once it has a newer entry of its own,
// the first partner is the least recent again.
TEST_F(BreakStance, AnEnemysThreePersonLinkTriesTheLeastRecentPartnerFirst) {
    BattleCharWork* third = enemy(102);
    // The chain flag keeps the attacker's link to its first partner, so that there are two
    // candidates to choose from.
    link(attacker, third, BattleLink::kNoColour, true);
    attacker->aiWork->weaponAtt[0] = 5;
    auto* entry = new BreakHistoryEntry();
    entry->actor = attacker;
    entry->partner = partner;
    entry->kind = 500;
    m_links.appendBreakHistory(entry);
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, true), 6u);
    EXPECT_EQ(m_links.getBreakPartner(attacker), third);
    auto* next = new BreakHistoryEntry();
    next->actor = attacker;
    next->partner = third;
    next->kind = 501;
    m_links.appendBreakHistory(next);
    EXPECT_EQ(m_links.checkBreakStance(attacker, target, true), 6u);
    EXPECT_EQ(m_links.getBreakPartner(attacker), partner);
}

}  // namespace
