// The death check: a boss's defeat threshold, the master quartz's last
// stand, a partner's quick revive, revive accessories kept and consumed,
// revive effects switched off, proxies falling with their owner and an
// owner chain that comes back on itself.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_dead_check.h"
#include "game/battle/link/battle_link_mgr.h"
#include "tests/game/battle/battle_condition_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// Each test sets a fighter's HP and flags by hand and then calls deadCheck on its magicWork
// directly, so no hit or damage pass is involved. The link manager belongs to the fixture and is
// lent to the battle work for the length of one test.
class DeadCheck : public ConditionFixture {
protected:
    void SetUp() override {
        ConditionFixture::SetUp();
        m_links.resetForBattle();
        m_battle.linkMgr = &m_links;
    }
    void TearDown() override {
        // The battle work holds a bare pointer to m_links, so it is taken back before the base
        // fixture tears the battle down.
        m_battle.linkMgr = nullptr;
        ConditionFixture::TearDown();
    }
    // Reads the knocked-out flag and not the HP: a fighter at HP 0 can still be standing, as one
    // that retreats is.
    static bool down(const BattleCharWork* c) { return (c->stateFlags & BattleCharWork::kKnockedOut) != 0; }
    // The fields are written directly, with no clamping or reaction, so the HP of 0 takes effect
    // only when the test calls deadCheck.
    BattleCharWork* fighterAt(std::uint16_t id, bool isEnemy, std::int32_t hp, std::int32_t maxHp) {
        BattleCharWork* c = isEnemy ? enemy(id) : member(id);
        c->status.maxHp = maxHp;
        c->status.hp = hp;
        return c;
    }

    BattleLinkMgr m_links;
};

// The threshold is inclusive and a fraction counts against falling: 301 of 1000 is 30.1 %, which
// cut down to 30 would wrongly fell the boss. A maximum of 0 gives no percentage to compare, and
// the boss with 5 HP stands.
TEST_F(DeadCheck, DefeatThresholdInWholePercent) {
    struct Case {
        std::int32_t hp;
        std::int32_t maxHp;
        bool falls;
    };
    // 300/1000 is 30 %: in float the percentage rounds up to 31 and the boss stood.
    const Case cases[] = {{300, 1000, true}, {301, 1000, false}, {1, 1000, true}, {0, 1000, true}, {5, 0, false}};
    // A new id for each case gives it a boss and a meter of its own.
    std::uint16_t id = 2600;
    for (const Case& c : cases) {
        BattleCharWork* boss = fighterAt(id++, true, c.hp, c.maxHp);
        boss->stateFlags |= 0x400;
        // The meter has to exist before the next line dereferences what findMeter returns.
        ASSERT_TRUE(m_meters.add(boss));
        m_meters.findMeter(boss)->defeatThreshold = 30;
        deadCheck(boss->magicWork, nullptr);
        EXPECT_EQ(down(boss), c.falls) << c.hp << "/" << c.maxHp;
    }
}

TEST_F(DeadCheck, AFighterWhoseRetreatTakesOverLeavesInsteadOfFalling) {
    struct Case {
        std::uint16_t retreatState;
        bool falls;
        std::uint16_t after;  // while it stands
    };
    // 0: the roll of rate 100 succeeds and HP 0 is under 20 %; 1: a roll
    // that failed never leaves; 1001: the fighter is leaving already.
    const Case cases[] = {{0, false, 1001}, {1, true, 1}, {1001, false, 1001}};
    std::uint16_t id = 2600;
    for (const Case& k : cases) {
        BattleCharWork* c = fighterAt(id++, true, 0, 1000);
        auto* leave = new BattleActionRow;
        leave->data.id = 1001;
        ASSERT_EQ(c->aiWork->actionRows.pushBack(leave), Zizuz::ZE_RESULT_NO_ERROR);
        // The algo row names its action by id, so its actionId has to match the 1001 of the action
        // row added above.
        auto* row = new AlgoRow;
        row->actionId = 1001;
        row->condition = 100;
        row->rate = 100;
        row->param1 = 20;
        ASSERT_EQ(c->aiWork->algoRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        c->aiWork->retreatState = k.retreatState;
        deadCheck(c->magicWork, nullptr);
        EXPECT_EQ(down(c), k.falls) << k.retreatState;
        // The state is compared only for a fighter that stands; the 1 in the falling case's last
        // column is never checked.
        if (!k.falls) {
            EXPECT_EQ(c->aiWork->retreatState, k.after) << "it leaves with its row's action";
        }
    }
}

// The effect's 120 gives 120 % of 1000, so HP 1200 lies above the maximum, and the 20 over 100 %
// is what the temporary HP condition holds. The CP of 10 is a plain amount, since 10 % of 200
// would be 20.
TEST_F(DeadCheck, LastStandOncePerBattle) {
    quartzEffects(0, kMain, {{5, {120, 10, 1}}});
    BattleCharWork* c = fighterAt(1, false, 0, 1000);
    c->status.maxCp = 200;
    c->status.cp = 0;
    equipMaster(c, kMain, 0);
    // The roll is fixed before the check, so that the outcome doesn't hang on chance.
    nextRoll(0);
    deadCheck(c->magicWork, nullptr);
    EXPECT_FALSE(down(c));
    EXPECT_EQ(c->status.hp, 1200);
    EXPECT_EQ(c->status.cp, 10);
    ASSERT_NE(slot(c, COND2_TEMP_HP, true), nullptr);
    EXPECT_EQ(slot(c, COND2_TEMP_HP, true)->value, 20);
    c->status.hp = 0;
    deadCheck(c->magicWork, nullptr);
    EXPECT_TRUE(down(c)) << "a second fall in the same battle";
}

// Both a master quartz effect and a revive accessory are in place, so the fall shows that the flag
// switches off the two together.
TEST_F(DeadCheck, ReviveEffectsOffFallAtOnce) {
    quartzEffects(0, kMain, {{5, {50, 0, 3}}});
    BattleCharWork* c = fighterAt(1, false, 0, 1000);
    equipMaster(c, kMain, 0);
    c->equipment[1] = kOnceRevive;
    c->costFlags |= 0x20;
    FrameworkTest::LogCapture log;
    deadCheck(c->magicWork, nullptr);
    EXPECT_TRUE(down(c));
    EXPECT_TRUE(log.contains("deadCheck(): 生き返り効果無効"));
}

TEST_F(DeadCheck, ReviveAccessories) {
    BattleCharWork* c = fighterAt(1, false, 0, 1000);
    c->status.maxCp = 100;
    c->status.cp = 0;
    c->equipment[2] = kOnceRevive;
    ASSERT_TRUE(c->magicWork->addCondition(COND_POISON | COND_DEATH, false, 3, 0, 100));
    deadCheck(c->magicWork, nullptr);
    EXPECT_FALSE(down(c));
    EXPECT_EQ(c->status.hp, 500);
    EXPECT_EQ(c->status.cp, 10);
    EXPECT_EQ(c->equipment[2], kOnceRevive) << "a once-a-battle accessory stays";
    EXPECT_EQ(flags(c), 0u) << "the revival clears the conditions";
    c->status.hp = 0;
    deadCheck(c->magicWork, nullptr);
    EXPECT_TRUE(down(c)) << "the spent accessory is passed over";

    // Half of a 100 000 000 maximum: the product is taken in 64 bits.
    BattleCharWork* big = fighterAt(5, false, 0, 100000000);
    // 50 % of this maximum multiplies out to 5 000 000 000 before the division, past the 2 147 483
    // 647 a signed 32-bit value holds.
    big->equipment[0] = kOnceRevive;
    deadCheck(big->magicWork, nullptr);
    EXPECT_EQ(big->status.hp, 50000000);

    // This accessory restores 30 % of the maximum. Its removal changes the equipment, so both HP
    // and maximum are checked afterwards.
    BattleCharWork* d = fighterAt(2, false, 0, 1000);
    d->equipment[0] = kSpentRevive;
    deadCheck(d->magicWork, nullptr);
    EXPECT_FALSE(down(d));
    EXPECT_EQ(d->equipment[0], BattleCharWork::kNoItem) << "a consumed accessory leaves";
    EXPECT_EQ(d->status.hp, 300) << "the recomputed status keeps the HP";
    EXPECT_EQ(d->status.maxHp, 1000);
}

TEST_F(DeadCheck, QuickReviveByThePartner) {
    BattleCharWork* c = fighterAt(1, false, 0, 1000);
    BattleCharWork* partner = fighterAt(2, false, 500, 1000);
    ASSERT_TRUE(BattleTest::linkPair(m_links, c, partner));
    BattleTest::LinkAbilityTableSwap abilities(m_app);
    BattleTest::teachLinkAbility(abilities.table, 2, 20);
    BattleTest::teachLinkAbility(abilities.table, 4, 20);
    // Not while the partner is the current actor.
    m_bar->currentActor = partner;
    // One capture serves both halves of the test; the member names in the messages tell them
    // apart.
    FrameworkTest::LogCapture log;
    deadCheck(c->magicWork, nullptr);
    EXPECT_TRUE(log.contains("現在の行動者(member2)は発動しない"));
    EXPECT_TRUE(down(c));

    BattleCharWork* e = fighterAt(3, false, 0, 1000);
    BattleCharWork* f = fighterAt(4, false, 500, 1000);
    ASSERT_TRUE(BattleTest::linkPair(m_links, e, f));
    // With no current actor the second pair isn't held back as the first was, and the successful
    // revive also clears the partner's 0x800 flag.
    m_bar->currentActor = nullptr;
    f->workFlags |= 0x800;
    deadCheck(e->magicWork, nullptr);
    EXPECT_FALSE(down(e));
    EXPECT_TRUE(log.contains("LinkAbility[member4:QuickRevive]"));
    EXPECT_EQ(f->workFlags & 0x800u, 0u);
    // While the partner's revive task runs nothing is tried again.
    f->aiWork->state = 4;
    f->taskId = 41;
    deadCheck(e->magicWork, nullptr);
    EXPECT_FALSE(down(e));
}

// The proxy still has 50 HP and falls only through its ownerId; the bystander has the same HP but
// no such tie and stands.
TEST_F(DeadCheck, OwnersTakeTheirProxiesDown) {
    BattleCharWork* owner = fighterAt(2600, true, 0, 100);
    BattleCharWork* proxy = fighterAt(2601, true, 50, 100);
    proxy->stateFlags |= BattleCharWork::kAlternateForm;
    proxy->ownerId = static_cast<std::int16_t>(owner->getCharId());
    BattleCharWork* bystander = fighterAt(2602, true, 50, 100);
    deadCheck(owner->magicWork, nullptr);
    EXPECT_TRUE(down(owner));
    EXPECT_TRUE(down(proxy));
    EXPECT_FALSE(down(bystander));
}

// Two fighters own each other, then one owns itself, the shortest loop. Following ownerId without
// a stop would hang here and not merely fail an expectation. For the pair it is left open which of
// the two falls.
TEST_F(DeadCheck, AnOwnerChainThatLoopsEnds) {
    BattleCharWork* a = fighterAt(2600, true, 0, 100);
    BattleCharWork* b = fighterAt(2601, true, 0, 100);
    a->stateFlags |= BattleCharWork::kLinkedProxy;
    b->stateFlags |= BattleCharWork::kLinkedProxy;
    a->ownerId = static_cast<std::int16_t>(b->getCharId());
    b->ownerId = static_cast<std::int16_t>(a->getCharId());
    deadCheck(a->magicWork, nullptr);
    EXPECT_TRUE(down(a) || down(b));
    BattleCharWork* self = fighterAt(2602, true, 0, 100);
    self->stateFlags |= BattleCharWork::kLinkedProxy;
    self->ownerId = static_cast<std::int16_t>(self->getCharId());
    deadCheck(self->magicWork, nullptr);
    EXPECT_TRUE(down(self));
}

}  // namespace
