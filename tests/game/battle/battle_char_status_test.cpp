// A fighter's live status on a controller with the demo's battle tables:
// HP changes with their condition limits, the effective status, the HP
// floor, EP and CP, the break gauge and the guard break, the pinch and
// incapacity tests, and linked proxies working on their owners.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/result/battle_result_manager.h"
#include "game/tables/magic_table.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using N = std::int64_t;

// Fixture for the status methods of a fighter in m_battle. It supplies the battle constants
// through a MagicTable, withHp makes fighters with chosen HP, and add puts a condition on them.
// The tests then call methods such as subHP, limitDamage or takeBreakDamage and read back the
// status block, the condition slots and the battle's records.
class BattleCharStatus : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        // The break delays: 9 for a battle, 15 for a giant-robot battle.
        std::vector<TblTool::Row> constants;
        for (N serial = 0; serial <= 16; ++serial) {
            // The two break delays stand out from the 1 of the other serials, so a delay read from
            // the wrong serial shows in the sums below, such as 100 + 40 = 140.
            const N value = serial == 9 ? 40 : serial == 15 ? 70 : 1;
            constants.push_back(TblTool::schemaRow("btcalc", {{"serial", serial}, {"value", value}}));
        }
        writeRows("t_magic", constants);
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
    }
    // The app's raw pointer is cleared while m_magic still lives, since the table is freed with
    // this fixture before the base members.
    void TearDown() override {
        m_app.getTables().magic = nullptr;
        AtBarFixture::TearDown();
    }
    // Writes HP straight into the status block, past the limits of subHP, so a test can start from
    // HP that is negative or above the maximum.
    BattleCharWork* withHp(std::uint16_t id, std::int32_t hp, std::int32_t maxHp, bool enemy = false) {
        BattleCharWork* c = fighter(id, 10, enemy);
        c->status.hp = hp;
        c->status.maxHp = maxHp;
        return c;
    }
    // second picks which of the fighter's two condition lists is used. The kinds are bits that
    // mean different things in each list, so kind and second must belong together. The slot is
    // looked up again after adding, so that callers can change it or test it for null.
    static ConditionSlot* add(BattleCharWork* c, std::uint32_t kind, bool second, std::int16_t value) {
        EXPECT_TRUE(c->magicWork->addCondition(kind, second, 3, value, 100));
        return c->magicWork->findConditionSlot(kind, second, true);
    }

    std::unique_ptr<MagicTable> m_magic;
};

TEST_F(BattleCharStatus, HpChangesKeepWithinZeroAndTheEffectiveMaximum) {
    struct Case {
        const char* what;
        std::int16_t maxHpValue;  // COND2_MAX_HP, 0 none
        std::int16_t tempValue;   // COND2_TEMP_HP, 0 none
        bool tempActive;
        std::int32_t amount;
        std::int32_t hp;
        bool tempLeft;
    };
    // A positive amount takes HP and a negative one gives it. The values are percentages that
    // stack: 1000 + 20 % is 1200, and 10 % temporary HP on top makes 1320. In the last case 900 +
    // 150 = 1050 lies above the plain maximum but under the 1100 that temporary HP allows, so the
    // slot stays.
    const Case cases[] = {
        {"a heal", 0, 0, false, -50, 950, false},
        {"a blow beyond the HP", 0, 0, false, 2000, 0, false},
        {"a heal beyond the maximum", 0, 0, false, -500, 1000, false},
        {"the raised maximum", 20, 0, false, -1000, 1200, false},
        {"temporary HP over the raised maximum", 20, 10, false, -1000, 1320, true},
        {"an active temporary slot turns heals into nothing", 0, 10, true, -50, 900, true},
        {"a blow above the maximum keeps the temporary HP", 0, 10, false, -150, 1050, true},
    };
    for (const Case& c : cases) {
        BattleCharWork* f = withHp(1, 900, 1000);
        if (c.maxHpValue != 0) {
            add(f, COND2_MAX_HP, true, c.maxHpValue);
        }
        if (c.tempValue != 0) {
            add(f, COND2_TEMP_HP, true, c.tempValue)->active = c.tempActive ? 1 : 0;
        }
        f->subHP(c.amount);
        EXPECT_EQ(f->status.hp, c.hp) << c.what;
        EXPECT_EQ(f->magicWork->findConditionSlot(COND2_TEMP_HP, true, true) != nullptr, c.tempLeft) << c.what;
        // The fighters are released before the models are cleared, and the next case can then make
        // a fresh fighter with id 1 that has no conditions left over.
        m_battle.releaseChars();
        m_models.clear();
    }
    // Temporary HP: a blow that brings HP down to the maximum ends it.
    BattleCharWork* f = withHp(2, 1080, 1000);
    add(f, COND2_TEMP_HP, true, 10);
    // It is the blow that ends the slot, not low HP as such: the active slot in the table above
    // stays although HP is at 900, below the maximum.
    f->subHP(80);
    EXPECT_EQ(f->status.hp, 1000);
    EXPECT_EQ(f->magicWork->findConditionSlot(COND2_TEMP_HP, true, true), nullptr);
}

TEST_F(BattleCharStatus, ANegativeHpIsBelowZeroNotAboveTheMaximum) {
    // A record that came in damaged: its HP counts as less than nothing.
    struct Case {
        std::int32_t hp, maxHp, amount, result;
    };
    // The sum is done on signed values and clamped afterwards: -50 + 100 gives 50, -50 - 30 gives
    // 0, and -5 + 2000 is cut to 1000. The value next to the lowest 32-bit integer is still far
    // below zero after a heal of 100, so it ends at 0.
    const Case cases[] = {
        {-50, 1000, -100, 50}, {-50, 1000, 30, 0}, {-5, 1000, -2000, 1000}, {-2147483647, 1000, -100, 0},
        {100, -10, -50, 0},  // a negative maximum holds HP at 0
    };
    for (const Case& c : cases) {
        BattleCharWork* f = withHp(1, c.hp, c.maxHp);
        f->subHP(c.amount);
        EXPECT_EQ(f->status.hp, c.result) << c.hp << " " << c.maxHp << " " << c.amount;
        m_battle.releaseChars();
        m_models.clear();
    }
    BattleCharWork* f = withHp(1, -1, 1000);
    EXPECT_TRUE(f->isLowHp());
    EXPECT_TRUE(f->isIncapacitated(false));
    // The craft spark's floor is 1, so the most that may be taken is -1 - 1 = -2. The result is
    // not raised to 0.
    EXPECT_EQ(f->limitDamage(10, true, nullptr), -2) << "the floor reckons from the signed HP";
}

TEST_F(BattleCharStatus, TheEffectiveStatusIsAClampedCopy) {
    BattleCharWork* f = withHp(1, 500, 1000);
    f->status.str = 200;
    f->status.def = 100;
    f->status.spd = 3;
    f->status.mov = 0;
    f->status.dex = -4;
    add(f, COND_STR, false, 50);
    add(f, COND_DEF, false, -200);
    BattleCharWork::CharacterStatus e;
    // getBattleStatus fills the caller's block. The condition values are percentages: 200 + 50 %
    // is 300, and 100 - 200 % would be -100. Speed has a minimum of 5, movement one of 1, and the
    // other values here stop at 0.
    f->getBattleStatus(e);
    EXPECT_EQ(e.str, 300);
    EXPECT_EQ(e.def, 0) << "never below 0";
    EXPECT_EQ(e.spd, 5);
    EXPECT_EQ(e.mov, 1);
    EXPECT_EQ(e.dex, 0);
    EXPECT_EQ(f->status.str, 200) << "the live block is untouched";
    EXPECT_EQ(f->status.spd, 3);

    // Percentages on HP near the top stay exact in 64 bits.
    f->status.maxHp = 9999999;
    add(f, COND2_MAX_HP, true, 50);
    f->getBattleStatus(e);
    // 9,999,999 x 1.5 is 14,999,998.5, truncated. The heal below would reach 19,999,998 and is cut
    // to this same maximum, so subHP and getBattleStatus must agree on it.
    EXPECT_EQ(e.maxHp, 14999998);
    f->status.hp = 9999999;
    f->subHP(-9999999);
    EXPECT_EQ(f->status.hp, 14999998);
    // 9,999,999 x 250 passes 32 bits on the way.
    f->magicWork->cureCondition(COND2_MAX_HP, true);
    // The old slot is cured first, so that 250 % stands alone: 9,999,999 x 3.5 is 34,999,996.5,
    // truncated.
    add(f, COND2_MAX_HP, true, 250);
    f->getBattleStatus(e);
    EXPECT_EQ(e.maxHp, 34999996);
    // The integer division gives 6,999,999, just within a fifth. A fifth of the unraised maximum
    // would be only 1,999,999, so isLowHp has to use the effective one.
    f->status.hp = 34999996 / 5;
    EXPECT_TRUE(f->isLowHp()) << "a fifth of the raised maximum";
    f->status.hp += 1;
    EXPECT_FALSE(f->isLowHp());
}

TEST_F(BattleCharStatus, TheHpFloorLetsAFighterSurvive) {
    // An action sets a floor through an effect of type 6 whose first value is HP, not a
    // percentage: from 30 HP a floor of 10 lets 20 through, where 10 % of 60 would let 24 through.
    MagicData holdAt10;
    holdAt10.effects[2].type = 6;
    holdAt10.effects[2].values[0] = 10;
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::uint8_t task;
        bool spark;
        const MagicData* action;
        std::int32_t damage;
        std::int32_t result;
    };
    // The fighter has 30 of 60 HP, and the result is the damage that may still be dealt. Without a
    // floor 100 passes whole, even beyond the HP. A floor of 1 leaves 29, and a floor of half the
    // maximum, 30, leaves 0. A floor only lowers the damage: a blow of 5 stays 5.
    const Case cases[] = {
        {"no floor", 0, 255, false, nullptr, 100, 100},
        {"no damage", 0, 255, true, nullptr, 0, 0},
        {"state 0x4 takes nothing", 0x4, 255, false, nullptr, 100, 0},
        {"the craft spark holds at 1", 0, 255, true, nullptr, 100, 29},
        {"the action's floor", 0, 255, false, &holdAt10, 100, 20},
        {"a floor above the blow", 0, 255, false, &holdAt10, 5, 5},
        {"half the maximum", 0x400000, 255, false, nullptr, 100, 0},
        {"never below 1", 0x100000, 255, false, nullptr, 30, 29},
        {"the protect task", 0, 39, false, nullptr, 100, 29},
        {"the second protect task", 0, 50, false, nullptr, 100, 29},
    };
    BattleCharWork* f = withHp(1, 30, 60);
    for (const Case& c : cases) {
        // Flags and task are overwritten whole for each case, so nothing carries over. One fighter
        // serves them all because limitDamage does not change HP.
        f->stateFlags = c.flags;
        f->taskId = c.task;
        EXPECT_EQ(f->limitDamage(c.damage, c.spark, c.action), c.result) << c.what;
    }
    EXPECT_TRUE(logged(2, "isCraftSparkでHP=1で踏みとどまる\n"));
    EXPECT_EQ(f->status.hp, 30) << "the floor only reckons";
}

TEST_F(BattleCharStatus, EpAndCpStayWithinTheirMaxima) {
    BattleCharWork* f = withHp(1, 1, 1);
    f->status.ep = 30;
    f->status.maxEp = 100;
    f->status.cp = 150;
    f->status.maxCp = 200;
    // As with HP, a negative amount gives points back. Both ends are clamped: 30 - 50 stops at 0,
    // 30's refill by 500 at 100, and taking the largest 32-bit value from 200 CP ends at 0.
    f->subEP(50);
    EXPECT_EQ(f->status.ep, 0);
    f->subEP(-500);
    EXPECT_EQ(f->status.ep, 100);
    f->subCP(-100);
    EXPECT_EQ(f->status.cp, 200);
    f->subCP(2147483647);
    EXPECT_EQ(f->status.cp, 0);
}

TEST_F(BattleCharStatus, PinchLinkAndIncapacity) {
    BattleCharWork* f = withHp(1, 200, 1000);
    // The limit is a fifth of the maximum and includes it: 200 of 1000 is a pinch, 201 is not.
    EXPECT_TRUE(f->isLowHp());
    f->status.hp = 201;
    EXPECT_FALSE(f->isLowHp());
    EXPECT_TRUE(f->canTakeLink());
    add(f, COND_VANISH, false, 0);
    EXPECT_FALSE(f->canTakeLink());
    EXPECT_FALSE(f->isIncapacitated(false));
    EXPECT_TRUE(f->isIncapacitated(true)) << "vanish counts when asked";
    f->magicWork->cureCondition(COND_VANISH, false);
    f->status.hp = 0;
    EXPECT_TRUE(f->isIncapacitated(false));
    // noKnockOut outweighs HP of 0, so a fighter so marked still counts as able to act.
    f->noKnockOut = 1;
    EXPECT_FALSE(f->isIncapacitated(false));
}

TEST_F(BattleCharStatus, HealingAndDamageTellThePinchRules) {
    BattleCharWork* f = withHp(1, 500, 1000);
    // Unlike subHP, takeDamage and addHP each work in one direction: a negative argument is
    // ignored and does not turn damage into healing or the reverse.
    f->takeDamage(-5);
    EXPECT_EQ(f->status.hp, 500) << "negative damage is ignored";
    f->takeDamage(350);
    EXPECT_EQ(f->status.hp, 150);
    EXPECT_EQ(f->masterQuartz[0].pinchDone, 0) << "no master quartz: its pinch effects do not run";
    // Set by hand, since without a master quartz the damage above leaves it 0. Otherwise the reset
    // expected from the heal below could not be seen: 150 + 100 = 250 is over the limit of 200.
    f->masterQuartz[0].pinchDone = 1;
    EXPECT_EQ(m_battle.pinchCheckRequest, 1);
    f->addHP(-100);
    EXPECT_EQ(f->status.hp, 150);
    f->addHP(100);
    EXPECT_EQ(f->masterQuartz[0].pinchDone, 0) << "out of the pinch";
    EXPECT_EQ(m_battle.hpRaised, 1);
}

TEST_F(BattleCharStatus, TheBreakGauge) {
    BattleCharWork* f = withHp(1, 100, 100, true);
    f->status.breakGauge = 30;
    f->status.maxBreakGauge = 50;
    // With true as the second argument the call only asks whether the amount uses up the gauge: 30
    // of 30 does, 29 does not.
    EXPECT_TRUE(f->subBreakGauge(30, true));
    EXPECT_FALSE(f->subBreakGauge(29, true));
    EXPECT_EQ(f->status.breakGauge, 30) << "a test changes nothing";
    EXPECT_TRUE(f->wouldGuardBreak(30));
    // With false the gauge really changes. The true returned here goes with a gauge that rose from
    // 30 to its maximum of 50, so in this mode it does not report a break.
    EXPECT_TRUE(f->subBreakGauge(-100, false));
    EXPECT_EQ(f->status.breakGauge, 50) << "at most the maximum";
    EXPECT_FALSE(f->takeBreakDamage(20, nullptr));
    EXPECT_EQ(f->status.breakGauge, 30);

    // Without a gauge nothing breaks.
    BattleCharWork* unbreakable = withHp(2, 100, 100, true);
    // withHp leaves the break gauge unset. A blow of 10 is more than such a gauge holds, yet it
    // must not count as a break.
    EXPECT_FALSE(unbreakable->takeBreakDamage(10, nullptr));
    EXPECT_FALSE(unbreakable->isGuardBroken());

    // An already broken guard keeps its gauge.
    add(f, COND2_GUARD_BREAK, true, 0);
    EXPECT_FALSE(f->wouldGuardBreak(100));
    EXPECT_FALSE(f->takeBreakDamage(100, nullptr));
    EXPECT_EQ(f->status.breakGauge, 30);
}

TEST_F(BattleCharStatus, TheKind16ConditionIsTheGuardBreakNotSleep) {
    // The AT bar, the target lines, the AI and the popups ask for the
    // broken guard by this test; the first list's bit of the same value is
    // sleep.
    BattleCharWork* sleeper = withHp(1, 100, 100, true);
    // Sleep in the first list and the guard break in the second share the bit 0x10. A test on the
    // wrong list would take a sleeper for a broken fighter.
    add(sleeper, COND_SLEEP, false, 0);
    EXPECT_FALSE(sleeper->hasKind16Condition()) << "asleep, not broken";

    BattleCharWork* broken = withHp(2, 100, 100, true);
    ASSERT_NE(add(broken, COND2_GUARD_BREAK, true, 0), nullptr);
    EXPECT_TRUE(broken->hasKind16Condition());
    EXPECT_TRUE(broken->isGuardBroken());
    broken->magicWork->findConditionSlot(COND2_GUARD_BREAK, true, true)->pendingRemoval = 1;
    EXPECT_FALSE(broken->hasKind16Condition()) << "a break about to end no longer counts";
}

TEST_F(BattleCharStatus, AGuardBreakDelaysCuresAndCounts) {
    // The manager is local to the test while m_battle keeps a raw pointer to it, so the pointer is
    // set back to null at the end, before the manager goes out of scope.
    BattleResultManager results(m_table.get());
    m_battle.resultManager = &results;
    BattleCharWork* attacker = withHp(1, 100, 100);
    BattleCharWork* f = withHp(2, 100, 100, true);
    // Everything that a break resets gets a telling value first: a gauge of 10 that a blow of 15
    // uses up, a reaction craft, a pending request flag, and a delay close enough to the cap of
    // 999 for the added 40 to reach it.
    f->status.breakGauge = 10;
    f->status.maxBreakGauge = 40;
    f->reactionCraftId = 3;
    f->workFlags = BattleCharWork::kSBreakRequested;
    main(f)->setDelay(980);
    add(f, COND_STR, false, 20);
    add(f, COND_DEF, false, -20);
    add(f, 0x400000, false, 0);  // one of the buffs a break ends
    add(f, COND2_ELATION, true, 0);
    EXPECT_TRUE(f->takeBreakDamage(15, attacker));
    EXPECT_TRUE(f->isGuardBroken());
    EXPECT_EQ(main(f)->delay, 999) << "980 + 40, capped";
    EXPECT_EQ(f->magicWork->findConditionSlot(COND_STR, false, true), nullptr) << "the raise ends";
    EXPECT_NE(f->magicWork->findConditionSlot(COND_DEF, false, true), nullptr) << "the drop stays";
    EXPECT_EQ(f->magicWork->findConditionSlot(0x400000, false, true), nullptr);
    EXPECT_EQ(f->magicWork->findConditionSlot(COND2_ELATION, true, true), nullptr);
    EXPECT_EQ(f->status.breakGauge, 0);
    EXPECT_EQ(f->reactionCraftId, BattleCharWork::kNoMagic);
    EXPECT_EQ(f->workFlags & BattleCharWork::kSBreakRequested, 0u);
    EXPECT_EQ(m_battle.getBattleRecord(11), 1u);
    EXPECT_TRUE(m_app.checkFlag(963));
    const BattleResultTacticalBonus::BonusRecord* enemyBreak = results.tacticalBonusPanel->getBonus(14);
    EXPECT_EQ(enemyBreak->awards, 1) << "counted and granted";
    EXPECT_EQ(enemyBreak->progress, 0) << "the award starts its count again";

    // A party member's break counts nothing for the enemy records.
    m_app.resetFlag(963);
    BattleCharWork* member = withHp(3, 100, 100);
    member->status.breakGauge = member->status.maxBreakGauge = 5;
    main(member)->setDelay(100);
    EXPECT_TRUE(member->takeBreakDamage(5, f));
    EXPECT_EQ(main(member)->delay, 140);
    EXPECT_EQ(second(member)->delay, -1) << "an icon not on the bar stays off it";
    EXPECT_EQ(m_battle.getBattleRecord(11), 1u);
    EXPECT_FALSE(m_app.checkFlag(963));
    EXPECT_EQ(enemyBreak->progress, 0) << "nothing more counted";

    // Damage to a party member counts kind 8 without granting it; damage to
    // an enemy, or none, counts nothing.
    member->takeDamage(0);
    f->takeDamage(10);
    EXPECT_EQ(results.tacticalBonusPanel->getBonus(8)->progress, 0);
    member->takeDamage(10);
    EXPECT_EQ(results.tacticalBonusPanel->getBonus(8)->progress, 1);
    EXPECT_EQ(results.tacticalBonusPanel->getBonus(8)->awards, 0);

    // The result keeps who broke whom, outside giant-robot battles.
    struct Kept {
        const BattleCharWork* fighter;
        std::uint16_t dealt;
        std::uint16_t taken;
    };
    // ASSERT_NE returns from the enclosing function, which must return void. Inside this lambda a
    // missing entry ends only this check, and the rest of the test goes on.
    const auto expectBreaks = [&](const char* what, std::initializer_list<Kept> kept) {
        for (const Kept& k : kept) {
            const BattleResultBreaks::Entry* entry = results.breaks.find(k.fighter->getCharId());
            ASSERT_NE(entry, nullptr) << what;
            EXPECT_EQ(entry->dealt, k.dealt) << what << ", chr " << k.fighter->getCharId();
            EXPECT_EQ(entry->taken, k.taken) << what << ", chr " << k.fighter->getCharId();
        }
    };
    // The attacker broke f, and f then broke the member, so f appears on both sides with one dealt
    // and one taken.
    expectBreaks("two breaks", {{attacker, 1, 0}, {f, 1, 1}, {member, 0, 1}});
    m_battle.setVardanBattle(true);
    // The guard must be whole again before it can break a second time: takeBreakDamage does
    // nothing to a guard already broken. So the condition is cured and the gauge given 5 points
    // for the blow of 5.
    f->magicWork->cureCondition(COND2_GUARD_BREAK, true);
    f->status.breakGauge = 5;
    EXPECT_TRUE(f->takeBreakDamage(5, attacker));
    m_battle.setVardanBattle(false);
    expectBreaks("a giant-robot break is not kept", {{attacker, 1, 0}, {f, 1, 1}});
    member->magicWork->cureCondition(COND2_GUARD_BREAK, true);
    member->status.breakGauge = 5;
    // With no attacker the member's second break is still counted as taken, and no entry is made
    // for the missing side, so the count stays at three fighters.
    EXPECT_TRUE(member->takeBreakDamage(5, nullptr));
    expectBreaks("a break without an attacker", {{member, 0, 2}});
    EXPECT_EQ(results.breaks.count(), 3u);
    results.reset();
    EXPECT_EQ(results.breaks.find(attacker->getCharId()), nullptr) << "a new battle starts empty";
    m_battle.resultManager = nullptr;
}

TEST_F(BattleCharStatus, AFullRecovery) {
    BattleCharWork* f = withHp(1, 100, 100);
    f->status.cp = 3;
    f->status.maxCp = 200;
    f->status.maxBreakGauge = 40;
    add(f, 0x10, false, 0);  // sleep
    add(f, COND_STR, false, -30);
    add(f, COND_DEF, false, 30);
    // The opposite of a guard break: the strength drop is cured and the defence raise stays. The
    // ailments in the low 15 bits of the first list, sleep among them, are gone too. The argument
    // becomes the turns of the elation that is added.
    f->recoverFully(4);
    EXPECT_EQ(f->magicWork->getConditionFlags(false) & 0x7fff, 0u);
    EXPECT_EQ(f->magicWork->findConditionSlot(COND_STR, false, true), nullptr);
    EXPECT_NE(f->magicWork->findConditionSlot(COND_DEF, false, true), nullptr);
    const ConditionSlot* elation = f->magicWork->findConditionSlot(COND2_ELATION, true, true);
    ASSERT_NE(elation, nullptr);
    EXPECT_EQ(elation->turns, 4);
    EXPECT_EQ(f->status.breakGauge, 40);
    EXPECT_EQ(f->status.cp, 200);
}

TEST_F(BattleCharStatus, ALinkedProxyWorksOnItsOwner) {
    BattleCharWork* owner = withHp(1, 800, 1000);
    owner->status.maxBreakGauge = 50;
    BattleCharWork* proxy = withHp(2, 5, 5);
    proxy->stateFlags = BattleCharWork::kLinkedProxy;
    proxy->ownerId = 1;
    // getStatus returns a reference, so comparing addresses shows whose block is in use, which
    // equal values could not.
    EXPECT_EQ(&proxy->getStatus(), &owner->status);
    // 800 - 300 comes off the owner. subHP and refillBreakGauge go through the owner link, while
    // setBreakGauge writes to the fighter it is called on.
    proxy->subHP(300);
    EXPECT_EQ(owner->status.hp, 500);
    EXPECT_EQ(proxy->status.hp, 5);
    proxy->refillBreakGauge();
    EXPECT_EQ(owner->status.breakGauge, 50);
    proxy->setBreakGauge(7);
    EXPECT_EQ(proxy->status.breakGauge, 7) << "never redirected";
    EXPECT_EQ(owner->status.breakGauge, 50);
    // Its own conditions, its owner's HP.
    add(owner, COND_DEATH, false, 0);
    // The owner's death condition does not count for the proxy, which looks at its own slots, but
    // the owner's HP of 0 does.
    EXPECT_FALSE(proxy->isIncapacitated(false));
    owner->status.hp = 0;
    EXPECT_TRUE(proxy->isIncapacitated(false));

    // Without the proxy bit, or without an owner found: its own values.
    proxy->ownerId = 77;
    EXPECT_EQ(&proxy->getStatus(), &proxy->status);
    proxy->ownerId = -1;
    EXPECT_EQ(&proxy->getStatus(), &proxy->status);
}

TEST_F(BattleCharStatus, OwnerLinksThatLoopEndAtTheFighterItself) {
    BattleCharWork* self = withHp(1, 10, 10);
    self->stateFlags = BattleCharWork::kLinkedProxy;
    self->ownerId = 1;
    BattleCharWork* a = withHp(2, 20, 20);
    BattleCharWork* b = withHp(3, 30, 30);
    a->stateFlags = b->stateFlags = BattleCharWork::kLinkedProxy;
    // Fighters 2 and 3 name each other as owner. Following the links from either one comes back to
    // the start, and the walk must then stop and use the fighter's own block, so a blow on a
    // leaves b at 30.
    a->ownerId = 3;
    b->ownerId = 2;
    EXPECT_EQ(&self->getStatus(), &self->status);
    EXPECT_EQ(&a->getStatus(), &a->status);
    a->subHP(5);
    EXPECT_EQ(a->status.hp, 15);
    EXPECT_EQ(b->status.hp, 30);
    BattleCharWork::CharacterStatus e;
    b->getBattleStatus(e);
    EXPECT_EQ(e.hp, 30);
    const std::vector<std::string> lines = m_log.lines();
    const std::vector<std::uint32_t> levels = m_log.levels();
    int loopLines = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // The links of chr 2 are followed several times above, by getStatus and by subHP, yet the
        // level 1 line may appear just once. The search names chr 2 because the other looping
        // fighters are not what is counted here.
        loopLines += levels[n] == 1 && lines[n].find("owner links of chr 2 loop") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(loopLines, 1) << "one line per fighter";
}

}  // namespace

namespace {

// The result's break table holds 64 fighters: one beyond them is refused,
// the fighters held keep counting.
TEST(BattleResultBreaksTable, AFighterBeyondItsRoomIsRefused) {
    BattleResultBreaks breaks;
    // Ids 1 to 64 fill the table exactly. Passing false says there is no attacker, so id 0 takes
    // up no entry; otherwise the last target would find no room.
    for (std::uint16_t id = 1; id <= BattleResultBreaks::kCapacity; ++id) {
        breaks.record(0, false, id);
    }
    // Fighter 65 is new and gets no entry, but the same call still counts for target 1, whose
    // taken goes from 1 to 2. A full table must not drop the whole record.
    breaks.record(BattleResultBreaks::kCapacity + 1, true, 1);
    EXPECT_EQ(breaks.count(), BattleResultBreaks::kCapacity);
    EXPECT_EQ(breaks.find(BattleResultBreaks::kCapacity + 1), nullptr);
    ASSERT_NE(breaks.find(1), nullptr);
    EXPECT_EQ(breaks.find(1)->taken, 2) << "the target held still counts";
}

}  // namespace
