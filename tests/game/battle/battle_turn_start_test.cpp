// The start of a turn for each fighter: the master quartz' CP, EP and HP
// with their trace block, only in a full turn and only for a fighter able
// to act; the actor's own AP and the wait an effect of kind 223 left.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_magic.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

class TurnStart : public BattleTest::BattleRulesFixture {
protected:
    BattleCharWork* member(std::uint16_t id, std::uint16_t quartz) {
        BattleCharWork* c = fighter(id);
        BattleCharWork::CharacterStatus& s = c->getStatus();
        s.maxHp = 200, s.hp = 100, s.maxEp = 100, s.ep = 10, s.maxCp = 200, s.cp = 10;
        equipMaster(c, quartz, 0);
        return c;
    }
};

TEST_F(TurnStart, MasterQuartzGiveCpEpAndHpOnlyInAFullTurnToAFighterThatCanAct) {
    // The main quartz: CP 5.9 (whole part), EP 3, HP 10 percent; the sub
    // quartz heals nothing with a value of 0.
    quartzEffects(0, kMain, {{2, {5.9f, -1, -1}}, {10, {3, -1, -1}}, {9, {10, -1, -1}}});
    quartzEffects(1, kSub, {{9, {0, -1, -1}}, {0, {-1, -1, -1}}, {0, {-1, -1, -1}}});
    struct Case {
        const char* what;
        std::uint16_t quartz;
        bool bonus;
        std::int32_t hp;
        std::int32_t wantHp, wantEp, wantCp;
    };
    const Case cases[] = {
        {"a full turn", kMain, false, 100, 120, 13, 15},
        {"a bonus turn", kMain, true, 100, 100, 10, 10},
        {"a fighter that cannot act", kMain, false, 0, 0, 10, 10},
        {"a heal of 0 percent", kSub, false, 100, 100, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_battle.releaseChars();
        BattleCharWork* f = member(1, c.quartz);
        f->getStatus().hp = c.hp;
        m_log.clear();
        m_battle.startTurn(c.bonus);
        EXPECT_EQ(f->getStatus().hp, c.wantHp);
        EXPECT_EQ(f->getStatus().ep, c.wantEp);
        EXPECT_EQ(f->getStatus().cp, c.wantCp);
        const bool gained = c.wantCp != 10;
        EXPECT_EQ(logged(2, std::string("┌マスタークオーツ(") + f->statusRow.name.text() + ")"), gained);
        if (gained) {
            EXPECT_TRUE(logged(2, "│Gale CP+5\n│Gale EP+3\n│Gale HP+20\n"));
        }
    }
}

TEST_F(TurnStart, TheActorGainsItsApAndOneTurnOffTheWaitOfKind223) {
    quartzEffects(0, kMain, {});
    m_app.setWork(121, 10);
    ItemManager& items = *m_app.getItemManager();
    items.setAP(50, false);
    BattleCharWork* actor = member(1, kMain);
    BattleCharWork* other = member(2, kMain);
    actor->magicWork->actionMode = 3;
    other->magicWork->actionMode = 3;
    m_battle.atManager->currentActor = actor;
    m_battle.startTurn(false);
    EXPECT_EQ(items.getAP(), 51) << "btcalc row 59";
    EXPECT_EQ(actor->magicWork->actionMode, 2);
    EXPECT_EQ(other->magicWork->actionMode, 3) << "only the actor's turn counts";
    // An enemy actor gains no AP; a wait of 0 stays 0; a bonus turn gives nothing.
    actor->stateFlags |= BattleCharWork::kEnemySide;
    actor->magicWork->actionMode = 0;
    m_battle.startTurn(false);
    EXPECT_EQ(items.getAP(), 51);
    EXPECT_EQ(actor->magicWork->actionMode, 0);
    actor->stateFlags &= ~BattleCharWork::kEnemySide;
    m_battle.startTurn(true);
    EXPECT_EQ(items.getAP(), 51);
}

TEST_F(TurnStart, EveryFighterOnTheFieldStartsTheTurnWithAFreshBreakRollAndNoKeptAction) {
    quartzEffects(0, kMain, {});
    BattleCharWork* onField = member(1, kMain);
    BattleCharWork* offField = member(2, kMain);
    offField->stateFlags |= 0x40;
    for (const bool bonus : {false, true}) {
        for (BattleCharWork* c : {onField, offField}) {
            c->magicWork->storedRoll = 42;
            c->aiWork->lastKept = 1;
        }
        m_battle.startTurn(bonus);
        EXPECT_EQ(onField->magicWork->storedRoll, -1) << "the last action's roll is not the next one's";
        EXPECT_EQ(onField->aiWork->lastKept, 0);
        EXPECT_EQ(offField->magicWork->storedRoll, 42) << "a fighter off the field is left as it is";
        EXPECT_EQ(offField->aiWork->lastKept, 1);
    }
}

// A vanished fighter takes no turn of its own: every full turn's start
// counts its vanish down (and nothing else of its conditions); a bonus
// turn counts nothing.
TEST_F(TurnStart, AFullTurnsStartCountsAVanishDown) {
    quartzEffects(0, kMain, {});
    BattleCharWork* f = member(1, kMain);
    const auto give = [&](std::uint32_t n, std::uint32_t kind) -> ConditionSlot& {
        ConditionSlot& slot = f->magicWork->conditions[n];
        slot.kind = kind;
        slot.active = 1;
        slot.countMode = 0;
        slot.turns = 3;
        return slot;
    };
    ConditionSlot& vanish = give(0, COND_VANISH);
    ConditionSlot& poison = give(1, COND_POISON);
    m_battle.startTurn(false);
    EXPECT_EQ(vanish.turns, 2);
    EXPECT_EQ(poison.turns, 3) << "the fighter's own turn counts the others";
    m_battle.startTurn(true);
    EXPECT_EQ(vanish.turns, 2) << "a bonus turn";
}

}  // namespace
