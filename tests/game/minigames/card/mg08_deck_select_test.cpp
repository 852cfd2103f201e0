// The deck menu's select screen on a real field: a deck confirmed or
// refused, the leader check first, a stored leader that is no leader, the
// leave question, the way to the edit screen and back, the tutorial offer
// and the input held during the fade-in.
#include "game/minigames/card/mg08_script.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/card/mg08_deck_fixture.h"

namespace Mg08DeckTest {
namespace {

using Cards = std::vector<std::uint8_t>;

// Builds on the deck menu fixture with a deck that can be made full or short. Flag 28115 is set
// beforehand, so the tutorial question does not take the input meant for the select screen; the
// two tutorial tests clear it again.
class DeckSelect : public DeckMenu {
protected:
    void SetUp() override {
        DeckMenu::SetUp();
        // The tutorial offer is its own test.
        m_app.setFlag(28115);
    }
    // Deck 0 with n cards (ids 0.., one copy each owned) and the leader.
    void ownDeck(std::uint8_t n, std::uint8_t leader) {
        // Cards 0 to n-1 go into slots 0 to n-1, so n may be at most 20. Card 36 is owned
        // whichever leader is stored, so a refusal never comes from lacking that card.
        Cards cards;
        for (std::uint8_t id = 0; id < n; ++id) {
            own(id, 1);
            cards.push_back(id);
        }
        own(36, 1);
        setDeck(0, cards);
        save().setLeader(0, leader);
    }
    // Reads the colour the label is heading for, not the one shown now, so a test need not wait
    // for a colour change. It is 1.0 for a deck that can be confirmed and 0.6 for one that cannot.
    float labelGrey() { return menu().confirmButton[0]->getColorValue().target.getX(); }
};

TEST_F(DeckSelect, AFullDeckWithALeaderIsConfirmed) {
    ownDeck(20, 36);
    open(Mg08SelectMenu::kSelect);
    frame();
    EXPECT_EQ(menu().selectReady, 1);
    EXPECT_EQ(labelGrey(), 1.0f);
    press(kMenu);
    EXPECT_FALSE(menu().isOpen());
    // The work value goes from -1 while open to 1 on confirming, which is how the result is told
    // from a cancelled menu.
    EXPECT_EQ(m_app.getWork(32), 1);
}

TEST_F(DeckSelect, ADeckShortOfCardsOrLeaderIsRefusedWithItsMessage) {
    // Nineteen cards with a leader give the message about slots. The last case lacks both cards
    // and leader and still gets the leader's message, which fixes the order of the two checks.
    struct Case {
        std::uint8_t cards;
        std::uint8_t leader;
        const char* message;
    };
    // The leader is asked for first, whatever the slots.
    for (const Case c : {Case{19, 36, "Text 82"}, Case{20, 99, "Text 83"}, Case{5, 99, "Text 83"}}) {
        SCOPED_TRACE(c.message);
        ownDeck(c.cards, c.leader);
        open(Mg08SelectMenu::kSelect);
        frame();
        EXPECT_EQ(labelGrey(), 0.6f);
        press(kMenu);
        EXPECT_TRUE(menu().isOpen());
        EXPECT_EQ(messageText(), c.message);
        EXPECT_EQ(m_app.getWork(32), -1);
        // The message is put away before the menu closes, so the next case starts without it.
        dismiss();
        (void)menu().close();
    }
}

TEST_F(DeckSelect, AStoredLeaderThatIsNoLeaderIsEmptied) {
    // Twenty cards are ids 0 to 19, so card 20 is stored as leader without being one. The opening
    // alone must replace it by 99, in the menu and in the save; no frame has run yet.
    ownDeck(20, 20);
    open(Mg08SelectMenu::kSelect);
    EXPECT_EQ(menu().leaderCard, 99);
    EXPECT_EQ(save().leader(0), 99);
}

TEST_F(DeckSelect, CancelAsksAndTheFirstAnswerClosesWithTheWorkValueLeft) {
    ownDeck(20, 36);
    open(Mg08SelectMenu::kSelect);
    frame();
    press(kCancel);
    frame();
    // State 4 is the leave question and 2 the ordinary input state. Answer 0 returns to the deck,
    // answer 1 closes without a confirmation.
    EXPECT_EQ(menu().selectState, 4);
    answer(0);
    EXPECT_TRUE(menu().isOpen());
    EXPECT_EQ(menu().selectState, 2);
    press(kCancel);
    frame();
    answer(1);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(m_app.getWork(32), -1);
}

TEST_F(DeckSelect, TheEditScreenAndBackShowTheDeckCurrentThere) {
    ownDeck(20, 36);
    open(Mg08SelectMenu::kSelect);
    frame();
    press(kToEdit);
    EXPECT_EQ(menu().mode, Mg08SelectMenu::kEdit);
    EXPECT_EQ(menu().returnToSelect, 1);
    // Twenty cards of the deck and leader card 36, one item each.
    EXPECT_EQ(menu().cardItems.count(), 21u);
    frame();
    press(kDeckRight);
    ASSERT_EQ(menu().deckIndex, 1);
    press(kCancel);
    frame(2);
    EXPECT_EQ(menu().editState, 11) << "the back question (deck 1 is empty)";
    answer(1);
    EXPECT_EQ(menu().mode, Mg08SelectMenu::kSelect);
    EXPECT_EQ(menu().selectState, 2);
    // The select screen takes over the deck chosen on the edit screen, not deck 0 with which it
    // was opened.
    EXPECT_EQ(menu().deckIndex, 1);
    EXPECT_EQ(menu().cardItems.count(), 0u) << "the edit screen's cards went";
    EXPECT_EQ(menu().slotItems.count(), 20u);
    frame();
    EXPECT_EQ(menu().filledSlots, 0);
}

TEST_F(DeckSelect, InputWaitsForTheFadeIn) {
    ownDeck(20, 36);
    m_app.fadeOut(0, 0, 1.0f, 1.0f);
    open(Mg08SelectMenu::kSelect);
    frame();
    press(kMenu);
    EXPECT_TRUE(menu().isOpen()) << "the fade still runs";
    EXPECT_EQ(menu().selectReady, 0);
    // The same press counts only now: the fade has ended and a frame has passed in which the menu
    // can become ready.
    m_app.resetFades(255);
    frame();
    press(kMenu);
    EXPECT_FALSE(menu().isOpen());
}

TEST_F(DeckSelect, TheTutorialIsOfferedOnceAndRunsOnTheMenusThread) {
    // Undoes the fixture's flag before opening, or the offer would not come.
    m_app.resetFlag(28115);
    ownDeck(20, 36);
    m_app.setWork(200, 0);
    open(Mg08SelectMenu::kSelect);
    frame(2);
    EXPECT_EQ(menu().selectState, 6) << "offered once input is taken";
    answer(1);
    frame();
    EXPECT_TRUE(m_app.checkFlag(28115));
    EXPECT_EQ(m_app.getWork(200), 1) << "the page started";
    EXPECT_TRUE(menu().script->isBusy());
    press(kMenu);
    EXPECT_TRUE(menu().isOpen()) << "no input while the page runs";
    // The limit of 400 frames keeps a page that never ends from hanging the test; the check after
    // the loop then fails.
    for (int n = 0; n < 400 && menu().script->isBusy(); ++n) {
        frame();
    }
    EXPECT_FALSE(menu().script->isBusy());
    (void)menu().close();
    open(Mg08SelectMenu::kSelect);
    frame(3);
    EXPECT_EQ(menu().selectState, 2) << "not offered again";
}

TEST_F(DeckSelect, ARefusedTutorialMarksEveryTutorialAndFlag771SkipsTheOffer) {
    m_app.resetFlag(28115);
    ownDeck(20, 36);
    open(Mg08SelectMenu::kSelect);
    frame(2);
    answer(0);
    // Refusing marks the whole range, both ends included, which is 29 flags.
    for (std::uint16_t flag = 28113; flag <= 28141; ++flag) {
        EXPECT_TRUE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_EQ(messageText(), "Text 96");
    dismiss();
    (void)menu().close();

    // Clears what the refusal set, so the flags checked below can only come from the opening with
    // flag 771.
    for (std::uint16_t flag = 28113; flag <= 28141; ++flag) {
        m_app.resetFlag(flag);
    }
    m_app.setFlag(771);
    open(Mg08SelectMenu::kSelect);
    for (std::uint16_t flag = 28115; flag <= 28140; ++flag) {
        EXPECT_TRUE(m_app.checkFlag(flag)) << flag;
    }
    // This way marks a narrower range than a refusal: 28113 and 28141, the two outer flags, stay
    // clear.
    EXPECT_FALSE(m_app.checkFlag(28113));
    EXPECT_FALSE(m_app.checkFlag(28141));
    frame(3);
    EXPECT_EQ(menu().selectState, 2);
}

}  // namespace
}  // namespace Mg08DeckTest
