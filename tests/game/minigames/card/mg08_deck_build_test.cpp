// Automatic deck building by hand at fixed counters: the mixes of units and
// spells by choice, the element pass and the signature spell, at most three
// copies and never more than owned, the leader left alone, and collections
// too small for a choice's targets.
#include <map>

#include "tests/game/minigames/card/mg08_deck_fixture.h"

namespace Mg08DeckTest {
namespace {

using Cards = std::vector<std::uint8_t>;

class DeckBuild : public DeckMenu {
protected:
    // Builds deck 0 with the choice from the edit screen.
    Cards build(std::int32_t choice, std::uint32_t counter = 1234) {
        open(Mg08SelectMenu::kEdit);
        frame();
        setRandomCounter(counter);
        menu().buildDeck(choice);
        return deck(0);
    }
    std::map<std::uint8_t, std::int32_t> copies(const Cards& cards) {
        std::map<std::uint8_t, std::int32_t> n;
        for (std::uint8_t card : cards) {
            if (card != 99) {
                ++n[card];
            }
        }
        return n;
    }
    // No id more than three times nor more than owned; sorted, blanks last.
    void expectSound(const Cards& cards) {
        for (const auto& [card, n] : copies(cards)) {
            EXPECT_LE(n, 3) << static_cast<int>(card);
            EXPECT_LE(n, m_app.getPartyItemCount(3400 + card)) << static_cast<int>(card);
        }
        for (std::size_t i = 1; i < cards.size(); ++i) {
            EXPECT_LE(cards[i - 1], cards[i]);
        }
    }
    static std::int32_t countKind(const Cards& cards, N kind) {
        std::int32_t n = 0;
        for (std::uint8_t card : cards) {
            n += card != 99 && kindOf(card) == kind ? 1 : 0;
        }
        return n;
    }
    void ownUnits(std::uint8_t first, std::uint8_t last, std::int32_t each) {
        for (std::uint32_t id = first; id <= last; ++id) {
            own(static_cast<std::uint8_t>(id), each);
        }
    }
};

TEST_F(DeckBuild, ASmallCollectionGoesInWholeUnitsFirstThenSpells) {
    ownUnits(0, 9, 1);
    ownUnits(25, 28, 1);
    save().setLeader(0, 36);
    const Cards cards = build(0);
    EXPECT_EQ(menu().deckCapacity, 14u);
    EXPECT_EQ(cards, (Cards{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 25, 26, 27, 28, 99, 99, 99, 99, 99, 99}));
    EXPECT_EQ(save().leader(0), 36) << "the leader is left alone";
    EXPECT_EQ(loggedCount("Mg08SelectMenu::resetDeck:[0][19]\n"), 1) << "every slot emptied first";
}

TEST_F(DeckBuild, TheChoicesMixUnitsAndSpellsByTheirCaps) {
    struct Case {
        std::int32_t choice;
        std::int32_t spellCopies;
        std::int32_t units;
        std::int32_t spells;
    };
    // 30 unit copies (ids 0-9, three each) and the spell copies given.
    for (const Case c : {Case{0, 10, 12, 8}, Case{1, 2, 18, 2}, Case{2, 10, 10, 10}}) {
        SCOPED_TRACE(c.choice);
        ownUnits(0, 9, 3);
        for (std::uint8_t id = 25; id <= 33; ++id) {
            own(id, 0);
        }
        for (std::int32_t n = 0; n < c.spellCopies; ++n) {
            own(static_cast<std::uint8_t>(25 + n / 3), n % 3 + 1);
        }
        save().setLeader(0, 40);
        const Cards cards = build(c.choice);
        EXPECT_EQ(countKind(cards, 0), c.units);
        EXPECT_EQ(countKind(cards, 1), c.spells);
        EXPECT_EQ(save().leader(0), 40);
        expectSound(cards);
        (void)menu().close();
    }
}

TEST_F(DeckBuild, AnElementDeckTakesItsCostClassesThenAvoidsTheFirstSixIdsAndPlacesItsSignatureSpell) {
    // Units 0-23 twice (element-0 ids 0, 6, 12, 18), spells 30 and 25 three
    // times each.
    ownUnits(0, 23, 2);
    own(30, 3);
    own(25, 3);
    for (std::uint32_t counter : {1u, 77u, 4096u}) {
        SCOPED_TRACE(counter);
        const Cards cards = build(3, counter);
        const auto n = copies(cards);
        EXPECT_EQ(countKind(cards, 0), 18);
        for (std::uint8_t id : {0, 6, 12, 18}) {
            EXPECT_EQ(n.count(id) != 0 ? n.at(id) : 0, 2) << "the element's classes whole: " << int(id);
        }
        for (std::uint8_t id = 1; id <= 5; ++id) {
            EXPECT_EQ(n.count(id), 0u) << "avoided by the weighted pass: " << int(id);
        }
        EXPECT_EQ(n.count(30) != 0 ? n.at(30) : 0, 2) << "at most two signature spells";
        expectSound(cards);
        (void)menu().close();
    }
}

TEST_F(DeckBuild, CollectionsShortOfTheTargetsEndWithEmptySlots) {
    // Capacity 20 from leaders that never enter the pools: 12 unit copies
    // and 3 spell copies for 17 unit slots.
    ownUnits(0, 3, 3);
    own(25, 3);
    own(34, 3);
    own(35, 3);
    Cards cards = build(0);
    ASSERT_EQ(menu().deckCapacity, 20u);
    EXPECT_EQ(countKind(cards, 0), 12);
    EXPECT_EQ(countKind(cards, 1), 3);
    EXPECT_EQ(cards[15], 99);
    expectSound(cards);
    (void)menu().close();
    // The element pass runs out of element-2 copies, the weighted pass of ids.
    cards = build(5);
    EXPECT_EQ(countKind(cards, 0), 12);
    expectSound(cards);
}

TEST_F(DeckBuild, TheSameCounterBuildsTheSameDeck) {
    ownUnits(0, 23, 3);
    ownUnits(25, 33, 3);
    const Cards first = build(0, 99);
    (void)menu().close();
    EXPECT_EQ(build(0, 99), first);
    (void)menu().close();
    EXPECT_NE(build(0, 100), first) << "another counter, another deck";
    expectSound(first);
}

}  // namespace
}  // namespace Mg08DeckTest
