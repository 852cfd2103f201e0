// Who an action may choose and catch: the selection test as one table of
// flags, sides and states; the area and target-kind changes of weapons,
// master quartz and quartz; the physical-to-magic swap; the target point
// with its followers; and collecting the targets with their AT delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/tables/data_table_base.h"
#include "game/tables/status_table.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Puts fighters at chosen places and builds actions from a few fields, so a test can place
// somebody just inside or outside an area and compare the answer.
class BattleTargets : public BattleTest::BattleRulesFixture {
protected:
    // Three extra rows for the item table, which the tests put on by id: 800 as weapon, 801 as
    // accessory, 802 as quartz.
    void moreItems(std::vector<TblTool::Row>& items) override {
        // A weapon of target kind 11, a delay accessory and two quartz that
        // change a craft's target kind.
        items.push_back(TblTool::schemaRow("item", {{"id", N{800}}, {"category", N{192}}, {"area", N{11}}}));
        // The 3 is what the accessory adds to a target's delay: in the delay test a place of 4 is
        // previewed as 7.
        items.push_back(TblTool::schemaRow("item", {{"id", N{801}}, {"category", N{192}}, {"effect0Type", N{22}},
                                                    {"effect0Value1", N{3}}}));
        items.push_back(TblTool::schemaRow("item", {{"id", N{802}}, {"category", N{200}}, {"effect1Type", N{345}}}));
    }
    // A fighter at (x, z) of the radius on the bar.
    BattleCharWork* at(std::uint16_t id, float x, float z, bool enemy = false, float radius = 0.5f) {
        // fighter() leaves the model of the new fighter at the end of m_models, so the position
        // must be set before another fighter is made.
        BattleCharWork* c = fighter(id, 10, enemy);
        m_models.back()->setPosition(Vector3(x, 0.0f, z));
        // With scale 1 the width factor alone gives the radius used in the distance checks.
        c->statusRow.setParamFloat(StatusData::kScale, 1.0f);
        c->statusRow.setParamFloat(StatusData::kWidthFactor, radius);
        return c;
    }
    // Starts from a cleared action and sets what the tests vary. The kind, area and height
    // accessors hand out references, so they are written through. Five units up and down keep
    // height from deciding anything on this flat ground.
    MagicData action(std::uint8_t category, std::uint8_t kind, const char* letters, float area = 0.0f,
                     std::uint32_t reach = 0) {
        MagicData a;
        a.clear();
        a.id = 100;
        a.category = category;
        a.targetKind() = kind;
        a.flags = parseFlagLetters(letters);
        a.areaSize() = area;
        a.setReach(reach);
        a.heightReachUp() = 5.0f;
        a.heightReachDown() = -5.0f;
        return a;
    }
};

TEST_F(BattleTargets, WhoMayBeChosen) {
    BattleCharWork* user = at(1, 0, 0);
    BattleCharWork* ally = at(2, 1, 0);
    BattleCharWork* enemy = at(100, 2, 0, true);
    enum Who { kSelf, kAlly, kEnemy };
    // The fields are filled by position and chosen defaults to false, so a row that stops early
    // expects a refusal.
    struct Case {
        const char* letters;
        Who who;
        std::uint32_t cond = 0;
        std::uint32_t cond2 = 0;
        std::uint32_t state = 0;
        bool down = false;
        bool offField = false;
        bool reserve = false;
        bool userConfused = false;
        bool chosen = false;
    };
    // As the rows show, M admits the user, P its own side and E the other side. R adds the fallen
    // and U a reserve member off the field, though U alone does not admit one who is also down.
    // State 0x10 is refused unless H is given, while 0x10000000 is refused when X is given.
    const Case cases[] = {
        {"M", kSelf, 0, 0, 0, false, false, false, false, true},
        {"M", kAlly},
        {"M", kEnemy},
        {"ME", kSelf, 0, 0, 0, false, false, false, false, true},
        {"ME", kEnemy, 0, 0, 0, false, false, false, false, true},
        {"ME", kAlly},
        {"E", kSelf},
        {"P", kAlly, 0, 0, 0, false, false, false, false, true},
        {"P", kEnemy},
        {"E", kEnemy, 0, 0, 0, false, false, false, false, true},
        {"PE", kAlly, 0, 0, 0, false, false, false, false, true},
        {"E", kEnemy, 0, 0, 0, true},
        {"ER", kEnemy, 0, 0, 0, true, false, false, false, true},
        {"P", kAlly, 0, 0, 0, false, true},
        // Off the field and in no reserve: the special lists turn it away unless H.
        {"PR", kAlly, 0, 0, 0, false, true},
        {"PRH", kAlly, 0, 0, 0, false, true, false, false, true},
        {"PU", kAlly, 0, 0, 0, false, true, true, false, true},
        {"PU", kAlly, 0, 0, 0, true, true, true},
        {"E", kEnemy, 0, COND2_HIDDEN},
        {"E", kEnemy, COND_CLING},
        {"E", kEnemy, COND_VANISH},
        {"E", kEnemy, COND_STEALTH},
        {"P", kAlly, COND_STEALTH, 0, 0, false, false, false, false, true},
        {"P", kAlly, COND_STEALTH, 0, 0, false, false, false, true},
        // 0x20000 on the candidate exchanges the sides of the flags.
        {"E", kAlly, 0, 0x20000, 0, false, false, false, false, true},
        {"E", kEnemy, 0, 0x20000},
        {"E", kEnemy, 0, 0, 0x10},
        {"EH", kEnemy, 0, 0, 0x10, false, false, false, false, true},
        {"EX", kEnemy, 0, 0, 0x10000000},
        {"E", kEnemy, 0, 0, 0x10000000, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " who " + std::to_string(c.who) + " cond " + std::to_string(c.cond) +
                     " cond2 " + std::to_string(c.cond2) + " state " + std::to_string(c.state));
        BattleCharWork* candidate = c.who == kSelf ? user : c.who == kAlly ? ally : enemy;
        const Vector3 home = candidate->getPosition();
        // The state bits of a case are added to those the fighter already has, so the old value is
        // kept and put back afterwards.
        const std::uint32_t keptState = candidate->stateFlags;
        candidate->stateFlags |= c.state;
        if (c.cond != 0) {
            ASSERT_TRUE(candidate->magicWork->addCondition(c.cond, false, 3, 0, 100));
        }
        if (c.cond2 != 0) {
            // The second argument picks the set of conditions: false for those in cond, true for
            // those in cond2. The curing below therefore needs both calls.
            ASSERT_TRUE(candidate->magicWork->addCondition(c.cond2, true, 3, 0, 100));
        }
        if (c.userConfused) {
            ASSERT_TRUE(user->magicWork->addCondition(COND_CONFUSE, false, 3, 0, 100));
        }
        // Here hp 0 alone makes the candidate count as down; no death condition is added.
        candidate->status.hp = c.down ? 0 : 100;
        if (c.offField) {
            candidate->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
        }
        if (c.reserve) {
            ASSERT_TRUE(m_battle.reserveParty.append(candidate));
        }
        // Category 0 with reach 0 sets no distance limit here: the enemy two units away is still
        // chosen, so flags, sides and states decide these cases.
        user->magicWork->action = action(0, 11, c.letters);
        EXPECT_EQ(isPossibleSelect(*user->magicWork, candidate, user->magicWork->action.flags, false), c.chosen);
        // The same three fighters serve every row, so both condition sets, state, hp, place and
        // reserve list are put back before the next one. The result of the removal is dropped
        // because few rows add the candidate to the reserve.
        candidate->magicWork->cureCondition(0xFFFFFFFFu, false);
        candidate->magicWork->cureCondition(0xFFFFFFFFu, true);
        user->magicWork->cureCondition(0xFFFFFFFFu, false);
        candidate->stateFlags = keptState;
        candidate->status.hp = 100;
        candidate->chara->setPosition(home);
        (void)m_battle.reserveParty.remove(candidate);
    }
    // The reach part: kind 11 within reach less the candidate's radius; kind 17
    // inside the sphere about the user; kinds 29-32 always.
    user->magicWork->action = action(1, 11, "E", 0.0f, 2);
    // The enemy is 2 away with radius 0.5, and 2 - 0.5 = 1.5 lies within reach 2. Moved to 3 it is
    // 2.5 away by the same count and out of reach.
    EXPECT_TRUE(isPossibleSelect(*user->magicWork, enemy, user->magicWork->action.flags, false));
    enemy->chara->setPosition(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(isPossibleSelect(*user->magicWork, enemy, user->magicWork->action.flags, false));
    EXPECT_TRUE(isPossibleSelect(*user->magicWork, enemy, user->magicWork->action.flags, true)) << "reach skipped";
    // The area is a full width: 6 extends 3 units from the user, where the enemy stands. Area 4
    // extends 2, and even with the enemy's radius it gives 2.5, short of 3.
    user->magicWork->action = action(1, 17, "E", 6.0f);
    EXPECT_TRUE(isPossibleSelect(*user->magicWork, enemy, user->magicWork->action.flags, false));
    user->magicWork->action = action(1, 17, "E", 4.0f);
    EXPECT_FALSE(isPossibleSelect(*user->magicWork, enemy, user->magicWork->action.flags, false));
    user->magicWork->action = action(1, 31, "E");
    EXPECT_TRUE(isPossibleSelect(*user->magicWork, enemy, user->magicWork->action.flags, false));
}

// setTableData with true copies the table's action into the fighter's work and adjusts that copy
// by equipment, master quartz, status and quartz. Each block below changes one of these sources.
TEST_F(BattleTargets, TheAreaAndTargetKindForTheUser) {
    quartzEffects(0, kMain, {{58, {2, -1, -1}}});
    BattleCharWork* member = at(1, 0, 0);
    BattleCharWork* enemy = at(100, 3, 0, true);
    equipMaster(member, kMain, 0);
    // Too small an area is none, and takes no master-quartz bonus.
    MagicData arts = action(20, 15, "EQ", 0.000005f);
    member->magicWork->setTableData(arts, true);
    // Exactly 0 also shows that the bonus of 2 was left out; otherwise the area would be slightly
    // above 2.
    EXPECT_EQ(member->magicWork->action.areaSize(), 0.0f);
    arts.areaSize() = 3.0f;
    member->magicWork->setTableData(arts, true);
    EXPECT_EQ(member->magicWork->action.areaSize(), 5.0f) << "kind 58 adds its first value";
    EXPECT_TRUE(logged(2, "範囲 3 -> 5\n"));
    member->magicWork->masterQuartzEnabled = 0;
    // The same arts gives 3 again, because the bonus went into the fighter's copy and not into the
    // action passed in.
    member->magicWork->setTableData(arts, true);
    EXPECT_EQ(member->magicWork->action.areaSize(), 3.0f) << "switched off";
    member->magicWork->masterQuartzEnabled = 1;

    // N: the weapon's kind and the status's area; an enemy's kind 11 with an area above 1 becomes 13.
    for (BattleCharWork* c : {member, enemy}) {
        c->equipment[0] = 800;
        c->status.sizeB = 2;
        // Kind 10 and area 1 go in. The weapon makes the kind 11 and the status makes the area 2;
        // for the enemy, 2 is above 1, so kind 11 goes on to 13.
        c->magicWork->setTableData(action(1, 10, "EN", 1.0f), true);
    }
    EXPECT_EQ(enemy->magicWork->action.targetKind(), 13);
    EXPECT_EQ(member->magicWork->action.targetKind(), 11) << "a party member's stays 11";
    EXPECT_EQ(enemy->magicWork->action.areaSize(), 2.0f);
    EXPECT_EQ(enemy->magicWork->action.angle(), 90.0f) << "no angle reads 90";

    // Quartz 345 turns a damaging craft's kind.
    member->quartz[2] = 802;
    struct Case {
        std::uint8_t kind;
        std::uint8_t after;
        float area;
    };
    // Kinds 12, 14 and 30 become 10, and 13 and 17 become 11, with the area kept. Kinds 16, 18 and
    // 20 keep their kind, and their area of 3 is cut instead.
    const Case cases[] = {{12, 10, 3.0f}, {14, 10, 3.0f}, {30, 10, 3.0f}, {16, 16, 1.4f}, {18, 18, 1.0f},
                          {20, 20, 1.0f}, {13, 11, 3.0f}, {17, 11, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        MagicData craft = action(30, c.kind, "E", 3.0f);
        // An effect of type 1 makes the craft a damaging one, the sort this quartz works on.
        craft.effects[0].type = 1;
        member->magicWork->setTableData(craft, true);
        EXPECT_EQ(member->magicWork->action.targetKind(), c.after);
        EXPECT_FLOAT_EQ(member->magicWork->action.areaSize(), c.area);
    }
}

TEST_F(BattleTargets, ThePhysicalToMagicSwap) {
    // The status table's type byte of the character picks the swap.
    auto table = std::make_unique<StatusTable>();
    StatusData row;
    row.chrId = 7;
    row.bytesB[0] = 1;
    ASSERT_EQ(table->statusRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    // The app gets a plain pointer while the table stays owned by this test, so the pointer is
    // cleared at the end before the table is destroyed.
    m_app.getTables().status = table.get();
    BattleCharWork* c = at(7, 0, 0);
    MagicData attack = action(1, 11, "E");
    attack.effects[0].type = 1;
    // Slots 0 and 2 are filled and slot 1 is left out, which shows that the swap does not stop at
    // the first slot.
    attack.effects[2].type = 1;
    c->magicWork->setTableData(attack, true);
    EXPECT_EQ(c->magicWork->action.effects[0].type, 3);
    EXPECT_EQ(c->magicWork->action.effects[2].type, 3);
    EXPECT_TRUE(logged(2, "setTableData():タイプ1 :物理攻撃から魔法攻撃に差し替えました。(chrid:7)"));
    // A copy of attack still has type 1 in both slots, because the swap was made in the fighter's
    // work.
    MagicData item = attack;
    item.category = 130;
    c->magicWork->setTableData(item, true);
    EXPECT_EQ(c->magicWork->action.effects[0].type, 1) << "items keep their effects";
    c->magicWork->setTableData(attack, false);
    EXPECT_EQ(c->magicWork->action.effects[0].type, 1) << "without adjusting: a plain copy";
    m_app.getTables().status = nullptr;
}

TEST_F(BattleTargets, TheTargetPointReachesEveryFollowerOnce) {
    BattleCharWork* lead = at(1, 0, 0);
    BattleCharWork* first = at(2, 2, 0);
    BattleCharWork* second = at(3, 0, 2);
    // The point is passed along these links: from lead to first and from first to second.
    lead->follower = first;
    first->follower = second;
    const Vector3 point(4.0f, 0.0f, 4.0f);
    lead->magicWork->setTargetPoint(&point);
    for (BattleCharWork* c : {lead, first, second}) {
        EXPECT_EQ(c->magicWork->targetPoint.getX(), 4.0f);
    }
    // The direction is the plain difference from the fighter's own place to the point, not brought
    // to length 1: 4 - 0 for lead, 4 - 2 for first, and 4 - 2 along z for second.
    EXPECT_EQ(lead->magicWork->targetDirection.getX(), 4.0f);
    EXPECT_EQ(first->magicWork->targetDirection.getX(), 2.0f);
    EXPECT_EQ(second->magicWork->targetDirection.getZ(), 2.0f) << "three different directions";

    // A follower naming its owner again ends the chain with one line.
    second->follower = lead;
    const Vector3 other(-4.0f, 0.0f, 0.0f);
    lead->magicWork->setTargetPoint(&other);
    EXPECT_EQ(second->magicWork->targetPoint.getX(), -4.0f);
    EXPECT_TRUE(logged(1, "follower chain of 1 returns to a fighter already aimed (1)"));
    second->follower = nullptr;

    // Kind 20 keeps its offset from the user as the user moves.
    lead->magicWork->action = action(1, 20, "E");
    lead->magicWork->setTargetPoint(&point);
    m_models[0]->setPosition(Vector3(1.0f, 0.0f, 0.0f));
    lead->magicWork->refreshTargetPoint();
    EXPECT_EQ(lead->magicWork->targetPoint.getX(), 5.0f);
    EXPECT_EQ(lead->magicWork->targetPoint.getZ(), 4.0f);
    // The fighters are the battle's: a follow link would release them twice.
    lead->follower = nullptr;
    first->follower = nullptr;
}

// Nobody calls refreshTargetPoint here: the fighter's own update must do it while an action is
// set.
TEST_F(BattleTargets, TheFightersFrameUpdateKeepsTheAimOnAMovingTarget) {
    BattleCharWork* user = at(1, 0, 0);
    BattleCharWork* enemy = at(100, 3, 0, true);
    BattleMagic& work = *user->magicWork;
    work.action = action(1, 10, "E");
    work.currentTarget = enemy;
    const Vector3 first = enemy->getPosition();
    work.setTargetPoint(&first);
    // The enemy was made last, so the last model is its own.
    m_models.back()->setPosition(Vector3(3.0f, 0.0f, 6.0f));
    user->update(1.0f / 30.0f);
    EXPECT_EQ(work.targetPoint.getZ(), 6.0f) << "the point follows the target each frame";
    EXPECT_EQ(work.targetDirection.getZ(), 6.0f);
    // Without an action the point stays where it was.
    work.action.clear();
    m_models.back()->setPosition(Vector3(3.0f, 0.0f, -2.0f));
    user->update(1.0f / 30.0f);
    EXPECT_EQ(work.targetPoint.getZ(), 6.0f);
}

// Area 3 gives 3 / 2 = 1.5, plus radius 0.5 makes 2. About the point at x 5 that takes in near at
// distance 1 and edge at 1.9, and leaves out far at 2.1. The ally stands inside but is not
// admitted by E.
TEST_F(BattleTargets, CollectingTheTargetsOfAnArea) {
    BattleCharWork* user = at(1, 0, 0);
    BattleCharWork* ally = at(2, 5.2f, 0);
    BattleCharWork* near = at(100, 4.0f, 0, true);
    BattleCharWork* edge = at(101, 6.9f, 0, true);
    BattleCharWork* far = at(102, 7.1f, 0, true);
    BattleMagic& work = *user->magicWork;
    work.action = action(20, 15, "E", 3.0f, 10);
    const Vector3 point(5.0f, 0.0f, 0.0f);
    work.setTargetPoint(&point);
    work.collectTargets(true);
    std::vector<BattleCharWork*> got(work.targets.begin(), work.targets.end());
    EXPECT_EQ(got, (std::vector<BattleCharWork*>{near, edge})) << "within area / 2 + radius of the point";
    work.currentTarget = edge;
    // Kind 13 measures from the current target at 6.9: far is 0.2 away and comes in, near is 2.9
    // away and drops out.
    work.action.targetKind() = 13;
    work.collectTargets(true);
    ASSERT_EQ(work.targets.count(), 2u);
    EXPECT_EQ(work.targets[0], edge) << "the current target first";
    EXPECT_EQ(work.targets[1], far);

    // A confused owner's side flags are gone: the ally in the area is caught.
    ASSERT_TRUE(user->magicWork->addCondition(COND_CONFUSE, false, 3, 0, 100));
    // The ally at 5.2 is 1.7 from the current target, so distance admits it and the side was all
    // that kept it out before.
    work.collectTargets(true);
    EXPECT_TRUE(work.targets.contains(ally));
    user->magicWork->cureCondition(COND_CONFUSE, false);

    // A target taken in: the take-in list, no delay.
    ASSERT_TRUE(near->magicWork->addCondition(COND_CLING, false, 3, 0, 100));
    ASSERT_TRUE(work.takenIn.append(near));
    // Edge is 2.9 from near, the new current target, and so outside the area; finding it among the
    // targets shows that they came from the list.
    ASSERT_TRUE(work.takenIn.append(edge));
    work.currentTarget = near;
    // A delay of 7 is put in so that an unwanted change to the bar would show in the two values
    // saved below.
    work.action.effects[0] = MagicEffect{22, 0, 999, 999, {0, 7, 0}};
    m_bar->currentActor = user;
    const std::int32_t place = main(near)->delay;
    const std::int32_t preview = second(near)->extraDelay;
    work.collectTargets(false);
    EXPECT_EQ(work.targets.count(), 2u);
    EXPECT_TRUE(work.targets.contains(edge)) << "the take-in list";
    EXPECT_EQ(main(near)->delay, place);
    EXPECT_EQ(second(near)->extraDelay, preview) << "the AT bar untouched";
}

// main() gives the icon with a fighter's real place on the bar and second() the one with the
// preview. Places 4 and 6 are the base of the sums below.
TEST_F(BattleTargets, TheDelayOfTheTargets) {
    BattleCharWork* user = at(1, 0, 0);
    BattleCharWork* enemy = at(100, 1.0f, 0, true);
    BattleCharWork* strong = at(101, 1.0f, 1.0f, true);
    m_bar->currentActor = user;
    m_bar->moveIcon(enemy, 4, false, false);
    m_bar->moveIcon(strong, 6, false, false);
    BattleMagic& work = *user->magicWork;

    // A normal attack with a delay accessory (kind 22, param2 3) and no delay of its own.
    user->equipment[3] = 801;
    work.action = action(1, 11, "E", 0.0f, 2);
    work.currentTarget = enemy;
    work.collectTargets(false);
    ASSERT_EQ(work.targets.count(), 1u);
    EXPECT_EQ(second(enemy)->extraDelay, 7) << "its place 4 plus 3";
    // Taken off again, or its 3 would also enter the sums that follow.
    user->equipment[3] = BattleCharWork::kNoItem;

    // A strong enemy (strong-enemy percent 50): 10 becomes 5, 1 stays 1.
    strong->stateFlags |= 0x80000;
    // Kind 29 takes both enemies without a current target, area or reach, so one call shows the
    // plain and the reduced delay.
    work.action = action(20, 29, "E");
    work.currentTarget = nullptr;
    work.action.effects[0] = MagicEffect{22, 0, 999, 999, {0, 10, 0}};
    work.collectTargets(false);
    ASSERT_EQ(work.targets.count(), 2u);
    // The sum starts from the real place 4 and not from the earlier preview of 7, which would give
    // 17.
    EXPECT_EQ(second(enemy)->extraDelay, 14) << "before the strong enemy: 4 + 10";
    EXPECT_EQ(second(strong)->extraDelay, 11) << "6 + 5";
    EXPECT_TRUE(logged(2, "への遅延を50％ダウン(10 -> 5)\n"));
    // Half of 1 is 0 in whole numbers, so the reduced delay is raised to at least 1.
    work.action.effects[0].values[1] = 1;
    // Takes the old preview of 11 away, so the 7 checked next has to come from this call.
    m_bar->placePreview(strong, -1, false, true);
    work.collectTargets(false);
    EXPECT_EQ(second(strong)->extraDelay, 7) << "6 + max(1 x 50 / 100, 1)";

    // A random spread from data of 0 or below adds nothing.
    work.action.effects[0].values[1] = 2;
    work.action.effects[0].values[2] = -5;
    work.collectTargets(false);
    // Place 4 plus the fixed 2 gives 6; the -5 neither shortens the delay nor is used as a random
    // range.
    EXPECT_EQ(second(enemy)->extraDelay, 6);

    // Kind 73: the targets go to the front (at their random offset, none
    // here) and the previews become their places.
    work.action.effects[1].type = 73;
    work.collectTargets(false);
    EXPECT_EQ(main(enemy)->delay, 0);
    EXPECT_EQ(main(strong)->delay, 0);
    // An extraDelay of -1 means that no preview is left, since the place it stood for has been
    // taken.
    EXPECT_EQ(second(enemy)->extraDelay, -1) << "committed";
}

}  // namespace
