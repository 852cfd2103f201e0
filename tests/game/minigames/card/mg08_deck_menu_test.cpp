// The deck menu's object and rules on a real field: the first opening's
// ready-made deck, what may be added, cards no longer owned, the sort, the
// owned total, opening twice and closing a closed menu.
#include <algorithm>

#include "game/camp/field_menus.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_item.h"
#include "tests/game/minigames/card/mg08_deck_fixture.h"

namespace Mg08DeckTest {
namespace {

using Cards = std::vector<std::uint8_t>;

// Takes the list by value and sorts that copy, so kPreset itself keeps its order. The menu is
// expected to leave the ready-made deck in ascending order, which is why the test compares with a
// sorted copy.
Cards sorted(Cards cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

// Flag 28112 decides whether the ready-made deck is still due: it is cleared here, and the opening
// is expected to set it.
TEST_F(DeckMenu, TheFirstOpeningFillsTheReadyMadeDeckOnce) {
    m_app.resetFlag(28112);
    for (std::uint8_t card : kPreset) {
        own(card, 2);
    }
    // The slot and the row id have to be in place before open(), because the opening itself fills
    // the deck. Slot 1 also becomes the current deck, and the menu shows it.
    menu().presetSlot = 1;
    menu().presetId = kPresetId;
    open(Mg08SelectMenu::kEdit);
    EXPECT_EQ(deck(1), sorted(kPreset));
    EXPECT_EQ(save().leader(1), kPresetLeader);
    EXPECT_EQ(save().currentDeck(), 1);
    EXPECT_TRUE(m_app.checkFlag(28112));
    EXPECT_EQ(menu().deckIndex, 1);
    (void)menu().close();
    EXPECT_FALSE(menu().isOpen());

    // A second opening leaves the decks as they are.
    setDeck(1, {3, 4});
    open(Mg08SelectMenu::kEdit);
    // 99 marks an empty slot, and a deck reads back as twenty entries, so two cards leave eighteen
    // blanks. A second filling would have put the preset over them.
    EXPECT_EQ(deck(1), (Cards{3, 4, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}));
}

TEST_F(DeckMenu, NoReadyMadeDeckOnceTheTutorialsAreDoneOrWithoutItsRow) {
    struct Case {
        bool tutorialsDone;
        std::uint8_t presetId;
    };
    // Each case leaves just one reason for skipping the deck: first flag 28113 is set with a valid
    // row id, then the flag is clear but id 99 has no row.
    for (const Case c : {Case{true, kPresetId}, Case{false, 99}}) {
        SCOPED_TRACE(c.presetId);
        // Cleared in both cases, so that an earlier filling cannot be the reason why deck 1 stays
        // empty.
        m_app.resetFlag(28112);
        if (c.tutorialsDone) {
            m_app.setFlag(28113);
        } else {
            m_app.resetFlag(28113);
        }
        setDeck(1, {});
        menu().presetSlot = 1;
        menu().presetId = c.presetId;
        open(Mg08SelectMenu::kEdit);
        EXPECT_EQ(filled(1), 0);
        EXPECT_EQ(save().leader(1), 99);
        // A filled preset would have made deck 1 the current one, so the 0 shows that the choice
        // of deck was left alone too.
        EXPECT_EQ(save().currentDeck(), 0);
        (void)menu().close();
    }
}

// checkAddCard on the card under the strip's cursor, the only card owned.
TEST_F(DeckMenu, ACardIsAddedWhileCopiesAreLeftAndFewerThanThreeAreIn) {
    // The last field is the expected answer of checkAddCard: 0 refuses, 1 takes a slot, 2 sets the
    // leader. remaining is owned minus inDeck, and a positive value is not enough: with four owned
    // and three in the deck one copy is left, yet the answer is 0.
    struct Case {
        std::uint8_t card;
        std::int32_t owned;
        std::int32_t inDeck;
        std::int32_t remaining;
        std::int32_t check;
    };
    const Case cases[] = {
        {5, 4, 3, 1, 0},    // three copies in: no fourth
        {5, 2, 2, 0, 0},    // every owned copy in
        {5, 3, 1, 2, 1},    // a unit goes into a slot
        {36, 1, 0, 1, 2},   // a leader becomes the leader
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.card));
        // Takes away the card of the case before. Otherwise two cards would be owned and the
        // strip's cursor might rest on the wrong one.
        for (std::uint8_t id = 0; id < 48; ++id) {
            own(id, 0);
        }
        own(c.card, c.owned);
        // The parentheses choose the constructor taking a count and a value: 3 and card 5 give {5,
        // 5, 5}, and 0 gives an empty deck.
        setDeck(0, Cards(static_cast<std::size_t>(c.inDeck), c.card));
        open(Mg08SelectMenu::kEdit);
        frame();
        EXPECT_EQ(menu().countInDeck(c.card), c.inDeck);
        EXPECT_EQ(menu().countRemaining(c.card), c.remaining);
        EXPECT_EQ(menu().checkAddCard(), c.check);
        (void)menu().close();
    }
}

TEST_F(DeckMenu, SlotsOfCardsNoLongerOwnedAreEmptiedWithTheirLines) {
    own(3, 1);
    own(8, 1);
    // Card 5 was sold; 77 has no record at all.
    setDeck(0, {3, 5, 5, 8, 77});
    // Empties the log after the deck is set up, so the counts below cover the opening alone.
    m_sink.clear();
    open(Mg08SelectMenu::kEdit);
    // The cards that stay keep their places: 3 in slot 0 and 8 in slot 3. The opening blanks slots
    // but does not close the gaps.
    EXPECT_EQ(deck(0), (Cards{3, 99, 99, 8, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}));
    // The three numbers are deck, slot and the card written. Slots 1 and 2 held card 5 and slot 4
    // held 77; one line is expected for each.
    EXPECT_EQ(loggedCount("Mg08SelectMenu::saveDeck:[0][1][99]\n"), 1);
    EXPECT_EQ(loggedCount("Mg08SelectMenu::saveDeck:[0][2][99]\n"), 1);
    EXPECT_EQ(loggedCount("Mg08SelectMenu::saveDeck:[0][4][99]\n"), 1);
    EXPECT_EQ(menu().filledSlots, 2);
}

TEST_F(DeckMenu, SortingPutsTheBlanksLastAndWritesBothSlots) {
    // The blanks lie between the cards on purpose. As 99 is larger than the card ids used here, a
    // plain ascending order moves them to the end.
    setDeck(2, {7, 99, 3, 40, 0, 99, 7});
    m_sink.clear();
    menu().sortDeck(2);
    EXPECT_EQ(deck(2), (Cards{0, 3, 7, 7, 40, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}));
    // The first exchange: slot 0 takes 3, slot 2 takes 7.
    const std::vector<std::string> lines = m_sink.lines();
    ASSERT_GE(lines.size(), 2u);
    // Slot 0 starts with 7. The 99 in slot 1 is not smaller, the 3 in slot 2 is, so slots 0 and 2
    // are the first pair exchanged, and the lower slot is written first.
    EXPECT_EQ(lines[0], "Mg08SelectMenu::saveDeck:[2][0][3]\n");
    EXPECT_EQ(lines[1], "Mg08SelectMenu::saveDeck:[2][2][7]\n");
}

TEST_F(DeckMenu, TheOwnedTotalCountsThreeCopiesOfIdsBelow38) {
    own(0, 5);
    own(40, 4);
    open(Mg08SelectMenu::kEdit);
    // Five copies of card 0 count as 3 and the four copies of card 40 count as nothing, which
    // gives 3. The capacity is no larger than this total.
    EXPECT_EQ(menu().ownedTotal, 3u);
    EXPECT_EQ(menu().deckCapacity, 3u);
    // The static count reaches the same figure from what is owned, without a menu object.
    EXPECT_EQ(Mg08SelectMenu::countOwnedTotal(), 3u);
}

TEST_F(DeckMenu, ClosingWritesTheDeckShownAndAStoredDeckOutsideTheThreeReadsDeckZero) {
    // Written straight into the saved data, since the test needs a value that names none of the
    // decks 0 to 2. The menu is expected to fall back to deck 0.
    Mg08CardSave::current()[Mg08CardSave::kCurrentDeck] = 7;
    // Remembered because the menu sets the mode word to 0 while it is open and has to give the old
    // value back on closing.
    const std::int32_t modeWord = m_app.getModeWord();
    open(Mg08SelectMenu::kEdit);
    EXPECT_EQ(m_app.getModeWord(), 0);
    EXPECT_EQ(menu().deckIndex, 0);
    frame();
    press(kDeckRight);
    press(kDeckRight);
    EXPECT_EQ(menu().deckIndex, 2);
    EXPECT_EQ(save().currentDeck(), 2) << "a switch writes at once";
    (void)menu().close();
    EXPECT_EQ(save().currentDeck(), 2);
    EXPECT_EQ(m_app.getModeWord(), modeWord);
}

TEST_F(DeckMenu, ASecondOpenIsRefusedAndClosingAClosedMenuDoesNothing) {
    Mg08CardSave::current()[Mg08CardSave::kCurrentDeck] = 2;
    // A value other than 0 is needed here: the open menu sets the word to 0, so only then can the
    // test tell a restored word from an untouched one.
    m_app.setModeWord(5);
    // Closed: nothing happens, the stored deck stays.
    EXPECT_EQ(menu().forceClose(), 0);
    // If closing a closed menu wrote its deckIndex, the stored 2 could be lost.
    EXPECT_EQ(save().currentDeck(), 2);
    EXPECT_EQ(m_app.getModeWord(), 5);
    open(Mg08SelectMenu::kEdit);
    EXPECT_EQ(m_app.getModeWord(), 0);
    // Kept to compare after the refused call: the same pointer means the widgets in use were not
    // replaced.
    UIItem* root = menu().root;
    menu().open();
    EXPECT_TRUE(m_sink.contains(1, "Mg08DeckSelectMenu::open: the menu is already open; refused."));
    EXPECT_EQ(menu().root, root) << "the widgets are not made again";
    EXPECT_EQ(menu().forceClose(), 0);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(m_app.getModeWord(), 5) << "given back";
    EXPECT_EQ(menu().root, nullptr);
    EXPECT_TRUE(logged("-Mg08DeckSelectMenu::close()\n"));
}

TEST_F(DeckMenu, TheWorkValueIsMinusOneWhileOpen) {
    // Starts at 5 so that the -1 below must come from the opening.
    m_app.setWork(32, 5);
    m_app.setWork(34, 1);
    open(Mg08SelectMenu::kSelect);
    EXPECT_EQ(m_app.getWork(32), -1);
    EXPECT_EQ(menu().selectVariant, 1u);
    EXPECT_TRUE(logged("-Mg08DeckSelectMenu::open()\n"));
}

}  // namespace
}  // namespace Mg08DeckTest

namespace Mg08DeckTest {
namespace {

TEST_F(DeckMenu, TheHelpAndNoteMenusHandOverToTheDeckMenuAndWaitForIt) {
    HelpMenu* help = m_field->getHeapMembers().helpMenu;
    NoteMenu* note = m_field->getHeapMembers().noteMenu;
    ASSERT_NE(help, nullptr);
    ASSERT_NE(note, nullptr);
    struct Case {
        // The step function takes the asking menu and its hand-off object separately, so a case
        // pairs the two.
        FieldMenuBase* owner;
        DeckMenuHandOff* handOff;
    };
    for (const Case c : {Case{help, &help->m_deckMenu}, Case{note, &note->m_deckMenu}}) {
        c.owner->open();
        // Starts in the other mode, so that finding kEdit later proves the hand-off chose it.
        menu().mode = Mg08SelectMenu::kSelect;
        c.handOff->request();
        // Fade channel 2 still runs: the deck menu waits for it.
        m_app.fadeOut(2, 0, 1.0f, 1.0f);
        // With the fade running, this step leaves the request pending; the same call opens the
        // menu once the fades are reset.
        m_field->stepDeckMenuHandOff(c.owner, *c.handOff);
        EXPECT_FALSE(menu().isOpen());
        m_app.resetFades(255);
        m_field->stepDeckMenuHandOff(c.owner, *c.handOff);
        ASSERT_TRUE(menu().isOpen());
        EXPECT_EQ(menu().mode, Mg08SelectMenu::kEdit);
        EXPECT_TRUE(m_app.isFadeState(2, 1) || m_app.isFadeState(2, 2)) << "channel 2 fades in";
        m_field->stepDeckMenuHandOff(c.owner, *c.handOff);
        EXPECT_TRUE(c.handOff->isBusy()) << "waits while the deck menu is open";
        (void)menu().close();
        // The hand-off notices the closed deck menu at its next step, so one more call is needed
        // before it is free again.
        m_field->stepDeckMenuHandOff(c.owner, *c.handOff);
        EXPECT_FALSE(c.handOff->isBusy());
        (void)c.owner->close();
        // Ends the fade-in on channel 2 that the hand-off began; left running, it could hold up
        // the next case.
        m_app.resetFades(255);
    }
    // A closed asker forgets its request.
    help->m_deckMenu.request();
    // The help menu was closed at the end of its case, so this step drops the request instead of
    // opening the deck menu.
    m_field->stepDeckMenuHandOff(help, help->m_deckMenu);
    EXPECT_FALSE(help->m_deckMenu.isBusy());
    EXPECT_FALSE(menu().isOpen());
}

}  // namespace
}  // namespace Mg08DeckTest
