// The result manager's decisions and ends on a battle set up on a real
// field: the victory kind by the winner's last action, a preset winner, the
// black victory, the drawn winner, a group found in the reserve; the
// defeat's codes without a game-over screen, its retry, the script's end
// and the escape.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/battle_ai_work.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/ui/ui_frame.h"
#include "tests/game/battle/battle_setup_fixture.h"

namespace {

class ResultFlow : public BattleTest::BattleSetup {
protected:
    void SetUp() override {
        BattleSetup::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        encounter({0});
        m_battle->setupBattle(0, 0);
        m_result = m_battle->resultManager;
        ASSERT_NE(m_result, nullptr);
        ASSERT_EQ(m_battle->activeParty.count(), 3u);
    }
    BattleCharWork* member(std::uint32_t n) const { return m_battle->activeParty[n]; }
    BattleCharWork* wolf() const { return enemy(0); }
    BattleActionRow* actionOf(std::uint16_t id) {
        m_rows.push_back(std::make_unique<BattleActionRow>());
        m_rows.back()->data.id = id;
        return m_rows.back().get();
    }

    BattleResultManager* m_result = nullptr;
    std::vector<std::unique_ptr<BattleActionRow>> m_rows;
};

TEST_F(ResultFlow, TheVictoryKindFollowsTheWinnersLastAction) {
    BattleCharWork* a = member(0);
    m_result->resultCode = 2;
    struct Case {
        const char* what;
        std::uint16_t action;
        std::int32_t kind;
    };
    for (const Case& c : {Case{"a link finish", 500, BattleResultManager::kVictoryLink},
                          Case{"503 is a burst", 503, BattleResultManager::kVictoryBurst},
                          Case{"an attack", 10, BattleResultManager::kVictoryOrdinary}}) {
        SCOPED_TRACE(c.what);
        a->aiWork->current = actionOf(c.action);
        m_result->setWinner(a);
        EXPECT_EQ(m_result->victoryKind(), c.kind);
    }
    m_result->presetWinnerId = 1;
    EXPECT_EQ(m_result->victoryKind(), BattleResultManager::kVictoryOrdinary) << "a preset winner";
    m_result->presetWinnerId = -1;
    m_battle->battleFlags |= 0x10000;
    EXPECT_EQ(m_result->victoryKind(), BattleResultManager::kVictoryBlack);
    m_battle->battleFlags &= ~0x10000u;
    m_result->resultCode = 1;
    EXPECT_EQ(m_result->victoryKind(), BattleResultManager::kVictoryNone) << "undecided";
    m_result->resultCode = 2;

    // No winner recorded: one is drawn, its finish forgotten.
    a->aiWork->current = actionOf(500);
    m_result->setWinner(nullptr);
    EXPECT_EQ(m_result->victoryKind(), BattleResultManager::kVictoryOrdinary);
    ASSERT_NE(m_result->winner, nullptr);
    EXPECT_EQ(m_result->winner->getCurrentAiActionId(), 0xFFFF);

    // An enemy's turn keeps the winner; nobody standing gives none.
    m_result->setWinner(wolf());
    EXPECT_NE(m_result->winner, nullptr);
    for (BattleCharWork* c : m_battle->activeParty) {
        c->getStatus().hp = 0;
    }
    EXPECT_EQ(m_result->getWinner(), nullptr);
}

TEST_F(ResultFlow, AGroupInTheReserveStillCounts) {
    BattleCharWork* reserve = member(2);
    ASSERT_TRUE(m_battle->activeParty.remove(reserve));
    ASSERT_TRUE(m_battle->reserveParty.append(reserve));
    EXPECT_FALSE(m_result->isGroupVictoryReady()) << "no group";
    m_result->groupId = 3;
    (void)m_result->groupMembers.pushBack(0);
    (void)m_result->groupMembers.pushBack(2);
    EXPECT_TRUE(m_result->isGroupVictoryReady());
    (void)m_result->groupMembers.pushBack(7);
    EXPECT_FALSE(m_result->isGroupVictoryReady()) << "member 7 is not here";
    EXPECT_EQ(m_result->getGroupVictoryChar(0xF0B1), 2);
    EXPECT_EQ(m_result->getGroupVictoryChar(0xF0B8), 0xFFFF);
}

TEST_F(ResultFlow, DefeatEscapeAndScriptEndCodes) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::int32_t code;
    };
    for (const Case& c : {Case{"no game-over screen", 0x1000, 3}, Case{"flagged", 0x1000 | 0x8000, 16}}) {
        SCOPED_TRACE(c.what);
        m_result->reset();
        m_battle->battleFlags = c.flags;
        std::int32_t code = 1;
        float elapsed = 0.0f;
        while (code == 1 && elapsed < 5.0f) {
            code = m_result->stepDefeat(1.0f / 30.0f);
            (void)m_battle->fadeSprite->update(1.0f / 30.0f);
            elapsed += 1.0f / 30.0f;
        }
        EXPECT_EQ(code, c.code);
        EXPECT_GE(elapsed, 1.5f) << "black after 1.5 s";
    }
    m_battle->battleFlags = 0;
    for (const std::int32_t set : {5, 10}) {
        m_result->reset();
        m_result->resultCode = set;
        std::int32_t code = 1;
        for (int n = 0; n < 60 && code == 1; ++n) {
            code = m_result->stepScriptEnd(1.0f / 30.0f);
        }
        EXPECT_EQ(code, set);
        EXPECT_EQ(m_result->state, 0u);
    }
    m_result->reset();
    std::int32_t code = 1;
    for (int n = 0; n < 60 && code == 1; ++n) {
        code = m_result->stepEscape(1.0f / 30.0f);
        (void)m_battle->fadeSprite->update(1.0f / 30.0f);
    }
    EXPECT_EQ(code, 4);
    EXPECT_EQ(m_battle->getBattleRecord(3), 1u) << "the escape counted";
}

// The retry: the battle at its start sequence again from the first wave,
// the result code back to 1, the turns and the panels cleared, the retry
// counted; a weakened retry raises the enemies' weakening by 2 up to 18.
TEST_F(ResultFlow, ARetryRestartsTheBattleFromItsFirstWave) {
    m_battle->enterState(6);
    m_result->resultCode = 3;
    m_result->turnCount = 4;
    m_result->state = 7;
    m_result->timer = -1.0f;
    const std::uint32_t retries = m_battle->getBattleRecord(4);
    EXPECT_EQ(m_result->stepDefeat(1.0f / 30.0f), 1);
    EXPECT_EQ(m_battle->phase, 1);
    EXPECT_EQ(m_battle->waveIndex, 0);
    EXPECT_EQ(m_result->state, 0u);
    EXPECT_EQ(m_result->resultCode, 1);
    EXPECT_EQ(m_result->turnCount, 0);
    EXPECT_EQ(m_battle->getBattleRecord(4), retries + 1);
    EXPECT_EQ(m_battle->retryPending, 1);
}

// The victory link talk's scene (script command 210, kinds 1 and 2) on the
// result screen: the letterbox comes in and the prompt goes, then back.
TEST_F(ResultFlow, TheVictoryLinkSceneBringsTheLetterboxInAndOut) {
    m_result->active = 1;
    m_result->showPrompt(true, false, 0.0f);
    BattleProcBase* base = m_battle;
    base->startWinLink();
    for (int n = 0; n < 10; ++n) {
        (void)m_result->update(1.0f / 30.0f);
    }
    EXPECT_FLOAT_EQ(m_result->letterboxNode->getColorValue().current.getW(), 1.0f);
    EXPECT_FLOAT_EQ(m_result->promptBar->getColorValue().target.getW(), 0.0f);
    base->endWinLink();
    for (int n = 0; n < 10; ++n) {
        (void)m_result->update(1.0f / 30.0f);
    }
    EXPECT_FLOAT_EQ(m_result->letterboxNode->getColorValue().current.getW(), 0.0f);
    EXPECT_FLOAT_EQ(m_result->promptBar->getColorValue().target.getW(), 1.0f);
}

}  // namespace
