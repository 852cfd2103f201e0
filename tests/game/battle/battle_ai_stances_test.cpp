// Giant-robot stances on the arena (battle_ai_arena.h): the partner unit
// that only waits, the next stance named and refused when nobody stands,
// the answers of the targets to a blow (counter, guard, broken), the end of
// a stance turn that starts the next stance, and the link follow-ups of
// both sides with the enemy side's brave points.
#include "tests/game/battle/battle_ai_arena.h"

#include <cstdio>
#include <string>

#include "game/app/kx3_app.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"

namespace {

// Puts one enemy robot and one party unit on the bar of a giant-robot battle and calls their AI
// controllers directly, without running frames. predictStance answers through its out value or
// through the low ownerFlags bits of the targets; endStanceTurn and robotLinkFollowUp leave their
// result in the fighter's task, AI state and prepared action, where the tests read it. The
// giant-robot flag and the enemy's brave points live in the shared battle object, so SetUp raises
// the flag and TearDown lowers it again.
class AiStances : public BattleTest::AiArena {
protected:
    static constexpr std::uint16_t kStance = 1001;
    static constexpr std::uint16_t kLinkMove = 15100;
    static constexpr std::uint16_t kRushMove = 15101;

    void SetUp() override {
        AiArena::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // check the body would go on with a half-built arena.
        if (HasFatalFailure()) {
            return;
        }
        robot = aiFighter({.id = 11, .x = 0.0f, .z = 4.0f, .enemy = true});
        unit = aiFighter({.id = 1, .x = 1.5f, .z = 4.0f});
        ASSERT_NE(unit, nullptr);
        onBar(robot);
        onBar(unit);
        // The stance calls depend on this flag: the first test ends by lowering it and sees
        // predictStance refuse.
        m_battle->setVardanBattle(true);
        // The enemy side may hold up to 5 brave points in this battle.
        m_app.setWork(120, 5);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stopped at a fatal failure, so the battle may
        // be null here.
        if (m_battle != nullptr) {
            m_battle->setVardanBattle(false);
        }
        AiArena::TearDown();
    }
    // Puts the fighter's name into an expected log line. The format must hold exactly one %s; text
    // past 255 bytes is cut, and such a line would no longer match the log.
    std::string named(const char* format, const BattleCharWork* c) const {
        char line[256];
        std::snprintf(line, sizeof line, format, c->statusRow.name.text());
        return line;
    }
    // Reads the gauge back after setting it, so that a value changed by the gauge's upper limit
    // fails here and not later as a puzzling follow-up. The ASSERT leaves only this helper; the
    // calling test runs on with the failure recorded.
    void setEnemyBravePoints(std::uint32_t points) {
        m_battle->linkPoint->setBravePoints(BattleLinkPoint::kEnemyGauge, points);
        ASSERT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kEnemyGauge), points);
    }

    BattleCharWork* robot = nullptr;
    BattleCharWork* unit = nullptr;
};

TEST_F(AiStances, APartnerUnitOnlyWaitsAndNobodyStandingMeansNoStance) {
    unit->workFlags |= BattleCharWork::kVardanPartner;
    // Set beforehand so that a kind which cleared or rewrote these bits would show in the check
    // after the loop.
    unit->ownerFlags = 0x10 | 0x80;
    // An arbitrary start value: the refused kinds must leave the out value alone, so it still has
    // to be 77 after the loop.
    std::int32_t stance = 77;
    for (const std::int32_t kind : {1, 2, 6, 7, 8, 9, 10, 11}) {
        EXPECT_FALSE(unit->aiWork->predictStance(kind, unit, &stance)) << kind;
    }
    EXPECT_EQ(unit->ownerFlags, 0x10u | 0x80u) << "a partner unit's stance bits stay as they were";
    EXPECT_EQ(stance, 77);

    robot->aiWork->nextStanceId = static_cast<std::int16_t>(kStance);
    m_sink.clear();
    EXPECT_TRUE(robot->aiWork->predictStance(BattleAiWork::kStanceNext, robot, &stance));
    EXPECT_EQ(stance, kStance);
    EXPECT_TRUE(logged(2, "  ■" + std::string(robot->statusRow.name.text()) + " の次の構え(1001)\n"));
    EXPECT_FALSE(unit->aiWork->predictStance(BattleAiWork::kStanceNext, unit, &stance)) << "a party unit names none";

    robot->status.hp = 0;
    unit->status.hp = 0;
    m_sink.clear();
    // Replaces the 1001 left by the earlier answer; otherwise a second write of the same id would
    // go unnoticed.
    stance = 5;
    EXPECT_FALSE(robot->aiWork->predictStance(BattleAiWork::kStanceNext, robot, &stance));
    EXPECT_FALSE(robot->aiWork->predictStance(BattleAiWork::kStanceLast, robot, &stance));
    EXPECT_EQ(stance, 5);
    EXPECT_FALSE(logged(2, "の次の構え")) << "nothing written while nobody stands";

    m_battle->setVardanBattle(false);
    // The robot stands again, so its own HP can no longer be what makes the next call refuse.
    robot->status.hp = 100;
    EXPECT_FALSE(robot->aiWork->predictStance(BattleAiWork::kStanceNext, robot, &stance)) << "outside giant robots";
}

// For kStanceReactions the answer goes into the ownerFlags of the attacker's targets: 0x1 guards,
// 0x2 counters, 0x4 is broken. That is why the stance pointer may be null in these calls.
TEST_F(AiStances, TheTargetsAnswerABlowByTheirStances) {
    BattleMagic& work = *robot->magicWork;
    (void)work.targets.append(unit);
    work.action.targetKind() = 11;
    // Left set so that the first case proves the call clears it; the later cases show that it
    // stays clear.
    work.breakOccurred = 1;
    struct Case {
        std::uint32_t stance;
        std::uint8_t kind;
        std::uint16_t effect;
        std::uint32_t reaction;
    };
    const Case cases[] = {
        {0x40, 11, 0, 0x2},    // counter stance: counters
        {0x40, 51, 0, 0x0},    // not a line kind
        {0x40, 11, 192, 0x0},  // nor an action of effect 192
        {0xC0, 53, 0, 0x1},    // not countered, guarded
        {0x80, 11, 0, 0x1},    // guard stance
        {0x00, 11, 0, 0x0},
    };
    for (const Case& c : cases) {
        // 0x4 and 0x20 are stale reactions that the call has to wipe before it answers. In the
        // first case the flags start as 0x64, and under the mask 0x27 only the new 0x2 is left.
        unit->ownerFlags = c.stance | 0x4 | 0x20;
        work.action.targetKind() = c.kind;
        work.action.effects[0].type = c.effect;
        EXPECT_FALSE(robot->aiWork->predictStance(BattleAiWork::kStanceReactions, robot, nullptr));
        EXPECT_EQ(unit->ownerFlags & 0x27u, c.reaction) << std::hex << c.stance << " " << int(c.kind);
        EXPECT_EQ(work.breakOccurred, 0);
    }

    // A party unit's basic attack draws the enemy's attack kind; the top
    // state bit guards whatever is drawn. Weights 10, 0, 0, 0 always draw 0.
    BattleMagic& own = *unit->magicWork;
    own.targets.clear();
    (void)own.targets.append(robot);
    own.action.category = 1;
    // The enemy holds its stance move; its row of attack kinds goes with it.
    robot->aiWork->setAction(giveAction(robot, kStance, 2));
    BattleAttackKindRow kinds;
    kinds.actionId = kStance;
    // One other weight above 0 would make the draw random and the expected reaction uncertain.
    for (float& w : kinds.weights[0]) {
        w = 0.0f;
    }
    kinds.weights[0][0] = 10.0f;
    (void)robot->attackKindRows.pushBack(kinds);
    // The kind held before the call is what gets recorded as seen. Kind 3 leaves bit 0x1 in
    // seenFlags, not 0x8, so the bit is not simply 1 shifted by the kind.
    robot->attackKind = 3;
    // Old guard and counter bits; the answer must replace them, taking 0x3 to 0x4, and not add to
    // them.
    robot->ownerFlags = 0x1 | 0x2;
    m_sink.clear();
    EXPECT_FALSE(unit->aiWork->predictStance(BattleAiWork::kStanceReactions, unit, nullptr));
    EXPECT_EQ(robot->ownerFlags & 0x7u, 0x4u) << "attack kind 0 breaks it";
    EXPECT_TRUE(logged(2, named(" ■%sは崩されるよ\n", robot)));
    EXPECT_EQ(robot->attackKindRows[0].seenFlags, 0x1u) << "kind 3 seen on the stance's row";
    robot->stateFlags |= 0x80000000u;
    EXPECT_FALSE(unit->aiWork->predictStance(BattleAiWork::kStanceReactions, unit, nullptr));
    EXPECT_EQ(robot->ownerFlags & 0x7u, 0x1u) << "the top state bit guards against attack kind 0";
    own.action.category = 20;
    // The top bit has to go first: it would guard again and hide that the arts draw gives no
    // reaction.
    robot->stateFlags &= ~0x80000000u;
    EXPECT_FALSE(unit->aiWork->predictStance(BattleAiWork::kStanceReactions, unit, nullptr));
    EXPECT_EQ(robot->ownerFlags & 0x7u, 0x0u) << "arts draw attack kind 1: nothing";
}

TEST_F(AiStances, TheEndOfAStanceTurnStartsTheNextStance) {
    BattleActionRow* stance = giveAction(robot, kStance, 2);
    stance->data.chargeClass() = 20;
    giveRow(robot, kStance);
    robot->aiWork->nextStanceId = static_cast<std::int16_t>(kStance);
    m_sink.clear();
    robot->aiWork->endStanceTurn(false);
    // -1 means that no stance is waiting. The id is used up when its move starts, so the same
    // stance is not started twice.
    EXPECT_EQ(robot->aiWork->nextStanceId, -1);
    EXPECT_EQ(robot->taskId, 75) << "the stance move runs as task 75";
    EXPECT_EQ(robot->aiWork->state, BattleAiWork::kStateHeld) << "a move with a charge class charges";
    EXPECT_EQ(robot->aiWork->preparedActionId(), kStance);
    ASSERT_FALSE(robot->magicWork->targets.empty());
    EXPECT_EQ(robot->magicWork->targets[0], unit);

    // A fallen unit ends nothing.
    robot->setTask(BattleCharWork::kNoTask);
    // The first call reset the id to -1, so it is given again; it must then survive the call,
    // because a robot at 0 HP returns before using it.
    robot->aiWork->nextStanceId = static_cast<std::int16_t>(kStance);
    robot->status.hp = 0;
    robot->aiWork->endStanceTurn(false);
    EXPECT_EQ(robot->aiWork->nextStanceId, static_cast<std::int16_t>(kStance));
}

// Follows choice 9 of the enemy side through its outcomes: the link move, the rush, and the chase
// 15052 when the conditions for these fail. Task 22 stands for the link move, 21 for the rush and
// 20 for the chase.
TEST_F(AiStances, AnEnemysLinkMovesAreBoughtWithBravePoints) {
    giveAction(robot, kLinkMove, 11);
    giveAction(robot, kRushMove, 11);
    giveAction(robot, 15052, 11);
    robot->linkMoveId = kLinkMove;
    (void)m_battle->activeParty.append(unit);
    BattleCharWork* second = aiFighter({.id = 2, .x = 2.5f, .z = 4.0f});
    ASSERT_NE(second, nullptr);
    onBar(second);
    (void)m_battle->activeParty.append(second);

    // Fewer points than the move costs still buy it. The cost of 22 is taken from 3 and stops at
    // 0, where a plain unsigned subtraction would wrap round to a huge count.
    setEnemyBravePoints(3);
    m_sink.clear();
    robot->aiWork->robotLinkFollowUp(9, robot, unit);
    EXPECT_TRUE(logged(2, " ■敵側のリンクアタック BP:3\n"));
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kEnemyGauge), 0u) << "22 spent, not below 0";
    EXPECT_EQ(robot->aiWork->preparedActionId(), kLinkMove);
    EXPECT_EQ(robot->taskId, 22);

    // Two able party units are needed: a craft-sealed one leaves one.
    ASSERT_TRUE(second->magicWork->addCondition(0x2, false, 3, 0, 100));
    // The gauge is at its limit of 5, so a lack of points cannot be the reason for the chase. The
    // chase costs nothing, and the 5 points remain.
    setEnemyBravePoints(5);
    robot->aiWork->robotLinkFollowUp(9, robot, unit);
    EXPECT_EQ(robot->aiWork->preparedActionId(), 15052) << "the chase instead";
    EXPECT_EQ(robot->taskId, 20);
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kEnemyGauge), 5u);

    // With a rush of its own the link move is not used; the rush needs 2.
    robot->rushMoveId = kRushMove;
    // The second unit is still sealed, so the rush, unlike the link move, does not need two able
    // party units. At 1 point it is refused; at 2 it starts and leaves 2 - 2 = 0.
    setEnemyBravePoints(1);
    robot->aiWork->robotLinkFollowUp(9, robot, unit);
    EXPECT_EQ(robot->aiWork->preparedActionId(), 15052) << "a rush at 1 brave point falls back to the chase";
    setEnemyBravePoints(2);
    robot->aiWork->robotLinkFollowUp(9, robot, unit);
    EXPECT_EQ(robot->aiWork->preparedActionId(), kRushMove);
    EXPECT_EQ(robot->taskId, 21);
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kEnemyGauge), 0u);

    // A fallen link target gives way to the first standing target; the
    // guarding targets are told to guard.
    unit->status.hp = 0;
    // Both units are listed in a fixed order with the fallen one first, so taking the first entry
    // without looking at its HP would pick the wrong target.
    robot->magicWork->targets.clear();
    (void)robot->magicWork->targets.append(unit);
    (void)robot->magicWork->targets.append(second);
    // Only the guard stance bit is set; the reaction bit 0x1 checked below therefore comes from
    // the follow-up itself.
    second->ownerFlags = 0x80;
    setEnemyBravePoints(0);
    m_sink.clear();
    robot->aiWork->robotLinkFollowUp(9, robot, unit);
    EXPECT_EQ(robot->magicWork->currentTarget, second);
    EXPECT_EQ(second->ownerFlags & 0x1u, 0x1u);
    EXPECT_TRUE(logged(2, named(" ■%sはガードするよ\n", second)));
}

TEST_F(AiStances, APartyUnitsFollowUpsByTheChoice) {
    giveAction(unit, kLinkMove, 11);
    giveAction(unit, kRushMove, 11);
    giveAction(unit, 15052, 11);
    unit->linkMoveId = kLinkMove;
    unit->rushMoveId = kRushMove;
    // The untouchable bit would normally keep the robot from being aimed at. The follow-up has to
    // reach it all the same and leave the bit set when it returns.
    robot->stateFlags |= 0x10;
    struct Case {
        std::int32_t choice;
        std::uint16_t move;
        std::uint8_t task;
    };
    // Choices 6 and 8 both end in the chase, although the unit owns a link move and a rush.
    const Case cases[] = {{9, kLinkMove, 22}, {7, kRushMove, 21}, {6, 15052, 20}, {8, 15052, 20}};
    for (const Case& c : cases) {
        // Each pass starts from state 7, so the 9 checked below was written by this call and is
        // not left over from the pass before.
        unit->aiWork->state = 7;
        unit->aiWork->robotLinkFollowUp(c.choice, unit, robot);
        EXPECT_EQ(unit->aiWork->preparedActionId(), c.move) << c.choice;
        EXPECT_EQ(unit->taskId, c.task) << c.choice;
        EXPECT_EQ(unit->aiWork->state, 9u) << c.choice;
        EXPECT_EQ(unit->magicWork->currentTarget, robot) << c.choice;
        EXPECT_NE(robot->stateFlags & 0x10u, 0u) << "the untouchable bit comes back";
    }
}

}  // namespace
