// What an action costs and how long it delays its user: the cost rule by
// category with the AT bonuses, the EP rule with its override, free arts,
// master quartz and the lost-arts cap, the charge and wait AT values with
// master quartz, quartz and brave-order factors, and the small queries of
// the battle magic work (reach, effect limits, character lists, centre).
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_brave_order.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

class BattleActionCosts : public BattleTest::BattleRulesFixture {
protected:
    void moreItems(std::vector<TblTool::Row>& items) override {
        // Quartz of slots 2-8: a wait factor 1/100 for element 3 crafts, a charge factor 1/2.
        items.push_back(TblTool::schemaRow("item", {{"id", N{700}}, {"category", N{200}}, {"element", N{3}},
                                                    {"effect0Type", N{334}}, {"effect0Value0", N{1}},
                                                    {"effect0Value1", N{100}}}));
    }
    // An action row of the fighter's own (the AI work owns it).
    BattleActionRow* row(BattleCharWork* c, std::uint16_t id, std::uint8_t category, std::uint16_t cost,
                         std::uint8_t waitClass = 0, std::uint8_t chargeClass = 0) {
        auto* made = new BattleActionRow;
        made->data.id = id;
        made->data.category = category;
        made->data.waitClass() = waitClass;
        made->data.chargeClass() = chargeClass;
        made->cost = cost;
        made->damageClass = 1;
        EXPECT_EQ(c->aiWork->actionRows.pushBack(made), Zizuz::ZE_RESULT_NO_ERROR);
        return made;
    }
    void giveBonus(BattleCharWork* c, std::int32_t kind) {
        UIBtlAtIcon* icon = m_bar->bonuses->icons->strip[0];
        icon->actor = c;
        icon->bonusKind = kind;
    }
    std::int32_t wait(BattleCharWork* c, const BattleActionRow* r) {
        std::int32_t out = 0;
        computeActionAt(c, r, nullptr, &out);
        return out;
    }
};

TEST_F(BattleActionCosts, CostsByCategoryAndTheBonusExemptions) {
    BattleCharWork* a = fighter(1, 10);
    a->status.cp = 160;
    a->status.maxCp = 200;
    const BattleActionRow* sCraft = row(a, 400, 31, 100);
    ActionCosts costs;
    EXPECT_TRUE(a->aiWork->canPayCost(sCraft, &costs, 0));
    EXPECT_EQ(costs.cp, 160) << "an S-craft takes all the CP once it can be paid";
    a->status.cp = 90;
    EXPECT_FALSE(a->aiWork->canPayCost(sCraft, &costs, 0));
    EXPECT_EQ(costs.cp, 100);

    BattleCharWork* enemy = fighter(2, 10, true);
    enemy->status.ep = 0;
    EXPECT_TRUE(enemy->aiWork->canPayCost(row(enemy, 401, 22, 80), &costs, 0));
    EXPECT_EQ(costs.ep, 0) << "an enemy's category-22 arts is free";

    // Bonus 17 at the head of the bar: its own craft is free; another party
    // member's only when it could have paid anyway.
    BattleCharWork* b = fighter(3, 10);
    const BattleActionRow* craftA = row(a, 402, 30, 50);
    const BattleActionRow* craftB = row(b, 403, 30, 50);
    m_bar->currentActor = a;
    giveBonus(a, 17);
    a->status.cp = 10;
    EXPECT_TRUE(a->aiWork->canPayCost(craftA, &costs, 0));
    EXPECT_EQ(costs.cp, 0);
    b->status.cp = 60;
    EXPECT_TRUE(b->aiWork->canPayCost(craftB, &costs, 0));
    EXPECT_EQ(costs.cp, 0);
    b->status.cp = 40;
    EXPECT_FALSE(b->aiWork->canPayCost(craftB, &costs, 0));
    EXPECT_EQ(costs.cp, 50);

    // AP moves against the party's AP.
    const BattleActionRow* move = row(a, 600, 33, 5);
    EXPECT_EQ(a->aiWork->canPayCost(move, &costs, 0), m_app.getItemManager()->getAP() >= 5);
    EXPECT_EQ(costs.ap, 5);
}

TEST_F(BattleActionCosts, WaitAndChargeValues) {
    struct Case {
        const char* what;
        std::int16_t spd;
        std::uint16_t id;
        std::uint8_t category;
        std::uint8_t waitClass;
        std::int32_t wait;
    };
    const Case cases[] = {
        {"class 20 at SPD 37", 37, 301, 1, 20, 54},
        {"ids 15057, 15074, 15081 wait the class itself", 37, 15074, 1, 20, 20},
        {"an order never waits", 10, 302, 32, 20, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleCharWork* f = fighter(static_cast<std::uint16_t>(10 + c.spd + c.id % 7), c.spd);
        const BattleActionRow* r = row(f, c.id, c.category, 0, c.waitClass, c.waitClass);
        std::int32_t charge = 0;
        std::int32_t waited = 0;
        computeActionAt(f, r, &charge, &waited);
        EXPECT_EQ(waited, c.wait);
    }
    // Without a speed (no fighter, SPD 0) every AT value is 10000; a
    // fighter's effective speed is never below 5.
    auto* plain = new BattleActionRow;
    plain->data.waitClass() = plain->data.chargeClass() = 20;
    std::int32_t charge = 0;
    std::int32_t waited = 0;
    computeActionAt(nullptr, plain, &charge, &waited);
    EXPECT_EQ(charge, 10000);
    EXPECT_EQ(waited, 10000);
    delete plain;
    BattleCharWork* f = fighter(20, 100);
    BattleActionRow* marked = row(f, 303, 1, 0, 10);
    marked->data.effects[2].type = 204;
    EXPECT_EQ(wait(f, marked), -1) << "effect 204";
    f->aiWork->setAction(marked);
    EXPECT_EQ(f->aiWork->waitAt, -1) << "setAction fills the AT values";
    EXPECT_EQ(f->aiWork->getCurrentActionId(), 303);
    f->aiWork->setAction(nullptr);
    EXPECT_EQ(f->aiWork->waitAt, 0);
    EXPECT_EQ(f->aiWork->getCurrentActionId(), 1000);
}

TEST_F(BattleActionCosts, TheWaitBeforeAnActionEndsTheFightersQuickDisplayAndHoldsForAnother) {
    BattleCharWork* f = fighter(1, 10);
    BattleCharWork* other = fighter(2, 10);
    BattleAiWork& ai = *f->aiWork;
    f->setTask(70);
    ai.waitTimer = 0.0f;
    m_battle.requestQuickDisplay(f, 0.5f);
    EXPECT_FALSE(ai.waitBeforeAction(true)) << "its wait ran out";
    EXPECT_EQ(m_battle.quickStage, 0) << "its own request is withdrawn";
    EXPECT_EQ(m_battle.quickRequester, nullptr);
    EXPECT_EQ(f->taskId, 70);

    // Another fighter's running display: it stays, and the fighter waits a
    // second with its task reset.
    m_battle.requestQuickDisplay(other, 0.5f);
    m_battle.quickStage = 2;
    EXPECT_TRUE(ai.waitBeforeAction(true));
    EXPECT_EQ(m_battle.quickStage, 2);
    EXPECT_EQ(m_battle.quickRequester, other);
    EXPECT_EQ(ai.waitTimer, 1.0f);
    EXPECT_EQ(f->taskId, 0);
    EXPECT_FLOAT_EQ(f->workTime, 1.0f / 60.0f);
    m_battle.resetQuickDisplay();
}

TEST_F(BattleActionCosts, MasterQuartzQuartzAndBraveOrderChangeTheWait) {
    BattleCharWork* f = fighter(1, 100);
    // Kind 36 (1, 2) halves an S-craft's wait.
    quartzEffects(0, kMain, {{36, {1, 2, -1}}, {73, {10, 1.5f, -1}}});
    equipMaster(f, kMain, 0);
    const BattleActionRow* sCraft = row(f, 400, 31, 0, 10);
    EXPECT_EQ(wait(f, sCraft), 5);
    EXPECT_TRUE(logged(2, "★Ｓクラフト使用後の硬直時間減少1／2"));
    // Kind 73 with p2 1.5 on a damaging normal attack: 150 / 100 reduced to 3 / 2.
    const BattleActionRow* attack = row(f, 401, 1, 0, 10);
    f->aiWork->current = attack;
    EXPECT_EQ(wait(f, attack), 15);
    f->magicWork->masterQuartzEnabled = 0;
    EXPECT_EQ(wait(f, attack), 10) << "switched off";
    f->magicWork->masterQuartzEnabled = 1;
    // A master-quartz value that is no number cuts to 0 and changes nothing.
    quartzEffects(0, kMain, {{36, {std::numeric_limits<float>::quiet_NaN(), 2, -1}}});
    EXPECT_EQ(wait(f, sCraft), 10);

    // A quartz of the action's element with 334 (1, 100): a charged craft's
    // wait may come to 0, an arts' never does.
    f->quartz[2] = 700;
    BattleActionRow* charged = row(f, 402, 23, 0, 10);
    charged->data.element = 3;
    EXPECT_EQ(wait(f, charged), 0);
    BattleActionRow* arts = row(f, 403, 20, 0, 10);
    arts->data.element = 3;
    EXPECT_EQ(wait(f, arts), 1);

    // The brave order's 304 at 10 % turns 3 into 1.
    BattleBraveOrder order(&m_battle);
    order.order.orderId = 1;
    order.order.effects[0] = {304, 10};
    m_battle.braveOrder = &order;
    BattleCharWork* g = fighter(2, 100);
    EXPECT_EQ(wait(g, row(g, 404, 1, 0, 3)), 1);
    EXPECT_TRUE(logged(2, "待機AT：ブレイブオーダー補正後：3 -> 1(x10％)\n"));
    m_battle.braveOrder = nullptr;
}

TEST_F(BattleActionCosts, TheEpRule) {
    BattleCharWork* member = fighter(1, 10);
    member->status.maxEp = 60;
    member->status.ep = 60;
    const BattleActionRow* arts = row(member, 500, 20, 40);
    const BattleActionRow* lost = row(member, 501, 21, 0);
    const BattleActionRow* sCraft = row(member, 502, 31, 40);
    EXPECT_EQ(member->magicWork->epCost(arts, false), 40);
    member->magicWork->epCostOverride = 0;
    EXPECT_EQ(member->magicWork->epCost(arts, true), 0) << "an override of 0 frees a party member's arts";
    EXPECT_EQ(member->magicWork->epCost(arts, false), 40) << "only when asked to use it";
    member->magicWork->epCostOverride = -1;
    BattleCharWork* enemy = fighter(2, 10, true);
    EXPECT_EQ(enemy->magicWork->epCost(row(enemy, 503, 20, 40), false), 0) << "an enemy's arts cost nothing";
    giveBonus(member, 16);
    EXPECT_EQ(member->magicWork->epCost(arts, false), 0) << "bonus 16 frees arts";
    EXPECT_EQ(member->magicWork->epCost(sCraft, false), 40) << "but never an S-craft";
    giveBonus(member, 0);

    // Kind 74 multiplies a damaging arts' cost; a lost arts stays at most the maximum EP.
    quartzEffects(0, kMain, {{74, {20, 3.0f, -1}}});
    equipMaster(member, kMain, 0);
    EXPECT_EQ(member->magicWork->epCost(arts, false), 120);
    EXPECT_EQ(member->magicWork->epCost(lost, false), 60);
    EXPECT_TRUE(logged(2, "消費EP-ロストアーツ補正：180 ⇒ 60\n"));
    member->magicWork->epCostOverride = 500;
    EXPECT_EQ(member->magicWork->epCost(lost, true), 60) << "the cap holds for an override too";
    quartzEffects(0, kMain, {{74, {20, 1e30f, -1}}});
    EXPECT_EQ(member->magicWork->epCost(arts, false), 0xFFFF) << "a huge factor saturates";
}

TEST_F(BattleActionCosts, ReachEffectLimitsListsAndCentre) {
    BattleCharWork* f = fighter(1, 10);
    MagicData& a = f->magicWork->action;
    a.id = 10;
    a.category = 1;
    EXPECT_EQ(f->magicWork->itemRange(), 0.0f) << "reach 0 stays 0";
    a.setReach(2);
    const float radius = f->getRadius();
    EXPECT_FLOAT_EQ(f->magicWork->itemRange(), 2.0f + std::max(radius - 0.5f, 0.0f));
    a.flags = 0x4;
    EXPECT_FLOAT_EQ(f->magicWork->itemRange(), 2.0f) << "an action on the user gets no radius";

    // bt_damage_enable.
    a.effects[0].type = 1;
    a.effects[1].type = 131;
    a.name.assign("Slash");
    f->magicWork->enableDamageEffect(77);
    EXPECT_EQ(f->magicWork->damageEnable.count(), 0u);
    EXPECT_TRUE(logged(6, "MAGADD_77): 技「Slash」の効果と同じものを指定してください。"));
    f->magicWork->enableDamageEffect(131);
    f->magicWork->enableDamageEffect(131);
    ASSERT_EQ(f->magicWork->damageEnable.count(), 1u);
    ASSERT_EQ(f->magicWork->damageEnableExtra.count(), 2u);
    EXPECT_EQ(f->magicWork->damageEnableExtra[0], 100);
    EXPECT_EQ(f->magicWork->damageEnableExtra[1], 102);
    EXPECT_TRUE(f->magicWork->isEffectActive(102));
    EXPECT_FALSE(f->magicWork->isEffectActive(1)) << "only the listed kinds act now";

    // The script's lists: groups 4 and 5 split the characters.
    BattleCharWork* reserve = fighter(2, 10);
    BattleCharWork* enemy = fighter(3, 10, true);
    ASSERT_TRUE(m_battle.activeParty.append(f));
    ASSERT_TRUE(m_battle.reserveParty.append(reserve));
    EXPECT_TRUE(f->magicWork->scriptCharListStep(1, 4));
    ASSERT_EQ(f->magicWork->scriptCharList.count(), 1u);
    EXPECT_EQ(f->magicWork->scriptCharList[0], enemy);
    EXPECT_TRUE(f->magicWork->scriptCharListStep(1, 5));
    EXPECT_TRUE(f->magicWork->scriptCharListStep(1, 3)) << "present ones are not added twice";
    EXPECT_EQ(f->magicWork->scriptCharList.count(), 3u);
    EXPECT_TRUE(f->magicWork->scriptCharListStep(3, 0));
    EXPECT_TRUE(f->magicWork->scriptCharListStep(3, 0));
    EXPECT_FALSE(f->magicWork->scriptCharListStep(3, 0));
    f->magicWork->collectCharacters(9);
    EXPECT_EQ(f->magicWork->scriptCharList.count(), 3u) << "another group adds nothing";

    // The targets' centre.
    m_models[1]->setPosition(Zizuz::Math::Vector3(2.0f, 4.0f, 0.0f));
    m_models[2]->setPosition(Zizuz::Math::Vector3(4.0f, 2.0f, 2.0f));
    Zizuz::Math::Vector3 centre;
    (void)f->magicWork->targetsCentre(centre, 0);
    EXPECT_EQ(centre.getX(), 0.0f) << "no target: zero";
    ASSERT_TRUE(f->magicWork->targets.append(reserve));
    ASSERT_TRUE(f->magicWork->targets.append(enemy));
    (void)f->magicWork->targetsCentre(centre, 0xfff2);
    EXPECT_FLOAT_EQ(centre.getX(), 3.0f);
    EXPECT_FLOAT_EQ(centre.getY(), 0.0f) << "mode 0xfff2 puts it on height 0";
    EXPECT_FLOAT_EQ(centre.getZ(), 1.0f);
}

}  // namespace
