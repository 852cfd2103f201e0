// The damage pass of one hit: the attack-side chain on fixed battle
// constants, the reaction-only and refused passes, forced damage, the
// quartz bonuses and a miss, the break damage, the final damage's floors,
// absorption and overkill, the CP and AP gains and the AI's damage triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/status_table.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

using N = std::int64_t;

constexpr std::uint16_t kFirstStrikeQuartz = 3600;
constexpr std::uint16_t kBreakRing = 3601;
constexpr std::uint16_t kCpRing = 3602;

class DamagePassTest : public BattleTest::BattleRulesFixture {
protected:
    void writeTables() override {
        BattleRulesFixture::writeTables();
        // Row 10's byte 20 (its tenth layout value) is the overkill factor 2.
        TblTool::NamedValues layout = {{"id", N{10}}};
        for (int n = 0; n < 11; ++n) {
            layout.push_back({"layout" + std::to_string(n), N{n == 9 ? 2 : 0}});
        }
        // AT-bonus row 7 draws only kind 19 (the whole break gauge).
        TblTool::NamedValues rates = {{"id", N{7}}};
        for (int kind = 0; kind < 25; ++kind) {
            rates.push_back({"rate" + std::to_string(kind), N{kind == 19 ? 1 : 0}});
        }
        writeRows("t_battle", {TblTool::schemaRow("BattleUIData", layout), TblTool::schemaRow("AtBonus", rates),
                               TblTool::schemaRow("TacticalBonus", {{"id", N{10}}, {"name", S("Overkill")},
                                                                    {"bonus", 1.0}, {"bonusA", N{0}}, {"bonusB", N{9}}}),
                               TblTool::schemaRow("TacticalBonus", {{"id", N{17}}, {"name", S("Analysis")},
                                                                    {"bonus", 1.0}, {"bonusA", N{0}}, {"bonusB", N{9}}})});
    }
    void moreItems(std::vector<TblTool::Row>& items) override {
        auto accessory = [](N id, N kind, N value, const char* name) {
            return TblTool::schemaRow("item", {{"id", id}, {"category", N{200}}, {"name", S(name)},
                                               {"effect0Type", kind}, {"effect0Value0", value}});
        };
        items.push_back(accessory(kFirstStrikeQuartz, 330, 10, "Vanguard"));
        items.push_back(accessory(kBreakRing, 342, 20, "Shatter"));
        items.push_back(accessory(kCpRing, 208, 50, "Zeal"));
    }
    void moreMagic(std::vector<TblTool::Row>& magic) override {
        magic.clear();
        for (N serial = 0; serial <= 70; ++serial) {
            N value = 0;
            switch (serial) {
            case 1: value = 25; break;
            case 3: value = 50; break;
            case 4: value = 10; break;
            case 6: value = 30; break;
            case 60: value = 4; break;
            case 61: value = 7; break;
            default: break;
            }
            magic.push_back(TblTool::schemaRow("btcalc", {{"serial", serial}, {"value", value}}));
        }
    }
    void SetUp() override {
        BattleRulesFixture::SetUp();
        m_battle.resultManager = &m_results;
        m_order = std::make_unique<BattleBraveOrder>(&m_battle);
        m_battle.braveOrder = m_order.get();
        m_row.damageClass = 1;
        hero = fighter(1);
        (void)hero->statusRow.name.assign("Hero");
        m_app.setWork(121, 10);
        foe = fighter(2, 10, true);
        (void)foe->statusRow.name.assign("Slime");
        m_results.tacticalBonusPanel->buildPanels(m_table.get(), &m_ui);
        // Strength 400 against no defence: a power-100 effect deals 1000.
        hero->status.str = 400;
        foe->status.hp = foe->status.maxHp = 100000;
        foe->status.maxBreakGauge = foe->status.breakGauge = 10000;
        foe->status.breakRate = 100;
        hero->aiWork->current = &m_row;
        aim(31, {{1, 100}});
    }
    void TearDown() override {
        m_battle.braveOrder = nullptr;
        m_order.reset();
        m_battle.resultManager = nullptr;
        BattleRulesFixture::TearDown();
    }
    // The hero's action: the category and (kind, first value) effects; a sure hit.
    void aim(std::uint8_t category, std::initializer_list<std::pair<std::uint16_t, std::int32_t>> effects,
             std::uint16_t id = 100) {
        MagicData action;
        action.id = id;
        action.category = category;
        action.flags = 0x80;
        (void)action.name.assign("Slash");
        std::uint32_t n = 0;
        for (const auto& [kind, value] : effects) {
            action.effects[n].type = kind;
            action.effects[n].values[0] = value;
            ++n;
        }
        hero->magicWork->resetAction();
        hero->magicWork->setTableData(action, false);
    }
    // The random counter set so that the base damage's spread of a 1000 hit
    // draws its middle (no change).
    static void noSpread(std::uint32_t f = 1000) {
        const std::uint32_t s = f / 15;
        for (std::uint32_t c = 0; c < 100000; ++c) {
            setRandomCounter(c);
            if (randomIntRange(0, 2 * s) == s) {
                setRandomCounter(c);
                return;
            }
        }
        FAIL() << "no counter draws the middle";
    }
    // One hit of the hero's action (its hit records from before kept).
    std::int32_t hit(BattleCharWork* target, std::int8_t share = 100) {
        const std::int32_t before = target->status.hp;
        noSpread();
        hero->magicWork->damage(target, share, 0.0f, 0.0f, true, false);
        return before - target->status.hp;
    }
    void give(BattleCharWork* c, std::uint32_t kind, bool secondList) {
        ASSERT_TRUE(c->magicWork->addCondition(kind, secondList, 3, 0, 100));
    }

    BattleResultManager m_results;
    std::unique_ptr<BattleBraveOrder> m_order;
    BattleActionRow m_row;
    BattleCharWork* hero = nullptr;
    BattleCharWork* foe = nullptr;
};

TEST_F(DamagePassTest, EveryAttackSideBonusTakesItsShareInOrder) {
    // Quartz 72 on a broken target (12.9 counts 12), order 300 at 20 %, an
    // S-craft at level 2 (row 3), elation (row 4), a critical on a sleeping
    // target (row 1) and the broken defender's row 6: the S-craft, elation,
    // critical and break bonuses are shares of P, not of the raised damage.
    quartzEffects(0, kMain, {{72, {12.9f, -1, -1}}});
    equipMaster(hero, kMain, 0);
    m_order->order.orderId = 600;
    m_order->order.effects[0] = {300, 20, 0};
    m_bar->currentActor = hero;
    hero->aiWork->sCraftLevel = 2;
    give(hero, COND2_ELATION, true);
    give(foe, COND2_GUARD_BREAK, true);
    give(foe, COND_SLEEP, false);
    m_log.clear();
    EXPECT_EQ(hit(foe), 2494);
    const std::string id = std::to_string(foe->getCharId());
    for (const std::string& line : {"┌ダメージ・回復・効果計算(" + std::string(hero->statusRow.name.c_str()) + ")(100％)",
                                   std::string("｜ 状態異常：睡眠　クリティカル発生！\n"),
                                   std::string("｜ クオーツによるダメージ変化後：1120(+12％)\n"),
                                   "｜ ブレイブオーダーによる与ダメージ変化後(chrId:" + id + ")：1344(+20％)\n",
                                   std::string("｜ Sクラフトダメージ補正後：1844(+50％)\n"),
                                   std::string("｜ 「高揚」ダメージ補正後：1944(+10％)\n"), std::string("!!!CRITICAL!!!\n"),
                                   std::string("｜ クリティカルによるダメージ増加：1944 -> 2194(+25％)\n"),
                                   std::string("｜ ガードブレイク中ブレイクダメージ上昇 2494 (+30％)\n"),
                                   std::string("｜ 最終ブレイクダメージ(0)\n"),
                                   std::string("｜ 最終ダメージ(2494) 100000 -> 97506\n")}) {
        EXPECT_TRUE(logged(2, line)) << line;
    }
    EXPECT_EQ(foe->status.breakGauge, 10000) << "no break damage on a broken defender";
    EXPECT_FALSE(foe->magicWork->getConditionFlags(false) & COND_SLEEP) << "the hit wakes the sleeper";
    EXPECT_EQ(hero->damageDealt, 2494);
}

TEST_F(DamagePassTest, AReactionPassPushesAndAVanishedDefenderTakesNothing) {
    // Share 0: no damage, the push target and the push away, task 1.
    m_log.clear();
    hero->magicWork->damage(foe, 0, 1.5f, 0.5f, true, false);
    EXPECT_EQ(foe->status.hp, 100000);
    EXPECT_FLOAT_EQ(foe->pushTarget[0], 0.2f);
    EXPECT_FLOAT_EQ(foe->pushTarget[1], 0.0f);
    EXPECT_FLOAT_EQ(foe->pushTarget[2], 0.75f);
    EXPECT_FLOAT_EQ(foe->pushTarget[3], 0.1f);
    EXPECT_GT(std::abs(foe->pushVelocity.getX()) + std::abs(foe->pushVelocity.getZ()) + foe->pushDamping, 0.0f) << "knocked back";
    EXPECT_EQ(foe->taskId, 1);
    EXPECT_EQ(foe->magicWork->lastAttackerId, hero->getCharId());
    EXPECT_FALSE(logged(2, "┌ダメージ・回復・効果計算")) << "a reaction pass writes no block";

    // A vanished defender: the line and nothing else.
    BattleCharWork* ghost = fighter(3, 10, true);
    ghost->status.hp = ghost->status.maxHp = 1000;
    give(ghost, COND_VANISH, false);
    m_log.clear();
    hero->magicWork->damage(ghost, 100, 1.5f, 0.5f, true, false);
    EXPECT_EQ(ghost->status.hp, 1000);
    EXPECT_TRUE(logged(2, "「消滅」中なのでダメージ計算しない！(chrid => " + std::to_string(ghost->getCharId()) + ")\n"));
    EXPECT_FALSE(logged(2, "┌ダメージ・回復・効果計算"));
    EXPECT_EQ(ghost->taskId, BattleCharWork::kNoTask);
    EXPECT_FLOAT_EQ(ghost->pushTarget[0], 0.0f);

    // A negative share never damages.
    hero->magicWork->damage(foe, -50, 0.0f, 0.0f, false, false);
    EXPECT_EQ(foe->status.hp, 100000);

    // A fallen target takes its down task, unless its AI is withdrawing it.
    for (const auto& [retreatState, task] : {std::pair{0, 2}, std::pair{1001, 1}}) {
        BattleCharWork* fallen = fighter(static_cast<std::uint16_t>(4 + task), 10, true);
        fallen->status.hp = 0;
        fallen->status.maxHp = 1000;
        give(fallen, COND_DEATH, false);
        ASSERT_TRUE(fallen->isIncapacitated(false));
        fallen->aiWork->retreatState = retreatState;
        hero->magicWork->damage(fallen, 0, 0.0f, 0.0f, false, false);
        EXPECT_EQ(fallen->taskId, task) << retreatState;
    }
}

TEST_F(DamagePassTest, ForcedDamageSkipsEveryBonusYetIsCapped) {
    quartzEffects(0, kMain, {{72, {50.0f, -1, -1}}});
    equipMaster(hero, kMain, 0);
    give(foe, COND2_GUARD_BREAK, true);
    give(hero, COND2_ELATION, true);
    struct Case {
        std::uint16_t kind;
        std::int32_t value;
        std::int32_t dealt;
    };
    // Kind 4 deals its value; 7 (10 more) and 243 force the 1000 of the
    // damage effect; every pass adds only the broken target's 30 % of P.
    // 26,000,000 is capped at 9,999,999.
    hero->status.ats = 4;
    const Case cases[] = {{4, 700, 910}, {7, 100, 1313}, {243, 0, 1300}, {4, 20000000, 9999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        foe->status.hp = foe->status.maxHp = 20000000;
        foe->costFlags = 0;
        if (c.kind == 4) {
            aim(1, {{4, c.value}});
        } else {
            aim(1, {{1, 100}, {c.kind, c.value}});
        }
        m_log.clear();
        EXPECT_EQ(hit(foe), c.dealt);
        EXPECT_TRUE(logged(2, "｜ 強制ダメージなのでクオーツ・オーダーによる攻撃のダメージ補正なし\n"));
        EXPECT_FALSE(logged(2, "｜ クオーツによるダメージ変化後"));
        EXPECT_FALSE(logged(2, "｜ 「高揚」ダメージ補正後"));
        EXPECT_EQ(foe->costFlags & 0x20, 0x20u);
    }
}

TEST_F(DamagePassTest, QuartzCountersAndFirstHitsAddWhatTheyShould) {
    m_bar->currentActor = hero;
    // Effect 79 with p2 0 adds nothing.
    quartzEffects(0, kMain, {{79, {50.0f, 0.0f, -1}}});
    equipMaster(hero, kMain, 0);
    hero->ownTurnCount = 3;
    EXPECT_EQ(hit(foe), 1000);
    // Effect 78 at entry 1 reads entry 1's evasions (2 of 4: +20 %), not entry 0's.
    quartzEffects(0, kMain, {{0, {-1, -1, -1}}, {78, {40.0f, 4.0f, -1}}});
    equipMaster(hero, kMain, 0);
    hero->masterQuartz[0].useCount[0] = 4;
    hero->masterQuartz[0].useCount[1] = 2;
    aim(1, {{1, 100}});
    EXPECT_EQ(hit(foe), 1200);

    // Effect 330: +10 % once per target and only while the first action lasts.
    quartzEffects(0, kMain, {});
    equipMaster(hero, kMain, 0);
    hero->quartz[2] = kFirstStrikeQuartz;
    BattleCharWork* other = fighter(3, 10, true);
    other->status.hp = other->status.maxHp = 100000;
    aim(1, {{1, 100}});
    EXPECT_EQ(hit(foe), 1100);
    EXPECT_EQ(hit(foe), 1000) << "the second hit on the same target";
    EXPECT_TRUE(hero->magicWork->firstHitBonusTargets.contains(foe));
    hero->workFlags |= 0x200;
    EXPECT_EQ(hit(other), 1000) << "after the first action";
}

TEST_F(DamagePassTest, AMissShowsNothingButCountsTheTargetsEvasion) {
    aim(1, {{1, 100}});
    MagicData action = hero->magicWork->action;
    action.flags = 0;
    hero->magicWork->setTableData(action, false);
    hero->status.dex = 1;
    foe->status.agl = 100;
    quartzEffects(1, kSub, {{78, {10.0f, 4.0f, -1}}});
    equipMaster(foe, kSub, 1);
    m_log.clear();
    EXPECT_EQ(hit(foe), 0);
    EXPECT_TRUE(logged(2, "│ ミス！"));
    EXPECT_FALSE(logged(2, "┌ダメージ・回復・効果計算"));
    EXPECT_EQ(foe->masterQuartz[1].useCount[0], 1) << "quartz 78 counts the evasion";
    EXPECT_EQ(foe->workFlags & 0x20, 0x20u) << "the target may counter";
    ASSERT_EQ(hero->magicWork->hitCounts.count(), 1u);
    EXPECT_EQ(hero->magicWork->hitCounts[0].count, 1);
    EXPECT_EQ(hit(foe), 0) << "the pair keeps its answer";
    EXPECT_EQ(hero->magicWork->hitCounts[0].count, 2);
}

TEST_F(DamagePassTest, BreakDamageFollowsTheBreakValueAndItsBonuses) {
    MagicData action;
    auto breaking = [&](std::uint8_t value) {
        aim(1, {{1, 100}});
        action = hero->magicWork->action;
        action.breakValue() = value;
        hero->magicWork->setTableData(action, false);
    };
    // Value 50 on 1000: 1500 off the gauge; a break ring adds 20 % of D.
    breaking(50);
    m_log.clear();
    EXPECT_EQ(hit(foe), 1000);
    EXPECT_TRUE(logged(2, "｜ 「Slash」でブレイクダメージ：1500 (+50％)\n"));
    EXPECT_EQ(foe->status.breakGauge, 8500);
    hero->equipment[0] = kBreakRing;
    (void)hit(foe);
    EXPECT_TRUE(logged(2, "｜ アクセサリ(Shatter)：与ブレイクダメージ+20％\n"));
    EXPECT_EQ(foe->status.breakGauge, 8500 - 1700);
    hero->equipment[0] = BattleCharWork::kNoItem;
    // No break value (0xFF) deals no break damage; neither does a target without a break rate.
    breaking(0xFF);
    (void)hit(foe);
    EXPECT_EQ(foe->status.breakGauge, 6800);
    breaking(50);
    foe->status.breakRate = 0;
    (void)hit(foe);
    EXPECT_EQ(foe->status.breakGauge, 6800);
    foe->status.breakRate = 100;
    // AT bonus 19: exactly the whole gauge, and the guard breaks.
    m_bar->bonuses->reset(7);
    m_bar->bonuses->advance(10, false);
    ASSERT_NE(m_bar->bonuses->topBonus, nullptr);
    m_bar->bonuses->attachTop(hero);
    ASSERT_EQ(m_bar->getAtBonus(hero), 19);
    m_log.clear();
    (void)hit(foe);
    EXPECT_TRUE(logged(2, "｜ 「ＡＴボーナス」でブレイクダメージ(10000) (+100％)\n"));
    EXPECT_TRUE(logged(2, "｜ 最終ブレイクダメージ(10000)  - ガードブレイク発生\n"));
    EXPECT_TRUE(foe->isGuardBroken());
}

TEST_F(DamagePassTest, AGiantRobotsLastBlowLeavesTheGaugeAtOneWithoutABreak) {
    // Value 50 on a 1000 hit would empty a gauge of 1000; on the blow that
    // fells the last enemy of a giant-robot battle the gauge keeps 1 point
    // and the guard holds. Elsewhere the same blow breaks it.
    struct Case {
        const char* what;
        std::uint8_t vardan;
        std::int32_t hp;  // the foe's HP before the blow
        bool broken;
        std::int32_t gauge;
    };
    const Case cases[] = {
        {"the giant-robot battle's last blow", 1, 1000, false, 1},
        {"a giant-robot blow that does not fell", 1, 5000, true, 0},
        {"the same last blow in another battle", 0, 1000, true, 0},
    };
    for (const Case& c : cases) {
        BattleCharWork* target = fighter(static_cast<std::uint16_t>(10 + (&c - cases)), 10, true);
        target->status.hp = c.hp;
        target->status.maxHp = 100000;
        target->status.maxBreakGauge = target->status.breakGauge = 1000;
        target->status.breakRate = 100;
        foe->status.hp = 0;  // the other enemy is down: the target is the last
        aim(1, {{1, 100}});
        MagicData action = hero->magicWork->action;
        action.breakValue() = 50;
        hero->magicWork->setTableData(action, false);
        m_battle.isVardan = c.vardan;
        (void)hit(target);
        m_battle.isVardan = 0;
        EXPECT_EQ(target->isGuardBroken(), c.broken) << c.what;
        EXPECT_EQ(target->status.breakGauge, c.gauge) << c.what;
    }
}

TEST_F(DamagePassTest, TheTargetsQuartzSoftensHitsByCountAndADeathblowIgnoresIt) {
    // Quartz 28 (0.5, 4): the first hit taken whole, the second x 0.96875,
    // the third x 0.875.
    quartzEffects(0, kMain, {{28, {0.5f, 4.0f, -1}}});
    equipMaster(foe, kMain, 0);
    EXPECT_EQ(hit(foe), 1000);
    EXPECT_EQ(hit(foe), 968);
    EXPECT_EQ(hit(foe), 875);
    // A deathblow deals at least the HP, whatever the defence.
    foe->status.hp = 5000;
    give(foe, COND_DEATHBLOW, false);
    EXPECT_EQ(hit(foe), 5000);
    EXPECT_EQ(foe->status.hp, 0);
}

TEST_F(DamagePassTest, FixedShareDamageNeverKillsAndAbsorptionHeals) {
    // Category 8 deals 18-21 % of the maximum HP (a draw of 20 here), at
    // most HP - 1, and nothing below 0.
    struct Case {
        std::int32_t hp;
        std::int32_t dealt;
    };
    hero->status.str = 4;  // the effect's own damage (10) has no spread
    for (const Case& c : {Case{1000, 200}, Case{150, 149}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.hp);
        foe->status.maxHp = 1000;
        foe->status.hp = c.hp;
        aim(8, {{1, 100}});
        std::uint32_t counter = 0;
        while (true) {
            setRandomCounter(counter);
            if (randomIntRange(18, 22) == 20) {
                break;
            }
            ++counter;
        }
        setRandomCounter(counter);
        hero->magicWork->damage(foe, 100, 0.0f, 0.0f, true, false);
        EXPECT_EQ(c.hp - foe->status.hp, c.dealt);
        EXPECT_GE(foe->status.hp, 0);
    }
    // Absorption heals rate x D / 100; at 0 HP nothing.
    hero->status.str = 400;
    aim(1, {{1, 100}});
    BattleHitRecord record;
    record.target = foe;
    record.hit = 1;
    record.absorbed = 1;
    record.absorbRate = 50;
    ASSERT_EQ(hero->magicWork->hitRecords.pushBack(record), Zizuz::ZE_RESULT_NO_ERROR);
    foe->status.hp = 100;
    m_log.clear();
    EXPECT_EQ(hit(foe), -500);
    EXPECT_TRUE(logged(2, "｜ ダメージ吸収(500 = 1000 * 50％)\n"));
    foe->status.hp = 0;
    m_log.clear();
    EXPECT_EQ(hit(foe), 0);
    EXPECT_TRUE(logged(0, "BattleMagic::Not heal at dying\n"));
}

TEST_F(DamagePassTest, AKillOfTwiceTheHpLeftIsAnOverkill) {
    struct Case {
        std::int32_t power;
        bool overkill;
    };
    // The effect of kind 4 deals its value: 600 and 599 against 300 HP.
    for (const Case& c : {Case{600, true}, Case{599, false}}) {
        SCOPED_TRACE(c.power);
        m_results.tacticalBonusPanel->clearProgress(10);
        const std::uint8_t before = m_results.tacticalBonusPanel->getAwardCount(10);
        foe->status.hp = 300;
        aim(1, {{4, c.power}});
        (void)hit(foe);
        EXPECT_EQ(foe->status.hp, 0);
        EXPECT_EQ(m_results.tacticalBonusPanel->getAwardCount(10) > before, c.overkill);
    }
    // Every hit is counted in the monster notes: the first unlocks bit 1.
    const MonsInfo* info = m_app.getMonsDataInfoManager()->getInfo(foe->statusRow.name.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->defeatCount, 2);
    EXPECT_EQ(info->analyzeBits & 1, 1);
}

TEST_F(DamagePassTest, ADamagedTargetsAiRowsWaitForTheirHit) {
    foe->status.hp = foe->status.maxHp = 1000;
    AlgoRow big;
    big.condition = 10;
    big.rate = 100;
    big.param1 = 30;
    AlgoRow named;
    named.condition = 64;
    named.param1 = foe->getCharId();
    ASSERT_EQ(foe->aiWork->algoRows.pushBack(&big), Zizuz::ZE_RESULT_NO_ERROR);
    BattleCharWork* friendOfFoe = fighter(3, 10, true);
    ASSERT_EQ(friendOfFoe->aiWork->algoRows.pushBack(&named), Zizuz::ZE_RESULT_NO_ERROR);
    aim(1, {{4, 299}});
    m_log.clear();
    (void)hit(foe);
    EXPECT_EQ(foe->pendingAction, nullptr);
    EXPECT_TRUE(logged(2, "自分がダメージを受けた:damage(299) >= check(300)\n"));
    EXPECT_EQ(friendOfFoe->pendingAction, &named);
    aim(1, {{4, 300}});
    (void)hit(foe);
    EXPECT_EQ(foe->pendingAction, &big);
    foe->aiWork->algoRows.reset();
    friendOfFoe->aiWork->algoRows.reset();
}

TEST_F(DamagePassTest, CpGainsFavourSmallHitsAndHalveAboveAHundred) {
    foe->status.maxHp = 1000;
    struct Case {
        const char* what;
        std::uint8_t category;
        std::int32_t damage;
        std::uint16_t attackerCp, targetCp;
        std::int32_t attackerGain, targetGain;
    };
    const Case cases[] = {
        {"a small hit", 1, 199, 50, 0, 10, 7},
        {"a small hit by a craft", 30, 199, 50, 0, 2, 7},
        {"a big hit", 1, 750, 50, 90, 6, 20},
        {"a big hit on a target above 100 CP", 1, 750, 150, 120, 3, 15},
        {"no damage at all", 1, 0, 50, 0, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->status.maxCp = foe->status.maxCp = 300;
        hero->status.cp = c.attackerCp;
        foe->status.cp = c.targetCp;
        aim(c.category, {{1, 100}});
        hero->magicWork->gainCp(hero, foe, c.damage);
        EXPECT_EQ(hero->status.cp - c.attackerCp, c.attackerGain);
        EXPECT_EQ(foe->status.cp - c.targetCp, c.targetGain);
    }
    // A CP ring of 50 % on the target; a target of no maximum HP gains its least.
    foe->equipment[0] = kCpRing;
    foe->status.cp = 0;
    m_log.clear();
    hero->magicWork->gainCp(hero, foe, 750);
    EXPECT_EQ(foe->status.cp, 45);
    EXPECT_TRUE(logged(2, "│ CP増加率アップ：30⇒45\n"));
    foe->status.maxHp = 0;
    foe->status.cp = 0;
    hero->magicWork->gainCp(hero, foe, 750);
    EXPECT_EQ(foe->status.cp, 7);
}

TEST_F(DamagePassTest, DamageTakenGivesTheRowsAp) {
    ItemManager& items = *m_app.getItemManager();
    items.setAP(0, false);
    quartzEffects(0, kMain, {{46, {1.5f, -1, -1}}});
    equipMaster(hero, kMain, 0);
    foe->stateFlags &= ~BattleCharWork::kEnemySide;
    // Row 60 (4) x 1.5 for the party; row 61 (7) for an enemy.
    m_log.clear();
    EXPECT_EQ(hero->magicWork->gainAp(2, hero, 10), 6);
    EXPECT_TRUE(logged(2, "｜ AP +6 (Total:6)\n"));
    foe->stateFlags |= BattleCharWork::kEnemySide;
    EXPECT_EQ(hero->magicWork->gainAp(2, foe, 10), 7);
    EXPECT_EQ(hero->magicWork->gainAp(2, foe, 0), 0);
    EXPECT_EQ(items.getAP(), 13u);
}

// The difficulty correction on the setting's rows: difficulty 2 moves the
// party's damage taken two steps up and the damage it deals two steps down;
// a retry's raised step, an enemy's own rate word and a missing row; damage
// done to oneself is never corrected.
TEST_F(DamagePassTest, TheDifficultyCorrectsDamageTakenAndDealtByItsSteps) {
    TblTool::NamedValues weights = {{"id", N{2}}};
    for (int n = 0; n < 9; ++n) {
        weights.push_back({"value" + std::to_string(n), N{100}});
    }
    writeRows("t_status", {TblTool::schemaRow("game_difficulty", {{"key", N{2}}, {"value", N{0}}, {"valueOn", N{10}},
                                                                  {"valueOff", N{-10}}}),
                           TblTool::schemaRow("game_difficulty", {{"key", N{3}}, {"value", N{0}}, {"valueOn", N{0}},
                                                                  {"valueOff", N{10}}}),
                           TblTool::schemaRow("status_revise", weights),
                           TblTool::schemaRow("status_revise", [] {
                               TblTool::NamedValues row = {{"id", N{3}}};
                               for (int n = 0; n < 9; ++n) {
                                   row.push_back({"value" + std::to_string(n), N{100}});
                               }
                               return row;
                           }())});
    StatusTable status;
    m_app.getTables().status = &status;
    (void)m_battle.partyChars.appendOnce(hero);
    struct Case {
        const char* name;
        std::int32_t difficulty;
        std::uint8_t battleStep;
        bool taken;
        std::uint16_t foeRate;
        std::uint32_t expected;
        const char* line;
    };
    const Case cases[] = {
        {"dealt", 2, 0, false, 100, 900, "(retry:-2) (与ダメージ)：damage(1000) x 90％ / 100 = 900\n"},
        {"taken", 2, 0, true, 100, 1100, "(retry:-2) (被ダメージ)：damage(1000) x 110％ / 100 = 1100\n"},
        {"retried", 2, 2, false, 100, 1000, "(retry:0) (与ダメージ)：damage(1000) x 100％ / 100 = 1000\n"},
        {"enemy rate", 3, 0, false, 50, 1050, "(retry:2) (与ダメージ)：damage(1000) x 105％ / 100 = 1050\n"},
        {"no row", 5, 0, false, 100, 1000, "(retry:0) (与ダメージ)：damage(1000) x 100％ / 100 = 1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.setWork(13, c.difficulty);
        m_battle.difficultyStep = c.battleStep;
        foe->difficultyRates[8] = c.foeRate;
        m_log.clear();
        BattleCharWork* from = c.taken ? foe : hero;
        BattleCharWork* to = c.taken ? hero : foe;
        EXPECT_EQ(from->magicWork->difficultyCorrection(1000, from, to), c.expected);
        EXPECT_TRUE(logged(2, c.line));
        EXPECT_TRUE(logged(2, "｜\n"));
    }
    m_log.clear();
    EXPECT_EQ(hero->magicWork->difficultyCorrection(1000, hero, hero), 1000u);
    EXPECT_FALSE(logged(2, "難易度補正")) << "self-damage";
    m_app.getTables().status = nullptr;
}

}  // namespace
