// The deck menu's edit screen on a real field: adding, refusing and
// replacing the leader, the strip's scrolling and wrapping, the way up to
// the deck grid, the filter, the sub-menu's revert and clear, and the
// leave and back questions.
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/card/mg08_deck_fixture.h"

namespace Mg08DeckTest {
namespace {

using Cards = std::vector<std::uint8_t>;

// Input goes through the fixture's press, one field frame for each, and results are read back from
// the menu's members and from the save. An ASSERT inside choose leaves only choose, not the test
// that called it.
class DeckEdit : public DeckMenu {
protected:
    // The sub-menu opened and its entry of the value chosen.
    void choose(std::int64_t value) {
        press(kMenu);
        ASSERT_EQ(menu().menuArea(), Mg08MenuArea::SubMenu);
        // The sub-menu needs this further frame to reach state 2, in which it takes its input.
        frame();
        ASSERT_EQ(menu().subMenuState, 2);
        // The entry is found by its value and not by its place in the list. The count of 9 keeps a
        // missing value from looping forever; the ASSERT after it then reports the value.
        for (int n = 0; n < 9 && menu().subMenu->getSelectedEntry()->value != value; ++n) {
            press(kDown);
        }
        ASSERT_EQ(menu().subMenu->getSelectedEntry()->value, value);
        press(kConfirm);
    }
    std::uint8_t cardUnderCursor() { return menu().candidateCard; }
};

TEST_F(DeckEdit, WithNoCardOwnedTheCursorHidesAndConfirmChangesNothing) {
    open(Mg08SelectMenu::kEdit);
    frame();
    EXPECT_EQ(menu().noVisibleCard, 1);
    // This is the index of the last card and not a count, so an empty strip gives -1 and twelve
    // cards give 11.
    EXPECT_EQ(menu().lastListIndex, -1);
    // The cursor is hidden by fading, so the alpha it is heading for is checked and not the one of
    // this frame.
    EXPECT_EQ(menu().cursor->getColorValue().target.getW(), 0.0f);
    EXPECT_TRUE(isUIItemHidden(menu().detailPanel));
    press(kConfirm);
    EXPECT_EQ(filled(0), 0);
    EXPECT_EQ(menu().leaderCard, 99);
}

TEST_F(DeckEdit, ConfirmAddsSortedRefusesTheTwentyFirstAndLeadersReplaceTheLeader) {
    own(4, 2);
    own(2, 1);
    open(Mg08SelectMenu::kEdit);
    frame();
    ASSERT_EQ(cardUnderCursor(), 2) << "the strip runs by id";
    press(kRight);
    ASSERT_EQ(cardUnderCursor(), 4);
    press(kConfirm);
    press(kConfirm);
    // The third press is refused, since both owned copies of card 4 are already in the deck.
    press(kConfirm);
    EXPECT_EQ(deck(0), (Cards{4, 4, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}))
        << "two owned, two added";
    press(kLeft);
    press(kConfirm);
    EXPECT_EQ(deck(0)[0], 2) << "kept sorted";
    (void)menu().close();

    // A full deck takes no 21st card.
    Cards full;
    for (std::uint8_t id = 1; id <= 20; ++id) {
        own(id, 1);
        full.push_back(id);
    }
    // Card 0 is owned and not in the deck, so a missing copy cannot be the reason for the refusal:
    // only the 20 filled slots are.
    own(0, 1);
    setDeck(0, full);
    open(Mg08SelectMenu::kEdit);
    frame();
    ASSERT_EQ(cardUnderCursor(), 0);
    EXPECT_EQ(menu().checkAddCard(), 1);
    press(kConfirm);
    EXPECT_EQ(deck(0), full);
    (void)menu().close();

    // Leaders: the strip ends 37, then 36; a leader never takes a slot.
    for (std::uint8_t id = 0; id < 48; ++id) {
        // Every count goes back to 0, or the units from above would stand on the strip ahead of
        // the leaders.
        own(id, 0);
    }
    setDeck(0, {});
    own(36, 1);
    own(37, 1);
    save().setLeader(0, 36);
    open(Mg08SelectMenu::kEdit);
    frame();
    ASSERT_EQ(cardUnderCursor(), 37);
    press(kConfirm);
    EXPECT_EQ(save().leader(0), 37);
    EXPECT_EQ(filled(0), 0);
    // The menu keeps its own copy of the leader, which has to follow the save.
    EXPECT_EQ(menu().leaderCard, 37);
}

TEST_F(DeckEdit, TheStripScrollsAtItsEndsAndWraps) {
    for (std::uint8_t id = 0; id < 12; ++id) {
        own(id, 1);
    }
    open(Mg08SelectMenu::kEdit);
    frame();
    EXPECT_EQ(menu().lastListIndex, 11);
    EXPECT_EQ(menu().visibleCards.count(), 5u);
    struct Step {
        std::uint32_t pad;
        std::int32_t index, cursor, scroll;
    };
    // In each row index is scroll plus cursor, as in 5 = 1 + 4. With twelve cards and five places
    // the scroll ends at 7, and the cursor moves on the screen only while the strip stands still.
    const Step steps[] = {
        {kRight, 1, 1, 0}, {kRight, 2, 2, 0},  {kRight, 3, 3, 0},  {kRight, 4, 4, 0},
        {kRight, 5, 4, 1},  // the last visible card: the strip scrolls by one
        {kRight, 6, 4, 2}, {kRight, 7, 4, 3},  {kRight, 8, 4, 4},  {kRight, 9, 4, 5},
        {kRight, 10, 4, 6}, {kRight, 11, 4, 7},
        {kRight, 0, 0, 0},  // past the last: back to the start
        {kLeft, 11, 4, 7},  // before the first: to the end
        {kLeft, 10, 3, 7},
    };
    for (const Step& s : steps) {
        press(s.pad);
        SCOPED_TRACE(s.index);
        EXPECT_EQ(menu().listIndex, s.index);
        EXPECT_EQ(menu().listCursor, s.cursor);
        EXPECT_EQ(menu().listScroll, s.scroll);
        EXPECT_EQ(cardUnderCursor(), s.index) << "cards 0-11 in order";
    }
    // Up from the fourth visible card: the deck's second row, column 6.
    press(kLeft);
    // After the table the cursor is at place 3 with the strip scrolled by 7. These presses take it
    // to place 0 and back again without scrolling.
    press(kLeft);
    press(kLeft);
    press(kRight);
    ASSERT_EQ(menu().listCursor, 1);
    press(kRight);
    press(kRight);
    ASSERT_EQ(menu().listCursor, 3);
    press(kUp);
    EXPECT_EQ(menu().menuArea(), Mg08MenuArea::DeckGrid);
    EXPECT_EQ(menu().deckRow, 1);
    // The column comes from the place on the screen, 3, and not from the list index, which is 10
    // here.
    EXPECT_EQ(menu().deckColumn, 6);
}

TEST_F(DeckEdit, FilterTabsPassOneElementEach) {
    // Elements are id mod 6: tab 3 passes element 2.
    for (std::uint8_t id : {0, 1, 2, 8, 14}) {
        own(id, 1);
    }
    open(Mg08SelectMenu::kEdit);
    frame();
    for (int n = 0; n < 3; ++n) {
        press(kFilterRight);
    }
    EXPECT_EQ(menu().filter, 3);
    frame();
    // Cards 2, 8 and 14 pass, so the last index is 2.
    EXPECT_EQ(menu().lastListIndex, 2);
    EXPECT_EQ(cardUnderCursor(), 2);
    // The marks fade over time; five frames of 0.04 seconds are enough for them to settle at 1 and
    // 0.
    frame(5);
    EXPECT_EQ(menu().filterMarks[3].current, 1.0f);
    EXPECT_EQ(menu().filterMarks[0].current, 0.0f);
    // Tab 4 (element 3) passes none of them.
    press(kFilterRight);
    frame();
    EXPECT_EQ(menu().lastListIndex, -1);
    EXPECT_EQ(menu().noVisibleCard, 1);
    // Left from tab 0 is tab 6.
    for (int n = 0; n < 5; ++n) {
        // From tab 4 four presses reach tab 0, and the fifth wraps round to 6.
        press(kFilterLeft);
    }
    EXPECT_EQ(menu().filter, 6);
}

TEST_F(DeckEdit, TheGridRemovesAndTheLeaderSlotEmpties) {
    own(1, 1);
    own(2, 1);
    own(36, 1);
    setDeck(0, {1, 2});
    save().setLeader(0, 36);
    open(Mg08SelectMenu::kEdit);
    frame();
    // Going up from the strip enters the grid at its lower row, so a second press is needed to
    // reach slot 0.
    press(kUp);
    ASSERT_EQ(menu().menuArea(), Mg08MenuArea::DeckGrid);
    press(kUp);
    ASSERT_EQ(menu().deckRow, 0);
    EXPECT_EQ(menu().detailPanel->status->cardId, 1) << "the slot's card shows";
    press(kConfirm);
    EXPECT_EQ(deck(0)[0], 2) << "removed and sorted";
    // Left from column 0 leads out of the grid to the leader's slot, and right leads back to
    // column 0.
    press(kLeft);
    ASSERT_EQ(menu().menuArea(), Mg08MenuArea::LeaderSlot);
    frame();
    EXPECT_EQ(menu().detailPanel->status->cardId, 36);
    press(kConfirm);
    EXPECT_EQ(save().leader(0), 99);
    press(kRight);
    EXPECT_EQ(menu().menuArea(), Mg08MenuArea::DeckGrid);
    EXPECT_EQ(menu().deckColumn, 0);
}

TEST_F(DeckEdit, RevertRestoresTheDeckAsThisScreenFoundItAndClearEmptiesIt) {
    for (std::uint8_t id = 0; id < 6; ++id) {
        own(id, 2);
    }
    setDeck(0, {0, 1});
    open(Mg08SelectMenu::kEdit);
    frame();
    press(kConfirm);
    press(kRight);
    press(kConfirm);
    // The second copies of cards 0 and 1 were added to the two found on opening, so the revert has
    // something to undo.
    ASSERT_EQ(filled(0), 4);
    // Value 7 is the revert, which acts at once and then shows a message.
    choose(7);
    frame();
    EXPECT_EQ(deck(0), (Cards{0, 1, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}));
    EXPECT_EQ(messageText(), "Text 88");
    dismiss();
    frame();

    // Building entries need a full collection: they are refused here.
    press(kMenu);
    frame();
    press(kDown);
    ASSERT_EQ(menu().subMenu->getSelectedEntry()->value, 1);
    // Bit 2 of the flags marks the entry as refused; only twelve copies are owned here.
    EXPECT_NE(menu().subMenu->getSelectedEntry()->flags & 2u, 0u);
    press(kConfirm);
    EXPECT_EQ(menu().subMenuState, 2) << "refused: the sub-menu stays";
    press(kCancel);
    frame();
    EXPECT_EQ(menu().menuArea(), Mg08MenuArea::CardList);

    // Value 8 is the clear, which asks first, so nothing is emptied until the answer.
    choose(8);
    frame();
    answer(1);
    EXPECT_EQ(filled(0), 0);
    EXPECT_EQ(menu().uiActive, 1);
}

TEST_F(DeckEdit, LeavingAsksAndOnlyTheFirstAnswerCloses) {
    struct Case {
        std::int32_t answer;
        bool closes;
    };
    for (const Case c : {Case{0, false}, Case{-2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.answer);
        // The two refusals leave the menu open, so it is opened only for the first case; each
        // later case must find it usable again.
        if (!menu().isOpen()) {
            open(Mg08SelectMenu::kEdit);
        }
        frame();
        press(kCancel);
        frame(2);
        EXPECT_EQ(menu().editState, 6);
        // The menu takes no input of its own while the question waits, and a refusal has to switch
        // it on again.
        EXPECT_EQ(menu().uiActive, 0);
        answer(c.answer);
        EXPECT_EQ(menu().isOpen(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(menu().editState, 0);
            EXPECT_EQ(menu().uiActive, 1);
        }
    }
}

TEST_F(DeckEdit, CancelAndADeckSwitchInOneFrameBothHappen) {
    open(Mg08SelectMenu::kEdit);
    frame();
    pressTogether(kCancel, kDeckLeft);
    EXPECT_EQ(menu().editState, 3);
    // Left from deck 0 wraps to deck 2. The switch goes through although the same frame already
    // began the leaving.
    EXPECT_EQ(menu().deckIndex, 2);
    EXPECT_EQ(menu().shownDeck, 2);
}

}  // namespace
}  // namespace Mg08DeckTest
