// Whole card matches on a real field, played by the match driver: the
// same counter plays the same match, another counter another one, and no
// frame of play breaks the match's invariants.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "tests/game/minigames/card/mg08_match_driver.h"
#include "tests/game/minigames/card/mg08_match_fixture.h"

namespace {

using namespace Mg08Test;

using Mg08Drive::describe;
using Mg08Drive::MatchRun;
using Mg08Drive::Move;

constexpr std::int16_t kPlayerLeader = 34;
constexpr std::int16_t kEnemyLeader = 36;
constexpr std::int32_t kFrameBound = 60000;
// A minute of one step is a hang.
constexpr std::int32_t kStallFrames = 1500;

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

    MatchRun play(std::uint32_t counter) {
        setRandomCounter(counter);
        MiniGame08& g = start();
        MatchRun run = Mg08Drive::playMatch(m_app, g, kFrame, kFrameBound, kStallFrames);
        m_game->release();
        m_game.reset();
        return run;
    }
};

TEST_F(Mg08WholeMatch, TheSameCounterPlaysTheSameMatchAndAnotherCounterAnother) {
    const MatchRun first = play(0x1234u);
    ASSERT_EQ(first.fault, "") << describe(first.log);
    ASSERT_TRUE(first.ended) << "the match ends";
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
    EXPECT_EQ(again.fault, "");
    EXPECT_EQ(again.result, first.result);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_TRUE(again.log == first.log) << describe(first.log) << "---\n" << describe(again.log);
    const MatchRun other = play(0x9E3779B9u);
    EXPECT_EQ(other.fault, "") << describe(other.log);
    ASSERT_TRUE(other.ended);
    EXPECT_FALSE(other.log == first.log) << "another counter, another match";
}

// What the driver tells the fuzz target and the test: a list card on the
// board without its cell, mana above its ceiling, a step that holds.
TEST_F(Mg08WholeMatch, TheDriverTellsABrokenBoardAndAHeldStep) {
    setRandomCounter(0x1234u);
    MiniGame08& g = start();
    const MatchRun part = Mg08Drive::playMatch(m_app, g, kFrame, 600, kStallFrames);
    ASSERT_EQ(part.fault, "");
    ASSERT_FALSE(part.ended);
    ASSERT_EQ(g.phase, MiniGame08::Play);
    const std::int32_t step = g.step;
    g.step = 13;
    EXPECT_EQ(Mg08Drive::brokenInvariant(g), "");
    UIItem_Mg08_Card* held = nullptr;
    for (UIItem_Mg08_Card* c : g.playerCards) {
        if (held == nullptr && c->location == Mg08Location::InHand) {
            held = c;
        }
    }
    ASSERT_NE(held, nullptr);
    held->location = Mg08Location::OnBoard;
    EXPECT_NE(Mg08Drive::brokenInvariant(g), "");
    held->location = Mg08Location::InHand;
    ++g.sides[1].maxMana;
    g.sides[1].mana = static_cast<std::int16_t>(g.sides[1].maxMana + 1);
    EXPECT_NE(Mg08Drive::brokenInvariant(g).find("side 1 mana"), std::string::npos);
    g.sides[1].mana = 0;
    g.step = step;
    // A wait that never runs out.
    g.waitTime = 1.0e9f;
    const MatchRun held1 = Mg08Drive::playMatch(m_app, g, kFrame, 600, 50);
    EXPECT_NE(held1.fault.find("held for 50 frames"), std::string::npos) << held1.fault;
    EXPECT_EQ(held1.frames, 50);
}

}  // namespace
