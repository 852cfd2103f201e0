// The match's display operations on card lists made by hand: the hand kept
// at the front of its list, laid out on the screen by its size, the marks
// on the wide grid, the selection frame's sizes, the card panel's copies,
// the bonuses on a cell and the opponent's deck order with its cap of three
// swaps, by blocks in the special match.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_wave.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

class Mg08Display : public UITest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_atlas = UITest::sizedTexture(4096, 4096);
        // Without a field the set-up stops at the talk window, the widgets made.
        m_game = std::make_unique<MiniGame08>();
        ASSERT_EQ(m_game->init(9), MiniGame08::kNoTalkWindow);
    }
    void TearDown() override {
        m_game.reset();
        m_records.clear();
        WidgetTest::TearDown();
    }
    // A card object with a face, at the given cost and place.
    UIItem_Mg08_Card* add(MiniGame08::CardList& list, std::int16_t id, std::int16_t cost, Mg08Location location) {
        auto record = std::make_unique<Mg08CardData>();
        record->id = id;
        record->cost = cost;
        auto* card = new UIItem_Mg08_Card();
        card->createStatus(Mg08CardLayout::Hand, nullptr, id, m_atlas.get(), m_atlas.get(), record.get());
        card->data = record.get();
        card->cardId = static_cast<std::uint16_t>(id);
        card->cost = cost;
        card->location = location;
        m_records.push_back(std::move(record));
        (void)list.pushBack(card);
        return card;
    }
    static std::vector<std::uint16_t> ids(const MiniGame08::CardList& list) {
        std::vector<std::uint16_t> out;
        for (const UIItem_Mg08_Card* card : list) {
            out.push_back(card->cardId);
        }
        return out;
    }
    static UIItem::Vector3 at(const UIItem_Mg08_Card* card) { return card->status->getPosition(); }

    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_atlas;
    std::unique_ptr<MiniGame08> m_game;
    std::vector<std::unique_ptr<Mg08CardData>> m_records;
};

TEST_F(Mg08Display, TheHandComesFirstInItsOrderAndIsLaidOutBySize) {
    MiniGame08& game = *m_game;
    const Mg08Location D = Mg08Location::InDeck;
    const Mg08Location H = Mg08Location::InHand;
    const Mg08Location order[] = {D, H, D, H, H, Mg08Location::Discarded, H};
    for (std::int16_t n = 0; n < 7; ++n) {
        add(game.playerCards, n, 1, order[n]);
    }
    game.sides[0].deckSize = 7;
    game.sortHandFirst(0);
    const std::vector<std::uint16_t> sorted = ids(game.playerCards);
    EXPECT_EQ(std::vector<std::uint16_t>(sorted.begin(), sorted.begin() + 4), (std::vector<std::uint16_t>{1, 3, 4, 6}));
    game.countHands();
    EXPECT_EQ(game.sides[0].handCount, 4);

    // Five or fewer: 134 apart; a chosen card is raised.
    game.playerCards[1]->chosen = 1;
    game.layoutHand(0);
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(at(game.playerCards[k]).getX(), 630.0f + 134.0f * static_cast<float>(k));
        EXPECT_EQ(at(game.playerCards[k]).getY(), k == 1 ? 955.0f : 1010.0f);
    }

    // Ten: 725 div 10 = 72 apart; the marks go to the wide grid shifted
    // left by ((134 - 72) x 10) div 2 = 310.
    for (UIItem_Mg08_Card* card : game.playerCards) {
        delete card;
    }
    game.playerCards.reset();
    for (std::int16_t n = 0; n < 12; ++n) {
        add(game.playerCards, n, 1, n < 10 ? H : D);
    }
    game.sides[0].deckSize = 12;
    game.playerCards[2]->raiseMark = 1;
    game.playerCards[3]->spreadMark = 1;
    game.layoutHand(0);
    EXPECT_EQ(game.sides[0].handCount, 10);
    EXPECT_EQ(at(game.playerCards[1]).getX(), 630.0f + 72.0f);
    EXPECT_EQ(at(game.playerCards[2]).getX(), 630.0f + 134.0f * 2.0f - 310.0f);
    EXPECT_EQ(at(game.playerCards[2]).getY(), 955.0f);
    EXPECT_EQ(at(game.playerCards[3]).getX(), 630.0f + 134.0f * 3.0f - 310.0f);
    EXPECT_EQ(at(game.playerCards[3]).getY(), 1010.0f);
    EXPECT_EQ(at(game.playerCards[9]).getX(), 630.0f + 72.0f * 9.0f);

    // The opponent: every non-blank entry in list order, along the top.
    add(game.enemyCards, 5, 1, H)->chosen = 1;
    add(game.enemyCards, 99, 0, D);
    add(game.enemyCards, 6, 1, D)->raiseMark = 1;
    game.sides[1].deckSize = 3;
    game.layoutHand(1);
    EXPECT_EQ(at(game.enemyCards[0]).getY(), 55.0f);
    EXPECT_EQ(at(game.enemyCards[2]).getX(), 630.0f + 134.0f);
    EXPECT_EQ(at(game.enemyCards[2]).getY(), 105.0f);

    // No hand: nothing moves.
    for (UIItem_Mg08_Card* card : game.playerCards) {
        card->location = D;
        card->status->moveTo(1.0f, 2.0f, 0.0f, 0);
    }
    game.layoutHand(0);
    EXPECT_EQ(at(game.playerCards[0]).getX(), 1.0f);
}

TEST_F(Mg08Display, TheFramePanelAndBonusesFollowTheCard) {
    MiniGame08& game = *m_game;
    UIItem_Mg08_Card* cell = add(game.playerCells, 5, 3, Mg08Location::OnBoard);
    cell->status->moveTo(830.0f, 626.0f, 0.0f, 0);
    cell->status->liveValues = 1;
    (void)cell->update(kStep);
    // Kind 3, a cell: its sizes, its wave, and 10 pixels higher.
    ASSERT_NE(game.selectFrame, nullptr);
    game.moveSelectFrame(3, cell->status, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(game.selectFrame->getScaleValue().current.getX(), 0.3225f);
    EXPECT_FLOAT_EQ(game.selectFrame->getScaleValue().current.getY(), 0.35475f);
    EXPECT_FLOAT_EQ(game.selectGlow->getScaleValue().current.getX(), 0.7095f);
    EXPECT_FLOAT_EQ(game.selectGlow->amplitudeX, 8.514f);
    const UIItem::Vector2 cursor = cell->status->getCursorPosition();
    EXPECT_FLOAT_EQ(game.selectFrame->getPosition().getY(), cursor.getY() - 10.0f);
    EXPECT_FLOAT_EQ(game.selectFrame->getColorValue().current.getW(), 1.0f) << "faded in at once";
    game.moveSelectFrame(6, nullptr, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(game.selectGlow->amplitudeX, 8.514f) << "no widget: nothing happens";

    // The panel copies the card's values and its tints.
    game.cardInfo = new UIItem_Mg08_DeckInfo();
    game.cardInfo->createStatusWithLayout(nullptr, 99, m_atlas.get(), m_atlas.get(), nullptr, Mg08CardLayout::Large);
    game.cardInfo->status->fadeTo(0.0f, 0.0f, 0);
    cell->hp = 7;
    cell->attack = 2;
    cell->costHalved = 1;
    cell->bonuses.growthHp = 1;
    cell->bonuses.spellHpRaise = 2;
    cell->refreshHp();
    game.showCardInfo(cell, true);
    const UIItem_Mg08_CardStatus* panel = game.cardInfo->status;
    EXPECT_EQ(panel->cardId, 5);
    EXPECT_EQ(panel->liveHp, 7);
    EXPECT_EQ(panel->costChanged, 1);
    EXPECT_EQ(panel->showDetails, 1);
    EXPECT_EQ(panel->hpRaised, 1);
    EXPECT_EQ(panel->getColorValue().current.getW(), 1.0f) << "shown at once";
    EXPECT_EQ(game.sumCellBonuses(0, 0), 3);
    EXPECT_EQ(game.sumCellBonuses(1, 0), 0) << "no such cell";
}

TEST_F(Mg08Display, TheOpponentsDeckGetsAtMostThreeCheapCardsOnTop) {
    MiniGame08& game = *m_game;
    // Seventeen costly cards (ids 0-16) over three cheap ones (17-19).
    for (std::int16_t n = 0; n < 20; ++n) {
        add(game.enemyCards, n, n < 17 ? 6 : 2, Mg08Location::InDeck);
    }
    const auto costly = [](std::uint16_t id) { return id < 17; };
    const auto topCostly = [&](const std::vector<std::uint16_t>& order) {
        return std::count_if(order.begin(), order.begin() + 5, costly);
    };
    // The shuffle alone, replayed from a counter.
    const auto shuffledFrom = [&](std::uint32_t seed) {
        std::vector<std::uint16_t> order = ids(game.enemyCards);
        setRandomCounter(seed);
        for (std::uint32_t i = 0; i < order.size(); ++i) {
            std::swap(order[i], order[randomUint() % order.size()]);
        }
        return order;
    };
    // A counter whose shuffle puts five costly cards on top: the three
    // swaps each bring a cheap card up from below the top five.
    std::uint32_t seed = 1;
    while (seed < 500 && topCostly(shuffledFrom(seed)) != 5) {
        ++seed;
    }
    ASSERT_LT(seed, 500u);
    const std::vector<std::uint16_t> shuffled = shuffledFrom(seed);
    setRandomCounter(seed);
    game.shuffleEnemyDeck();
    const std::vector<std::uint16_t> after = ids(game.enemyCards);
    EXPECT_EQ(topCostly(after), 2) << "at most three swaps";
    EXPECT_EQ(std::vector<std::uint16_t>(after.begin() + 3, after.begin() + 5),
              std::vector<std::uint16_t>(shuffled.begin() + 3, shuffled.begin() + 5))
        << "the fourth and fifth costly cards stay";
    std::vector<std::uint16_t> sorted = after;
    std::sort(sorted.begin(), sorted.end());
    for (std::uint16_t n = 0; n < 20; ++n) {
        EXPECT_EQ(sorted[n], n) << "every card stays in the deck";
    }

    // The special match keeps its blocks of five, also for a short list.
    for (UIItem_Mg08_Card* card : game.enemyCards) {
        delete card;
    }
    game.enemyCards.reset();
    for (std::int16_t n = 0; n < 7; ++n) {
        add(game.enemyCards, n, 6, Mg08Location::InDeck);
    }
    game.matchKind = 1;
    setRandomCounter(42);
    game.shuffleEnemyDeck();
    const std::vector<std::uint16_t> blocks = ids(game.enemyCards);
    ASSERT_EQ(blocks.size(), 7u);
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(blocks[i] / 5, i / 5) << "entry " << i << " left its block";
    }
}

}  // namespace
