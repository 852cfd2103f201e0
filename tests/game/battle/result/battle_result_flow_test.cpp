// The result manager's decisions and ends on a battle set up on a real
// field: the victory kind by the winner's last action, a preset winner, the
// black victory, the drawn winner, a group found in the reserve; the
// defeat's codes without a game-over screen, its retry, the script's end
// and the escape.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <set>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/draw/draw_object.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_frame.h"
#include "tests/game/battle/battle_setup_fixture.h"

namespace {

constexpr std::uint16_t kHerb = 100;

class ResultFlow : public BattleTest::BattleSetup {
protected:
    void writeFiles() override {
        BattleSetup::writeFiles();
        writeTable("t_item", {TblTool::schemaRow("item", {{"id", BattleTest::N{kHerb}},
                                                          {"ownerId", BattleTest::N{0xFFFF}},
                                                          {"stackMax", BattleTest::N{99}}})});
    }
    void SetUp() override {
        BattleSetup::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The application's own table comes back at the end.
        m_appItems = m_app.getTables().item;
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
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

    // Frames of the won battle, the confirm pressed on every other one (and
    // the skip once at the state asked): the states it passed through and
    // what the last frame answered.
    std::int32_t win(std::vector<std::uint32_t>& states, std::uint32_t skipAt = 0) {
        const std::int32_t confirm = KX3App::getActionButton(1000);
        const std::int32_t skip = KX3App::getActionButton(8);
        m_battle->enterState(5);
        m_result->resultCode = 2;
        bool skipped = false;
        for (int n = 0; n < 4000; ++n) {
            for (std::uint32_t b = 0; b < 26; ++b) {
                m_app.setActionHoldFrames(b, 0);
            }
            if (n % 2 == 0) {
                m_app.setActionHoldFrames(static_cast<std::uint32_t>(confirm), 1);
            }
            if (!skipped && skipAt != 0 && m_result->state == skipAt) {
                m_app.setActionHoldFrames(static_cast<std::uint32_t>(skip), 1);
                skipped = true;
            }
            const std::int32_t code = m_battle->update(1.0f / 30.0f);
            m_battle->updateInterface(1.0f / 30.0f);
            // The application's windows, as the field's frame steps them.
            for (DrawList& list : m_app.windowLists) {
                updateDrawList(list, 1.0f / 30.0f);
            }
            if (states.empty() || states.back() != m_result->state) {
                states.push_back(m_result->state);
            }
            if (code != 1) {
                return code;
            }
        }
        return 1;
    }
    void winOnce(std::uint32_t skipAt);
    void killEnemies() {
        for (BattleCharWork* c : m_battle->chars) {
            if (c->isEnemy()) {
                c->getStatus().hp = 0;
            }
        }
    }

    void TearDown() override {
        m_app.getTables().item = m_appItems;
        BattleSetup::TearDown();
    }

    std::unique_ptr<ItemTable> m_items;
    ItemTable* m_appItems = nullptr;
    BattleResultManager* m_result = nullptr;
    std::vector<std::unique_ptr<BattleActionRow>> m_rows;
};

// An ordinary victory walked frame by frame: its states in their order,
// every row's experience written into its character, the items handed to
// the battle's inventory once (3 of an item raise the saved count by 3),
// with and without the skip pressed at state 7.
// One battle of the fixture, won with the skip pressed at the state asked
// (0 none).
void ResultFlow::winOnce(std::uint32_t skipAt) {
    killEnemies();
    BattleCharWork* hero = member(0);
    const std::uint32_t expBefore = hero->getStatus().exp;
    UIBtlResult_Exp* row = m_result->expPanel->findRow(hero);
    ASSERT_NE(row, nullptr) << "the rows were filled at the battle's set-up";
    row->gained = 25;
    ItemManager* items = m_app.getItemManager();
    const std::uint32_t before = items->getPartyItemCount(kHerb);
    ASSERT_TRUE(m_result->itemPanel->addItem(kHerb, 3));
    std::vector<std::uint32_t> states;
    EXPECT_EQ(win(states, skipAt), 2);
    const std::set<std::uint32_t> seen(states.begin(), states.end());
    for (const std::uint32_t s : {3u, 4u, 5u, 7u, 8u, 12u, 13u, 14u, 24u, 26u, 16u, 27u, 29u, 17u, 33u, 34u}) {
        EXPECT_TRUE(seen.count(s) != 0 || (skipAt != 0 && s > 7 && s < 16)) << "state " << s;
    }
    for (const std::uint32_t never : {9u, 10u, 11u, 52u, 54u, 56u}) {
        EXPECT_EQ(seen.count(never), 0u) << "state " << never;
    }
    // The end of the battle awarded the kinds that count what did not
    // happen (6 to 9); the row's 25 were multiplied by the total.
    const float total = m_result->tacticalBonusPanel->bonusTotal;
    EXPECT_GT(total, 1.0f);
    EXPECT_EQ(hero->getStatus().exp, expBefore + static_cast<std::uint32_t>(25.0f * total)) << "the row's total written";
    EXPECT_EQ(m_result->skipping, 0) << "the skip ends at state 29";
    std::uint32_t held = 0;
    for (const ItemStack& stack : m_battle->resultItems) {
        held += stack.itemId == kHerb ? stack.count : 0;
    }
    EXPECT_EQ(held, before + 3) << "in the battle's inventory";
    m_battle->writeBack(&m_app);
    EXPECT_EQ(items->getPartyItemCount(kHerb), before + 3) << "three of the item, once";
}

TEST_F(ResultFlow, AnOrdinaryVictoryPassesItsStatesAndWritesEveryResultOnce) { winOnce(0); }

TEST_F(ResultFlow, ASkipAtStateSevenStillWritesEveryResult) { winOnce(7); }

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

// A battle flagged 0x20000 shows no panels: its result event runs instead
// and the victory ends once it has.
TEST_F(ResultFlow, AResultEventBattleRunsItsScriptInPlaceOfThePanels) {
    killEnemies();
    m_battle->battleFlags |= 0x20000;
    std::vector<std::uint32_t> states;
    EXPECT_EQ(win(states), 2);
    for (const std::uint32_t s : states) {
        EXPECT_TRUE(s <= 2 || s == 52 || s == 53) << "state " << s;
    }
    EXPECT_EQ(m_result->expPanel->state, BattleResultExp::kIdle) << "no experience shown";
}

// The game-over menu's entries by the battle's flags and the difficulty:
// retry always, the weakened retry below difficulty 3 without 0x800, the
// give-up with 0x2000 or 0x8000, the title always.
TEST_F(ResultFlow, TheGameOverMenuOffersItsEntriesByFlagsAndDifficulty) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::int32_t difficulty;
        std::vector<std::int64_t> values;
    };
    const Case cases[] = {{"plain", 0, 0, {0, 1, 3}},
                          {"difficulty 3", 0, 3, {0, 3}},
                          {"no weakened retry", 0x800, 1, {0, 3}},
                          {"give-up", 0x2000 | 0x8000, 2, {0, 1, 2, 3}},
                          {"flagged defeat", 0x8000, 3, {0, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_battle->battleFlags = c.flags;
        m_app.setWork(13, c.difficulty);
        m_result->state = 5;
        EXPECT_EQ(m_result->stepDefeat(1.0f / 30.0f), 1);
        EXPECT_EQ(m_result->state, 6u);
        std::vector<std::int64_t> values;
        for (std::int32_t n = 0; n < m_app.choiceMenu.getCount(); ++n) {
            values.push_back(m_app.choiceMenu.getEntry(n)->value);
        }
        EXPECT_EQ(values, c.values);
        m_app.closeSystemDialog(true);
    }
    m_app.setWork(13, 0);
}

// Each weakened retry raises the enemies' weakening by 2, never past 18,
// and marks the confirmation as given for the battle.
TEST_F(ResultFlow, AWeakenedRetryRaisesTheWeakeningByTwoUpToEighteen) {
    m_app.resetFlag(1035);
    m_battle->difficultyStep = 13;
    for (const std::uint8_t expected : {15, 17, 18, 18}) {
        m_result->state = 6;
        m_result->stepDone = 2;
        EXPECT_EQ(m_result->stepDefeat(1.0f / 30.0f), 1);
        EXPECT_EQ(m_battle->difficultyStep, expected);
        EXPECT_EQ(m_result->state, 7u) << "on to the retry";
    }
    EXPECT_TRUE(m_app.checkFlag(1035));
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
    // The hero fell to 10 HP; his meter shows it with an HP mark.
    BattleCharWork* hero = member(0);
    hero->getStatus().hp = 10;
    m_battle->miniMeters->refreshGauge(hero, 0, 0);
    BattleMiniStatusMeter::Meter* meter = m_battle->miniMeters->findMeter(hero);
    ASSERT_NE(meter, nullptr);
    BattleMiniStatusMeter::setSlotValue(meter, 30, 0);
    ASSERT_EQ(meter->value[0], 10);
    EXPECT_EQ(m_result->stepDefeat(1.0f / 30.0f), 1);
    EXPECT_EQ(meter->value[0], 100) << "the restored HP at once";
    EXPECT_EQ(meter->markShown[0], 0);
    EXPECT_EQ(meter->retreatValues[0], -1);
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
// A skipped group victory runs its script in a time skip behind the black
// sheet: requested and started at the first call, ended once the sheet
// covers the screen and no victory script runs. Every call of the victory
// hides the fighters' condition icons until the battle ends.
TEST_F(ResultFlow, ASkippedGroupVictoryRunsInATimeSkipBehindTheSheet) {
    m_result->groupId = 3;
    (void)m_result->groupMembers.pushBack(0);
    (void)m_result->groupMembers.pushBack(1);
    m_battle->enterState(5);
    m_result->resultCode = 2;
    ASSERT_EQ(m_result->victoryKind(), BattleResultManager::kVictoryGroup);
    ASSERT_NE(m_battle->fadeSprite, nullptr);
    m_battle->fadeSprite->fadeTo(0.0f, 0.0f, 0);
    (void)m_battle->fadeSprite->update(0.0f);
    m_result->skipping = 1;
    m_result->state = 1;
    EXPECT_EQ(m_result->clcResutWin(1.0f / 30.0f), 1);
    EXPECT_EQ(hideConditionTickers, 1);
    EXPECT_EQ(m_battle->timeSkipMode, BattleProc::kTimeSkipRunning);
    EXPECT_EQ(m_result->groupSkipRunning, 1);
    EXPECT_FLOAT_EQ(m_battle->fadeSprite->getColorValue().target.getW(), 1.0f);
    // While the sheet still fades the sequence waits.
    EXPECT_EQ(m_result->clcResutWin(1.0f / 30.0f), 1);
    EXPECT_EQ(m_battle->timeSkipMode, BattleProc::kTimeSkipRunning);
    for (int n = 0; n < 10; ++n) {
        (void)m_battle->fadeSprite->update(1.0f / 30.0f);
    }
    (void)m_result->clcResutWin(1.0f / 30.0f);
    EXPECT_EQ(m_battle->timeSkipMode, 0) << "no victory script runs: the skip ends";
    EXPECT_EQ(m_result->groupSkipRunning, 0);
    m_battle->finishBattle();
    EXPECT_EQ(hideConditionTickers, 0);
}

TEST_F(ResultFlow, ATimeSkipStartsOnlyOnceRequested) {
    m_battle->startTimeSkip();
    EXPECT_EQ(m_battle->timeSkipMode, 0) << "nothing requested";
    m_battle->requestTimeSkip(4, 0.5f);
    EXPECT_EQ(m_battle->timeSkipMode, BattleProc::kTimeSkipRequested);
    m_battle->startTimeSkip();
    EXPECT_EQ(m_battle->timeSkipMode, BattleProc::kTimeSkipRunning);
    m_battle->finishBattle();
    EXPECT_EQ(m_battle->timeSkipMode, 0) << "no skip outlives its battle";
}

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
