// An action's effects on one target: the slots' sum and the added effects
// it gates, the hit and bt_damage_enable gates, the stat codes, the wild
// card, the recovery, revival, drain and theft heals, the special kinds, and
// the damage pass's condition triggers going through the condition rules.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/link/battle_link_point.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/sound_tables.h"
#include "game/tables/status_table.h"
#include "tests/game/battle/battle_condition_fixture.h"
#include "tests/support/sound_command_reader.h"

namespace {

using N = std::int64_t;

// This id links the item row added in moreItems to an equipment slot. Putting it in
// hero->equipment[0] is all a test does to arm the hero with the poisoning weapon.
constexpr std::uint16_t kPoisonBlade = 905;

// The hero acts in most tests; the ally stands for a target on the hero's own side and the foe for
// one on the other. A test loads an action with aim and runs it with applyAll, or hands one effect
// to apply and skips the action's slots.
class MagicEffectsTest : public BattleTest::ConditionFixture {
protected:
    // The base class adds its rows first, so the blade joins them instead of replacing them.
    void moreItems(std::vector<TblTool::Row>& items) override {
        ConditionFixture::moreItems(items);
        // A weapon whose every hit poisons (chance 100).
        items.push_back(TblTool::schemaRow("item", {{"id", N{kPoisonBlade}}, {"effect0Type", N{10}},
                                                    {"effect0Value0", N{100}}}));
    }
    // The base set-up has to run before anything else here, because the three fighters are made
    // with its helpers and their work objects are written to right after.
    void SetUp() override {
        ConditionFixture::SetUp();
        hero = member(1);
        ally = member(2);
        foe = enemy(3);
        hero->status.str = 400;
        hero->status.ats = 400;
        for (BattleCharWork* c : {hero, ally, foe}) {
            // Equal, round pools let results be read off directly: a fixed heal of 300 on a
            // fighter at 0 ends at 300. The EP and CP maxima of 200 leave room for what the theft
            // and heal tests move.
            c->status.hp = c->status.maxHp = 1000;
            c->status.maxEp = c->status.maxCp = 200;
        }
        m_row.damageClass = 1;
        hero->aiWork->current = &m_row;
    }
    // Builds an action from nothing, so slots that the list does not fill keep their defaults.
    // Each call starts a new action, and what is allowed once an action is allowed again after it.
    // The id matters just to the tests that choose a brave order or a link ability by it; the
    // others take 100.
    void aim(std::uint8_t category, std::initializer_list<MagicEffect> effects, std::uint16_t id = 100) {
        MagicData action;
        action.id = id;
        action.category = category;
        (void)action.name.assign("Test");
        std::uint32_t n = 0;
        for (const MagicEffect& e : effects) {
            // Nothing checks n against the size of the effects array, so a test must not pass more
            // effects than an action has slots.
            action.effects[n++] = e;
        }
        hero->magicWork->resetAction();
        hero->magicWork->setTableData(action, false);
    }
    // Values that a test leaves out are 0. What a, b and c mean depends on the kind: in kind 4 the
    // first is the fixed damage, while in kind 244 the second is the value given to the brave
    // order.
    static MagicEffect fx(std::uint16_t kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0) {
        MagicEffect e;
        e.type = kind;
        e.values[0] = a;
        e.values[1] = b;
        e.values[2] = c;
        return e;
    }
    // Runs one effect by itself and returns that effect's own result: its damage, 0 for a
    // deathblow, or -1 for a kind that deals none. The took mark starts at 0 on each call and is
    // dropped, so nothing carries over between two calls through it.
    std::int32_t apply(BattleCharWork* target, const MagicEffect& e, bool hit = true) {
        std::uint8_t took = 0;
        return hero->magicWork->applyEffect(target, "Test", e, 0, 0, &took, hit, false);
    }
    // Returns the total over the action's slots, or -1 when no slot dealt damage. The two must be
    // kept apart, since 0 is a real result: a deathblow counts as damage of 0.
    std::int32_t applyAll(BattleCharWork* target, bool hit = true) {
        bool took = false;
        return hero->magicWork->applyEffectsToTarget(target, took, hit);
    }

    // The hero's AI work points at this row, so it is a member of the fixture and stays alive for
    // the whole test body. Changes made to it reach the hero without setting the pointer again.
    BattleActionRow m_row;
    BattleCharWork* hero = nullptr;
    BattleCharWork* ally = nullptr;
    BattleCharWork* foe = nullptr;
};

// The total has to leave out the -1 of a slot without damage: 30, -1, 0 and 12 give 42, where a
// plain sum would give 41.
TEST_F(MagicEffectsTest, TheSlotsSumAndOnlyAHitThatDealsDamageGetsTheWeaponsEffects) {
    hero->equipment[0] = kPoisonBlade;
    // Fixed 30, a cure (-1), deathblow (0 against an immune target) and fixed 12.
    setRates(foe, 0);
    aim(1, {fx(4, 30), fx(50), fx(20, 100), fx(4, 12)});
    EXPECT_EQ(applyAll(foe), 42);
    EXPECT_EQ(flags(foe) & COND_POISON, 0u) << "an immune target resists the weapon's poison";
    // The same action runs again, now at full efficacy. The deathblow still adds 0 to the total,
    // so the sum stays at 42 while the poison gets through.
    setRates(foe, 100);
    EXPECT_EQ(applyAll(foe), 42);
    EXPECT_NE(flags(foe) & COND_POISON, 0u) << "the weapon's effect is added to a damaging hit";

    // Nothing that deals damage: -1, and the weapon adds nothing.
    (void)hero->magicWork->cureCondition(foe, COND_POISON, false, true, true);
    // The poison from the last hit was cured just before. Left in place, it would make the flag
    // check below fail even though the weapon added nothing this time.
    aim(1, {fx(50), fx(51)});
    EXPECT_EQ(applyAll(foe), -1);
    EXPECT_EQ(flags(foe) & COND_POISON, 0u);
    // Aimed at the actor itself: no added effects either.
    aim(1, {fx(4, 5)});
    EXPECT_EQ(applyAll(hero), 5);
    EXPECT_EQ(flags(hero) & COND_POISON, 0u);
    // The sum saturates instead of wrapping.
    aim(20, {fx(4, 2147483647), fx(4, 2147483647)});
    // The two values add up to 4,294,967,294, which would read as -2 in a signed 32-bit total.
    EXPECT_EQ(applyAll(foe), 2147483647);
    // Arts are not normal attacks: no weapon effect.
    aim(20, {fx(4, 5)});
    EXPECT_EQ(applyAll(foe), 5);
    // The blade is still equipped and the foe's efficacy is still 100, so it is the action's
    // category alone, 20 instead of 1, that keeps the poison away.
    EXPECT_EQ(flags(foe) & COND_POISON, 0u);
}

// The script's list names the kinds that may act. It holds just kind 1 here, so on a hit kind 31
// would be refused, and kinds 71 and 170 would not be on it either. They act on the miss because
// the list is not asked then.
TEST_F(MagicEffectsTest, AMissRunsTheUngatedKindsAndTheScriptsListGatesOnlyHits) {
    (void)hero->magicWork->damageEnable.pushBack(1);
    aim(1, {fx(71, 100, 3), fx(170, 100, 3), fx(10, 100, 3)});
    // logged looks through what has been gathered so far, so the log is emptied before each step
    // whose messages are checked. An older line could otherwise satisfy the check or spoil a
    // negative one.
    m_log.clear();
    EXPECT_EQ(applyAll(ally, false), -1);
    EXPECT_NE(flags(ally) & COND_INSIGHT, 0u);
    EXPECT_NE(flags(ally, true) & COND2_PERFECT_GUARD, 0u);
    EXPECT_EQ(flags(ally) & COND_POISON, 0u) << "a miss inflicts nothing";
    EXPECT_FALSE(logged(2, "bt_damage_enable()")) << "a miss does not consult the script's list";

    // A hit with the list {1} on (1, 31): damage, no ailment, the refusal logged.
    aim(1, {fx(1, 100), fx(31, 100)});
    // The list filled at the top of the test outlasts the reset inside aim; without that, kind 31
    // would go through here.
    m_log.clear();
    EXPECT_GT(applyAll(foe), 0);
    EXPECT_EQ(flags(foe) & COND_ABNORMAL_MASK, 0u);
    EXPECT_TRUE(logged(2, "｜ bt_damage_enable()により技効果無効[31]\n"));
}

TEST_F(MagicEffectsTest, StatKindsStoreTheirSignAndResolveTheirCodes) {
    // p1 is either a plain amount or one of the codes starting at 99999, which stand for a size
    // looked up in a table. The sign comes from the kind, not from the data: 20 is stored as -20
    // by kind 34 and as 20 by kind 65, and the code 999993 under kind 34 becomes -50.
    struct Case {
        std::uint16_t kind;
        std::int32_t p1;
        std::uint32_t stat;
        std::int16_t stored;
    };
    // Codes: large STR is row 42 (50), small MOV row 55 (10).
    const Case cases[] = {{34, 20, COND_STR, -20}, {65, 20, COND_STR, 20}, {34, 999993, COND_STR, -50},
                          {70, 999991, COND_MOV, 10},  {37, 15, COND_ADF, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BattleCharWork* target = enemy(static_cast<std::uint16_t>(10 + c.kind));
        // A stat change is no damage, so the answer is -1 in all five cases and the outcome has to
        // be read from the condition slot.
        EXPECT_EQ(apply(target, fx(c.kind, c.p1, 3, 100)), -1);
        const ConditionSlot* s = slot(target, c.stat);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->value, c.stored);
    }
    // Deathblow counts as dealt damage 0.
    EXPECT_EQ(apply(foe, fx(20, 100)), 0);
}

TEST_F(MagicEffectsTest, TheWildCardsHarmfulSetDamagesDispelsAndFells) {
    inflict(hero, foe, COND_STR, 20, 3);
    // The stat up must really be there beforehand, or the later check that it is gone would pass
    // without any dispel.
    ASSERT_NE(slot(foe, COND_STR), nullptr);
    // The set is chosen by hand, so the outcome does not hang on a draw. Set 0 is one of the two
    // that a random draw can give for an enemy.
    hero->edgeSide[0] = 0;
    aim(20, {fx(222)});
    // One call yields all three outcomes. The result is kept in a variable so that the flags and
    // slots can be checked without applying the action a second time.
    const std::int32_t dealt = applyAll(foe);
    EXPECT_GT(dealt, 0) << "kind 2 at power 120";
    EXPECT_EQ(slot(foe, COND_STR), nullptr) << "the stat up is dispelled";
    EXPECT_NE(flags(foe) & COND_DEATHBLOW, 0u) << "deathblow at a sure 900";

    // A pending reflection of the actor applies nothing.
    BattleCharWork* other = enemy(4);
    hero->costFlags = 0x2;
    // The action and the set are the ones that just felled the foe, so the pending reflection in
    // costFlags is what holds everything back. The target is a new enemy without conditions, which
    // is why its flags can be compared with 0 outright.
    EXPECT_EQ(applyAll(other), -1);
    EXPECT_EQ(flags(other), 0u);
}

// Order matters inside this effect: the temporary HP must be stored before the heal is worked out.
// Half of 1500 is 750, which takes the ally from 100 to 850; measured against the bare maximum of
// 1000 the heal would be 500 and end at 600.
TEST_F(MagicEffectsTest, TemporaryHpTakesTheExcessAndRaisesTheHealsMaximum) {
    ally->status.hp = 100;
    aim(20, {fx(103, 150)});
    EXPECT_EQ(applyAll(ally), -1) << "a heal is no damage";
    const ConditionSlot* temp = slot(ally, COND2_TEMP_HP, true);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->value, 50);
    // 50 % of the 1500 the temporary HP raises the maximum to.
    EXPECT_EQ(ally->status.hp, 850);
}

TEST_F(MagicEffectsTest, ARevivalReturnsAfterTheLastEntryAndAHealOnTheLivingOnlyHeals) {
    aim(20, {fx(106, 300)});
    // With the hero at 3 and the foe at 7, the last entry is known. The ally's own icon is put at
    // -1, so a delay of 8 can come from nothing but the revival.
    m_bar->moveIcon(hero, 3, false, true);
    m_bar->moveIcon(foe, 7, false, true);
    m_bar->moveIcon(ally, -1, false, true);
    ally->status.hp = 0;
    inflict(foe, ally, COND_DEATH, 100, 0);
    // A condition just inflicted may not be active yet. The slot is switched on by hand so that
    // the ally counts as incapacitated, which is asserted next; index 0 is right because death is
    // the ally's one condition.
    ally->magicWork->conditions[0].active = 1;
    ASSERT_TRUE(ally->isIncapacitated(true));
    (void)applyAll(ally);
    EXPECT_EQ(ally->status.hp, 300);
    EXPECT_EQ(flags(ally) & COND_DEATH, 0u);
    ASSERT_NE(main(ally), nullptr);
    EXPECT_EQ(main(ally)->delay, 8) << "one after the last entry, at 7";

    // A living target: healed only, its place kept.
    m_bar->moveIcon(ally, 2, false, true);
    ally->status.hp = 500;
    (void)applyAll(ally);
    // 500 plus the fixed 300 makes 800. The delay check after it shows that the living ally was
    // not moved behind the last entry as the fallen one was.
    EXPECT_EQ(ally->status.hp, 800);
    EXPECT_EQ(main(ally)->delay, 2);

    // The link abilities' revivals heal a fallen one without raising it.
    for (std::uint16_t id : {std::uint16_t{520}, std::uint16_t{540}}) {
        // The member ids become 52 and 54, apart from the fighters of SetUp. These members do not
        // pass through SetUp's loop, so their maximum HP is set here; a lower one could cut the
        // heal of 300.
        BattleCharWork* fallen = member(static_cast<std::uint16_t>(id / 10));
        fallen->status.maxHp = 1000;
        fallen->status.hp = 0;
        inflict(foe, fallen, COND_DEATH, 100, 0);
        ASSERT_NE(flags(fallen) & COND_DEATH, 0u);
        aim(10, {fx(106, 300)}, id);
        (void)applyAll(fallen);
        EXPECT_EQ(fallen->status.hp, 300) << id;
        // HP and the death condition are separate: the pool is filled to 300 while the condition
        // stays, so this fighter is healed but still down.
        EXPECT_NE(flags(fallen) & COND_DEATH, 0u) << id;
    }
}

TEST_F(MagicEffectsTest, DealtDamageTurnsIntoHpInSixtyFourBits) {
    // The heal is total x rate / 10000, so 2000 at 5000 gives 1000. A result that rounds down to 0
    // is raised to 1 as long as damage was dealt: 3 at 1000 comes to 0.3 and heals 1, whereas a
    // total of 0 heals nothing.
    struct Case {
        std::int32_t total;
        std::int32_t rate;  // hundredths of a percent
        std::int32_t healed;
    };
    // 3 at 10 % is at least 1; 500,000 at 100 % is all of it (32 bits
    // would wrap the product to 70,503).
    const Case cases[] = {{3, 1000, 1}, {500000, 10000, 500000}, {0, 1000, 0}, {2000, 5000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // The maximum is raised so that the heal of 500,000 is not cut off at the usual 1000.
        // Starting at 1 HP keeps the ally standing, and the amount healed is then the HP less 1.
        ally->status.maxHp = 1000000;
        ally->status.hp = 1;
        hero->damageDealt = c.total;
        aim(20, {fx(130, c.rate)});
        (void)applyAll(ally);
        EXPECT_EQ(ally->status.hp - 1, c.healed);
    }
    // Only for one's own side.
    foe->status.hp = 1;
    hero->damageDealt = 100;
    aim(20, {fx(130, 10000)});
    (void)applyAll(foe);
    // 100 damage at a full rate would have healed 100 HP on the hero's own side.
    EXPECT_EQ(foe->status.hp, 1);
}

// The smallest 32-bit value is the hardest input: it has no positive counterpart to negate to, and
// added as it is it would pull a pool of 50 far below zero. Both pools start at 50, under their
// maximum of 200, so a change in either direction would show.
TEST_F(MagicEffectsTest, ANegativeHealFromDataGivesNothing) {
    for (std::uint16_t kind : {std::uint16_t{101}, std::uint16_t{102}}) {
        ally->status.ep = 50;
        ally->status.cp = 50;
        aim(20, {fx(kind, INT32_MIN)});
        (void)applyAll(ally);
        EXPECT_EQ(ally->status.ep, 50) << kind;
        EXPECT_EQ(ally->status.cp, 50) << kind;
    }
}

// What moves is the smaller of the amount asked for and the amount the target has. The first theft
// asks for 50 EP and finds 12, so 12 move; the second asks for 30 of 100 CP and gets them in full.
// The actor gains exactly what the target loses.
TEST_F(MagicEffectsTest, TheftMovesWhatTheTargetHas) {
    foe->status.ep = 12;
    hero->status.ep = 0;
    aim(1, {fx(110, 50)});
    EXPECT_EQ(applyAll(foe), -1);
    EXPECT_EQ(foe->status.ep, 0);
    EXPECT_EQ(hero->status.ep, 12);
    foe->status.cp = 100;
    hero->status.cp = 0;
    aim(1, {fx(111, 30)});
    (void)applyAll(foe);
    EXPECT_EQ(foe->status.cp, 70);
    EXPECT_EQ(hero->status.cp, 30);
}

TEST_F(MagicEffectsTest, SpecialKindsActOnceAndEmptyAndRefuseAsTheyShould) {
    // The party's brave points are spent once an action, never below 0,
    // and the gauge is told to play its spend.
    BattleLinkPoint gauge;
    // The battle borrows the address of a local object, so the pointer has to be cleared before
    // the test returns.
    m_battle.linkPoint = &gauge;
    m_app.setWork(120, 5);  // the party record's maximum
    gauge.setBravePoints(BattleLinkPoint::kPartyGauge, 5);
    // Two slots and two calls offer four chances to spend 2 points, yet just one counts: 5 - 2
    // leaves 3. Without the once-an-action rule the gauge would be empty.
    aim(1, {fx(94, 2), fx(94, 2)});
    (void)applyAll(foe);
    (void)applyAll(foe);
    EXPECT_EQ(gauge.getBravePoints(BattleLinkPoint::kPartyGauge), 3);
    EXPECT_FLOAT_EQ(gauge.gaugeAnimation[0], 0.25f);
    EXPECT_FLOAT_EQ(gauge.gaugeAnimation[1], 6.0f);
    EXPECT_FLOAT_EQ(gauge.gaugeAnimation[2], 6.0f);
    // Loading a new action makes spending possible again. The miss comes first and must not use up
    // that one chance, because the hit after it still spends. It asks for 9 with 3 left and stops
    // at 0.
    aim(1, {fx(94, 9)});
    (void)applyAll(foe, false);
    EXPECT_EQ(gauge.getBravePoints(BattleLinkPoint::kPartyGauge), 3) << "a miss spends nothing";
    (void)applyAll(foe);
    EXPECT_EQ(gauge.getBravePoints(BattleLinkPoint::kPartyGauge), 0);
    m_battle.linkPoint = nullptr;

    // Kind 242 empties the three pools.
    foe->status.ep = 50;
    foe->status.cp = 60;
    aim(1, {fx(242)});
    (void)applyAll(foe);
    EXPECT_EQ(foe->status.hp, 0);
    EXPECT_EQ(foe->status.ep, 0);
    EXPECT_EQ(foe->status.cp, 0);
    EXPECT_NE(m_battle.battleFlags2 & 0x2, 0u);

    // Taking in a target that already clings is refused.
    BattleCharWork* held = enemy(5);
    // The cling is put on without going through takenIn. The refusal therefore rests on the
    // target's own condition, and the hero's list can show that the target was not added after
    // all.
    inflict(hero, held, COND_CLING, 100, 0);
    ASSERT_NE(flags(held) & COND_CLING, 0u);
    aim(1, {fx(235, 100)});
    m_log.clear();
    (void)applyAll(held);
    EXPECT_TRUE(logged(2, "addTakeInChar():すでに取り込まれています。\n"));
    EXPECT_FALSE(hero->magicWork->takenIn.contains(held));
}

// The action's id picks the record among the actor's enhanceRows by orderId, and the effect's
// second value then replaces the record's own effect value. A running order blocks both steps.
TEST_F(MagicEffectsTest, AnActionsBraveOrderStartsOnlyWhenNoneRunsAndTakesItsValue) {
    BattleBraveOrder order(&m_battle);
    order.init(&m_battle);
    m_battle.braveOrder = &order;
    BraveOrderRecord rally;
    rally.orderId = 1200;
    rally.duration = 3;
    rally.effects[0] = {300, 20, 0};
    // The second record differs just in its id, so the later checks tell the two orders apart by
    // orderId alone.
    BraveOrderRecord guard = rally;
    guard.orderId = 1201;
    (void)hero->aiWork->enhanceRows.pushBack(rally);
    (void)hero->aiWork->enhanceRows.pushBack(guard);

    aim(1, {fx(244, 0, 35)}, 1200);
    (void)applyAll(foe, false);
    EXPECT_FALSE(order.isActive()) << "a miss starts no order";
    (void)applyAll(foe);
    ASSERT_TRUE(order.isActive());
    EXPECT_EQ(order.order.orderId, 1200);
    // 35 comes from the action; the record itself says 20. The duration is still the record's,
    // which gives 3 turns.
    EXPECT_EQ(order.order.effects[0].effectValue, 35u);
    EXPECT_EQ(order.turnsLeft, 3);
    EXPECT_EQ(order.issuer, hero);

    // A running order is neither replaced nor changed.
    aim(1, {fx(244, 0, 80)}, 1201);
    (void)applyAll(foe);
    EXPECT_EQ(order.order.orderId, 1200);
    EXPECT_EQ(order.order.effects[0].effectValue, 35u);

    // An action that names no order leaves none and says so.
    order.end();
    // No record carries the id 1300. The running order had to be ended first, because while it
    // lasts nothing new starts and this case would not be reached.
    aim(1, {fx(244, 0, 80)}, 1300);
    m_log.clear();
    (void)applyAll(foe);
    EXPECT_FALSE(order.isActive());
    EXPECT_TRUE(logged(1, "BattleBraveOrder::start(): Not Supported BraveOrder\n"));
    // The order is a local object, so the battle must let go of it before it is destroyed.
    m_battle.braveOrder = nullptr;
}

// The number is padded to three digits and the variant to two, so 12 and 3 give almon012_c03. A
// variant of -1 adds no suffix. Neither does 0x1FFFF, whose low 16 bits are 0xFFFF, which is -1 as
// a signed 16-bit number.
TEST_F(MagicEffectsTest, ATransformationNamesTheMonsterByNumberAndVariant) {
    for (const auto& [variant, path] : {std::pair{-1, "data/scripts/battle/dat/almon012.dat"},
                                        std::pair{3, "data/scripts/battle/dat/almon012_c03.dat"},
                                        std::pair{0x1FFFF, "data/scripts/battle/dat/almon012.dat"}}) {
        aim(1, {fx(230, 12, variant)});
        m_log.clear();
        (void)applyAll(foe);
        EXPECT_TRUE(logged(2, std::string("BattleMagic transform: ") + path + "\n")) << variant;
        // The path is logged although the change then fails for want of a status row.
        EXPECT_TRUE(logged(1, "transform: no status row")) << "no such row: the actor stays as it is";
    }
}

// A monster's transformation into a row of the status table.
class MagicTransformTest : public MagicEffectsTest {
protected:
    // The rows are written before the StatusTable is made, since it is given no data and must find
    // them in place. The monster's name, mon012, is the one that transformation number 12 looks
    // for.
    void writeTables() override {
        MagicEffectsTest::writeTables();
        writeRows("t_status", {TblTool::schemaRow("status_p", {{"chrId", N{70}}, {"name", std::string("p_x")}})});
        writeRows("t_mons", {TblTool::schemaRow("status", {{"name", std::string("mon012")}, {"dword1", N{2000}},
                                                           {"pairA0", N{300}}, {"word1", N{80}}, {"flags", std::string("M")}})});
        m_status = std::make_unique<StatusTable>();
        m_app.getTables().status = m_status.get();
    }
    // The application's tables hold a bare pointer to m_status. It is cleared here, while the
    // object still exists; the object itself goes later, together with the fixture.
    void TearDown() override {
        m_app.getTables().status = nullptr;
        MagicEffectsTest::TearDown();
    }
    std::unique_ptr<StatusTable> m_status;
};

// Notes are kept by monster name, so a change of name would lose what is known about the monster
// unless it is carried over. The analysis bits and the defeat count entered under mon011 must turn
// up under mon012.
TEST_F(MagicTransformTest, AMonsterBecomesTheRowKeepsItsPoolsAndCarriesItsNotes) {
    MonsDataInfoManager notes;
    m_battle.monsInfo = &notes;
    (void)foe->statusRow.name.assign("mon011");
    (void)notes.setAnalyzeBits("mon011", 0x5, true);
    notes.setDefeatCount("mon011", 3);
    // The three pools differ from each other and from the new row's 2000 HP, so a refill or a
    // mix-up between them would be noticed.
    foe->status.hp = 400;
    foe->status.ep = 50;
    foe->status.cp = 60;
    // The action is put together by hand because aim works on the hero, and here the foe has to be
    // both the actor and the target.
    MagicData action;
    action.id = 120;
    action.category = 1;
    foe->magicWork->resetAction();
    foe->magicWork->setTableData(action, false);
    std::uint8_t took = 0;
    (void)foe->magicWork->applyEffect(foe, "Test", fx(230, 12, -1), 0, 0, &took, true, false);

    EXPECT_STREQ(foe->statusRow.name.c_str(), "mon012");
    EXPECT_STREQ(foe->formerModelName.c_str(), "mon011");
    EXPECT_EQ(foe->status.hp, 400) << "the pools come back as they were";
    EXPECT_EQ(foe->status.ep, 50);
    EXPECT_EQ(foe->status.cp, 60);
    const MonsInfo* carried = notes.getInfo("mon012");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->analyzeBits & 0x5, 0x5);
    EXPECT_EQ(carried->defeatCount, 3);
    EXPECT_EQ(carried->level, foe->getStatus().baseLevel) << "the new row's level";

    // A party member's transformation writes no notes.
    (void)hero->statusRow.name.assign("member1");
    (void)hero->magicWork->applyEffect(hero, "Test", fx(230, 12, -1), 0, 0, &took, true, false);
    // The hero does take on the new row. What is held back for a party member is the former name
    // and, with it, the carrying over of notes.
    EXPECT_STREQ(hero->statusRow.name.c_str(), "mon012");
    EXPECT_TRUE(hero->formerModelName.empty());
    m_battle.monsInfo = nullptr;
}

TEST_F(MagicEffectsTest, KindTwoTwentyFourAbortsOnlyABattleThatAllowsIt) {
    m_battle.battleFlags = 0;
    aim(1, {fx(224)});
    (void)applyAll(foe);
    EXPECT_EQ(m_battle.phase, 7);
    m_battle.battleFlags = 0x1;
    // The first abort left the battle in phase 7, so it is moved back to phase 2. Without this
    // step the second check could not tell a refused abort from the earlier one.
    m_battle.enterState(2);
    (void)applyAll(foe);
    EXPECT_EQ(m_battle.phase, 2);
}

TEST_F(MagicEffectsTest, AReplayedActionKeepsEveryKindButTheOrderAndTheMark) {
    // The foe once aimed a fixed 40, a brave order and a marking at the hero;
    // its copy was made with an empty bt_damage_enable list, replayed at 50 %.
    MagicData reflected;
    reflected.id = 7;
    reflected.category = 1;
    reflected.effects[0] = fx(4, 40);
    reflected.effects[1] = fx(244, 1, 1);
    reflected.effects[2] = fx(245, 1, 1);
    // Entries are looked up by the character they came from. When the hero later aims kind 201 at
    // the foe, this is the entry that is replayed.
    BattleTargetedAction* entry = hero->addTargetedAction(reflected, foe);
    ASSERT_NE(entry, nullptr);
    // The first word is the replay's rate in percent: the fixed 40 becomes 20.
    entry->words[0] = 50;
    aim(1, {fx(201)});
    EXPECT_EQ(applyAll(foe), 20);
    EXPECT_EQ(flags(foe, true) & COND2_MARKING, 0u) << "the marking is dropped from the replay";
    EXPECT_EQ(entry->used, 1);

    // A replay at 150 % of a huge sum saturates; a replay inside the copy
    // is not replayed again (it would find the same entry for ever).
    reflected.effects[0] = fx(4, 2000000000);
    reflected.effects[1] = fx(201);
    // Filing this entry under the ally makes the next replay find it and not the foe's entry.
    // 2,000,000,000 at 150 % is 3,000,000,000, above the signed 32-bit maximum of 2,147,483,647,
    // where the result stops.
    BattleTargetedAction* big = hero->addTargetedAction(reflected, ally);
    ASSERT_NE(big, nullptr);
    big->words[0] = 150;
    EXPECT_EQ(applyAll(ally), 2147483647);
}

TEST_F(MagicEffectsTest, ADamagePassTriggerInflictsThroughTheConditionRules) {
    // An immune sleeper under nightmare: the trigger's random ailment is
    // resisted instead of written past the efficacy.
    setRates(foe, 0);
    ASSERT_TRUE(foe->magicWork->addCondition(COND_NIGHTMARE, false, 3, 0, 100));
    aim(1, {fx(4, 10)});
    hero->magicWork->action.flags = 0x80;
    hero->magicWork->damage(foe, 100, 0.0f, 0.0f, false, false);
    // Nightmare is masked out because the test put it there itself; any ailment bit still set
    // would have come from the trigger.
    EXPECT_EQ(flags(foe) & COND_ABNORMAL_MASK & ~COND_NIGHTMARE, 0u);
    // Without this count the test would also pass if the trigger had not fired at all. The 1 shows
    // that an ailment was tried and then refused.
    EXPECT_EQ(foe->magicWork->resisted, 1);
}

}  // namespace

namespace {

// Brave points given by an action on the real sound layer in lock step.
class MagicEffectsSound : public MagicEffectsTest {
protected:
    void SetUp() override {
        MagicEffectsTest::SetUp();
        // The mix settings are shared beyond this fixture, so they are reset before and after each
        // test to keep one test's volumes out of the next.
        soundMixSettings().reset();
        writeRows("t_se", {TblTool::schemaRow("se", {{"id", N{35770}}, {"label", std::string("points")},
                                                    {"fileName", std::string("se35770")}, {"volumeScale", 1.0},
                                                    {"distance", 15.0}})});
        m_app.getTables().se = new SeTable(0);
        // Lock step is chosen before init. Sound then moves forward by the time that played hands
        // over, one thirtieth of a second a call, and not by the real clock.
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        m_battle.linkPoint = &m_gauge;
        m_app.setWork(120, 5);  // room in the party's record
        m_app.setFlag(1027);
    }
    void TearDown() override {
        // The battle and the application drop their pointers before the sound layer is shut down,
        // and the sound table is deleted after that. In another order something could still reach
        // an object that is gone.
        m_battle.linkPoint = nullptr;
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        delete m_app.getTables().se;
        m_app.getTables().se = nullptr;
        soundMixSettings().reset();
        MagicEffectsTest::TearDown();
    }
    // Taking the effects also empties the record, so each call reports what was played since the
    // one before. Tests call it once up front to discard sounds from the set-up.
    std::vector<int> played() { return takePlayedSoundEffects(m_sound, 1.0f / 30.0f); }
    FSound m_sound;
    BattleLinkPoint m_gauge;
};

TEST_F(MagicEffectsSound, BravePointsForThePartySoundOnceAndForTheEnemyNot) {
    (void)played();
    aim(1, {fx(125, 2)});
    (void)applyAll(ally);
    EXPECT_EQ(m_gauge.getBravePoints(BattleLinkPoint::kPartyGauge), 2);
    EXPECT_EQ(played(), std::vector<int>{35770}) << "once: the points play it, the effect does not again";
    aim(1, {fx(125, 1)});
    (void)applyAll(foe);
    // The hero acts both times; it is the target's side that decides which gauge gains and whether
    // a sound is heard.
    EXPECT_EQ(m_gauge.getEnemyBravePoints(), 1);
    EXPECT_TRUE(played().empty());
}

}  // namespace
