// Whole card matches on a real field: the match's own frame step at a fixed
// dt from a fixed random counter, the player's side played through the
// input path by a fixed policy (the first affordable unit onto the first
// free front cell, each unit that can attack at the first target it may
// strike, then the turn ended), each step entered written to a move log.
// The same counter plays the same match; another counter another one; and
// on every frame of play the mana stays within its ceiling, the cards the
// lists hold on the board are the cards on the cells, and every card step
// hands on through nextStep.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/draw/draw_object.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "tests/game/minigames/card/mg08_match_fixture.h"

namespace {

using namespace Mg08Test;

constexpr std::uint32_t kEndTurn = 3;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kRight = 13;
constexpr std::int16_t kPlayerLeader = 34;
constexpr std::int16_t kEnemyLeader = 36;
constexpr std::int32_t kFrameBound = 60000;

// One step entered: the turn, the acting side, the step, the actor and
// target cells and both leaders' hp.
struct Move {
    std::uint16_t turn;
    std::int16_t side;
    std::int32_t step;
    std::int16_t actor;
    std::int16_t target;
    std::int16_t playerHp;
    std::int16_t enemyHp;
    bool operator==(const Move&) const = default;
};

std::string describe(const std::vector<Move>& log) {
    std::ostringstream out;
    for (const Move& m : log) {
        out << m.turn << "/" << m.side << " step " << m.step << " " << m.actor << "->" << m.target << " hp "
            << m.playerHp << ":" << m.enemyHp << "\n";
    }
    return out.str();
}

struct MatchRun {
    std::vector<Move> log;
    std::int16_t result = 0;
    std::int32_t frames = 0;
    std::uint32_t playFrames = 0;
};

class Mg08WholeMatch : public Mg08Match {
protected:
    // Six units of cost 1 and 2 for both decks, and the leaders: the
    // opponent's with little hp, so that the player's units reach it.
    void writeFiles() override {
        std::vector<TblTool::Row> rows = {card(99, 0, 0, 0, 0, 0, "blank"), card(24, 0, 4, 0, 1, 1, "token"),
                                          card(kPlayerLeader, 2, 5, 0, 2, 14, "Hero"),
                                          card(kEnemyLeader, 2, 0, 0, 1, 6, "Rival")};
        for (N id = 0; id < 6; ++id) {
            rows.push_back(card(id, 0, id % 4, 1 + id % 2, 2 + id % 3, 3 + id % 2, "unit " + std::to_string(id)));
        }
        for (const auto& t : {std::pair<N, S>{84, "End the turn?"}, {94, "Give up"}, {95, "Help"}, {33, "Hero"}}) {
            rows.push_back(text(t.first, t.second));
        }
        std::vector<N> deck;
        for (N n = 0; n < 20; ++n) {
            deck.push_back(n % 6);
        }
        TblTool::NamedValues enemy{{"chrId", N{kOpponent}}, {"variant", N{0}}, {"leaderCardId", N{kEnemyLeader}},
                                   {"swapCard1", N{99}}, {"swapCard2", N{99}}};
        for (N n = 0; n < 20; ++n) {
            enemy.push_back({"deck" + std::to_string(n), deck[static_cast<std::size_t>(n)]});
        }
        rows.push_back(TableTest::row("MG08EnemyAi", enemy));
        rows.push_back(TableTest::row("MG08Title", {{"chrId", N{kOpponent}}, {"motion0", S{"AniWait"}}}));
        TblTool::Table table;
        table.rows = rows;
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/t_mg08.tbl", std::string(bytes.begin(), bytes.end()));
        writeScript("scripts/minigame/dat/mg08.dat", ".script mg08\n");
    }
    void SetUp() override {
        Mg08Match::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Mg08CardSave save(Mg08CardSave::current());
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            save.setSlot(save.playedDeck(), slot, static_cast<std::uint8_t>((slot + 3) % 6));
        }
        save.setLeader(save.playedDeck(), static_cast<std::uint8_t>(kPlayerLeader));
        // Every tutorial seen, and the toss's flag: the matches begin alike.
        for (std::uint16_t flag = 28113; flag <= 28141; ++flag) {
            m_app.setFlag(flag);
        }
        ASSERT_NE(placeOpponent(), nullptr);
    }

    // The player's in-hand cards in hand order.
    static std::vector<UIItem_Mg08_Card*> hand(MiniGame08& g) {
        std::vector<UIItem_Mg08_Card*> out;
        for (std::uint32_t i = 0; i < g.playerCards.count() && i < g.sides[0].deckSize; ++i) {
            if (g.playerCards[i]->location == Mg08Location::InHand) {
                out.push_back(g.playerCards[i]);
            }
        }
        return out;
    }
    static bool freeCell(const UIItem_Mg08_Card* c) { return c != nullptr && (c->isBlank() || c->isToken()); }
    static std::int16_t firstFreeFrontCell(MiniGame08& g) {
        for (std::int16_t n = 0; n < MiniGame08::kFrontCells; ++n) {
            if (freeCell(g.cellCard(0, n))) {
                return n;
            }
        }
        return -1;
    }
    static std::int16_t firstAffordableUnit(MiniGame08& g) {
        const std::vector<UIItem_Mg08_Card*> cards = hand(g);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (cards[i]->data != nullptr && cards[i]->data->isUnit() && cards[i]->cost <= g.sides[0].mana) {
                return static_cast<std::int16_t>(i);
            }
        }
        return -1;
    }
    // A unit of the front row (or with long reach) that may still act and
    // was not sent this turn.
    std::int16_t nextAttacker(MiniGame08& g) const {
        for (std::int16_t n = 0; n < MiniGame08::kCellCount; ++n) {
            const UIItem_Mg08_Card* c = g.cellCard(0, n);
            if (c == nullptr || !c->isCard() || c->data == nullptr || c->data->isSpell() || m_tried.count(n) != 0) {
                continue;
            }
            const bool reaches = n < MiniGame08::kFrontCells || c->data->range == 2;
            if (reaches && (c->actState == Mg08ActState::Ready || c->actState == Mg08ActState::Moved)) {
                return n;
            }
        }
        return -1;
    }
    // The policy's press for this frame, 0 for none.
    std::uint32_t choosePress(MiniGame08& g) {
        if (g.phase == MiniGame08::Opening) {
            return g.step == 2 ? kDown : g.step == 7 ? kConfirm : 0;
        }
        if (g.phase != MiniGame08::Play || g.step != 13 || g.side != 0 || g.waitTime > 0.0f ||
            g.waitForWidgets != 0) {
            return 0;
        }
        if (g.turnCount != m_turn) {
            m_turn = g.turnCount;
            m_tried.clear();
            m_placingDone = false;
        }
        switch (g.action) {
            case 0: {
                const std::int16_t unit = firstAffordableUnit(g);
                if (!m_placingDone && unit >= 0 && firstFreeFrontCell(g) >= 0) {
                    return g.handCursor != unit ? kRight : kConfirm;
                }
                m_placingDone = true;
                return nextAttacker(g) >= 0 ? kUp : kEndTurn;
            }
            case 10: {
                const std::int16_t cell = firstFreeFrontCell(g);
                if (cell < 0) {
                    m_placingDone = true;
                    return kCancel;
                }
                return g.cellCursor != cell ? kRight : kConfirm;
            }
            case 1: {
                const std::int16_t attacker = nextAttacker(g);
                if (attacker < 0) {
                    return kEndTurn;
                }
                if (g.cellCursor != attacker) {
                    return kRight;
                }
                m_aimPresses = 0;
                return kConfirm;
            }
            case 2:
                return kDown;
            case 31:
                // The attack is the menu's first entry; a disabled one is
                // refused back to the board.
                m_tried.insert(g.commandCell);
                return kConfirm;
            case 50:
                // Decide on the cursor's cell, and on a refusal the next cell.
                if (++m_aimPresses > 16) {
                    return kCancel;
                }
                return m_aimPresses % 2 == 1 ? kConfirm : kRight;
            default:
                return 0;
        }
    }
    // The end-turn question answered with its first choice.
    void answerYes() {
        updateDrawList(m_app.windowLists[0], 0.25f);
        m_app.setActionHoldFrames(kConfirm, 1);
        updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
        m_app.setActionHoldFrames(kConfirm, 0);
    }
    void checkInvariants(MiniGame08& g, std::int32_t frame) {
        for (std::int32_t s = 0; s < 2; ++s) {
            const Mg08Side& side = g.sides[s];
            EXPECT_LE(side.maxMana, MiniGame08::kMaxMana) << "frame " << frame;
            EXPECT_GE(side.mana, 0) << "frame " << frame;
            EXPECT_LE(side.mana, side.maxMana) << "frame " << frame << " side " << s;
        }
        // Between actions the lists' cards on the board are the cells' cards.
        if (g.step == 13 || g.step == 19) {
            for (std::int32_t s = 0; s < 2; ++s) {
                std::map<std::int32_t, std::int32_t> listed;
                std::map<std::int32_t, std::int32_t> onCells;
                for (const UIItem_Mg08_Card* c : g.cardsOf(s)) {
                    if (c->location == Mg08Location::OnBoard) {
                        ++listed[c->cardId];
                    }
                }
                for (const UIItem_Mg08_Card* c : g.cellsOf(s)) {
                    ++onCells[c->cardId];
                }
                for (const auto& [id, count] : listed) {
                    if (id != Mg08Cards::kToken && !(id >= 34 && id <= 47)) {
                        EXPECT_EQ(onCells[id], count) << "card " << id << " side " << s << " frame " << frame;
                    }
                }
                for (const auto& [id, count] : onCells) {
                    if (id != Mg08Cards::kToken && id != Mg08Cards::kBlank && !(id >= 34 && id <= 47)) {
                        EXPECT_EQ(listed[id], count) << "card " << id << " side " << s << " frame " << frame;
                    }
                }
            }
        }
    }
    static bool isCardStep(std::int32_t step) { return step >= 21 && step <= 57 && step != 25 && step != 26 && step != 29; }

    MatchRun play(std::uint32_t counter) {
        MatchRun run;
        m_turn = 0xFFFF;
        m_tried.clear();
        setRandomCounter(counter);
        MiniGame08& g = start();
        std::int32_t lastStep = -1;
        std::uint32_t lastPhase = g.phase;
        std::uint32_t pressed = 0;
        for (; run.frames < kFrameBound; ++run.frames) {
            if (g.phase == MiniGame08::Play && g.step == 26 && m_app.isChoiceOpen()) {
                answerYes();
            }
            const std::uint32_t press = pressed != 0 ? 0 : choosePress(g);
            if (press != 0) {
                m_app.setActionHoldFrames(press, 1);
            }
            const std::int32_t running = step();
            if (press != 0) {
                m_app.setActionHoldFrames(press, 0);
            }
            pressed = press;
            if (running == 0) {
                break;
            }
            if (g.phase == MiniGame08::Play) {
                ++run.playFrames;
                checkInvariants(g, run.frames);
                if (g.step != lastStep) {
                    if (lastPhase == MiniGame08::Play && isCardStep(lastStep)) {
                        EXPECT_EQ(g.step, g.nextStep) << "step " << lastStep << " handed on elsewhere, frame "
                                                      << run.frames;
                    }
                    run.log.push_back({g.turnCount, g.side, g.step, g.actorCell, g.targetCell, g.sides[0].leaderHp,
                                       g.sides[1].leaderHp});
                }
            }
            lastStep = g.step;
            lastPhase = g.phase;
            if (HasFailure()) {
                break;
            }
        }
        run.result = g.result;
        m_game->release();
        m_game.reset();
        return run;
    }

    std::uint16_t m_turn = 0xFFFF;
    std::set<std::int16_t> m_tried;
    bool m_placingDone = false;
    std::int32_t m_aimPresses = 0;
};

TEST_F(Mg08WholeMatch, TheSameCounterPlaysTheSameMatchAndAnotherCounterAnother) {
    const MatchRun first = play(0x1234u);
    ASSERT_FALSE(HasFailure()) << describe(first.log);
    ASSERT_LT(first.frames, kFrameBound) << "the match ends";
    EXPECT_NE(first.result, 0);
    EXPECT_GT(first.log.size(), 20u) << describe(first.log);
    // Both sides acted: placings (22) and attacks (31) of each.
    for (std::int16_t side : {0, 1}) {
        for (std::int32_t actStep : {22, 31}) {
            bool seen = false;
            for (const Move& m : first.log) {
                seen = seen || (m.side == side && m.step == actStep);
            }
            EXPECT_TRUE(seen) << "side " << side << " step " << actStep << "\n" << describe(first.log);
        }
    }
    const MatchRun again = play(0x1234u);
    EXPECT_EQ(again.result, first.result);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_TRUE(again.log == first.log) << describe(first.log) << "---\n" << describe(again.log);
    const MatchRun other = play(0x9E3779B9u);
    ASSERT_LT(other.frames, kFrameBound);
    EXPECT_FALSE(other.log == first.log) << "another counter, another match";
}

}  // namespace
