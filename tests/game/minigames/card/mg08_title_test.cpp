// The card game's title on a real field: the opponent list by its rows'
// flags and names, an empty list, an opponent's id or 0 in work 0 after the
// fade, and the deck and help menus opened over it and left again.
#include "game/camp/field_menus.h"
#include "game/minigames/card/minigame08_title.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/card/mg08_deck_fixture.h"

namespace Mg08DeckTest {
namespace {

// Runs the title on the field set up by DeckMenu. Tests pick a main menu row with choose(),
// advance with step(), and read the outcome from the title's state and from work 0.
class Title : public DeckMenu {
protected:
    void SetUp() override {
        DeckMenu::SetUp();
        // A marker the title does not write in these tests, so 77 in work 0 means no result has
        // been stored yet.
        m_app.storeWork(0, 77);
        m_title.init(0);
    }
    void TearDown() override {
        // The title goes first, while the field it was opened on still exists.
        m_title.release();
        DeckMenu::TearDown();
    }
    // Frames of the title with the field's deck menu and dialogs; the
    // title's last result.
    std::int32_t step(std::int32_t n = 1) {
        // m_running is kept between calls, so once the title has returned 0 it is not updated
        // again.
        for (std::int32_t k = 0; k < n && m_running != 0; ++k) {
            // The fades advance before the title, which therefore sees this frame's fade state.
            m_app.updateScreenFades(kFrame);
            m_running = m_title.update(kFrame);
            if (menu().isOpen()) {
                menu().update(kFrame);
            }
            m_field->updateUiScripts(kFrame);
        }
        return m_running;
    }
    void tap(std::uint32_t action) {
        // Held for exactly one frame and then let go, so two taps in a row count as two presses.
        m_app.setActionHoldFrames(action, 1);
        step();
        m_app.setActionHoldFrames(action, 0);
    }
    // The main menu's entry of the row chosen once it takes input.
    void choose(std::int32_t row) {
        step(10);
        // A failed assertion leaves choose() alone; the calling test goes on.
        ASSERT_EQ(m_title.menuKind, MiniGame08Title::kMainMenu);
        for (std::int32_t n = 0; n < row; ++n) {
            tap(kDown);
        }
        tap(kConfirm);
    }
    // The work is done by step() in the condition. 0 means the title ended within the limit,
    // anything else that it is still running.
    std::int32_t stepUntilEnd(std::int32_t limit) {
        for (std::int32_t n = 0; n < limit && step() != 0; ++n) {
        }
        return m_running;
    }

    MiniGame08Title m_title;
    // Starts at 1, since step() would not run a single frame from 0.
    std::int32_t m_running = 1;
};

TEST_F(Title, TheOpponentListShowsListedCharactersByTheirFlags) {
    m_app.setFlag(kListFlag);
    m_app.setFlag(kMarkFlag);
    m_app.setFlag(kNameFlag);
    choose(0);
    step();
    ASSERT_EQ(m_title.menuKind, MiniGame08Title::kOpponentList);
    EXPECT_EQ(m_title.menuCancelable, 1);
    const ListMenu& list = m_title.menu->menu;
    ASSERT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.getEntry(0)->value, 9);
    EXPECT_STREQ(list.getEntry(0)->text, "Nine");
    // 12 is the 4 of the unmarked entry below plus 8 for the mark.
    EXPECT_EQ(list.getEntry(0)->flags, 12u) << "marked";
    EXPECT_EQ(list.getEntry(1)->value, 12);
    EXPECT_STREQ(list.getEntry(1)->text, "Text 188") << "its name flag is clear";
    EXPECT_EQ(list.getEntry(1)->flags, 4u);
    EXPECT_EQ(m_app.messageWindow.text, std::string("Text 187"));
    // The unnamed one still gives its id, after the fade.
    step(8);
    tap(kDown);
    tap(kConfirm);
    EXPECT_EQ(m_title.menuResult, 12);
    step();
    EXPECT_EQ(m_title.state, 3u);
    // The choice is made but work 0 is untouched until the fade has run out.
    EXPECT_EQ(m_app.getWork(0), 77);
    EXPECT_EQ(stepUntilEnd(40), 0);
    EXPECT_EQ(m_app.getWork(0), 12);
}

TEST_F(Title, AnEmptyListRefusesConfirmAndCancelShowsTheMainMenuAgain) {
    // No flag is set here, so no opponent is listed.
    choose(0);
    step(8);
    ASSERT_EQ(m_title.menuKind, MiniGame08Title::kOpponentList);
    EXPECT_EQ(m_title.menu->menu.getCount(), 0);
    tap(kConfirm);
    EXPECT_EQ(m_title.state, 2u);
    EXPECT_EQ(m_title.menuResult, -1);
    tap(kCancel);
    // -2 stands for cancel, as against the -1 that the refused confirm left.
    EXPECT_EQ(m_title.menuResult, -2);
    step(12);
    EXPECT_EQ(m_title.state, 1u);
    EXPECT_EQ(m_title.menuKind, MiniGame08Title::kMainMenu);
    EXPECT_EQ(m_title.menuActive, 1);
}

TEST_F(Title, QuittingWritesZeroOnceTheFadeIsOver) {
    choose(3);
    EXPECT_EQ(m_title.menuResult, MiniGame08Title::kQuit);
    step(2);
    ASSERT_EQ(m_title.state, 14u);
    step(10);
    EXPECT_EQ(m_running, 1) << "the 0.5 s fade runs";
    EXPECT_EQ(m_app.getWork(0), 77);
    EXPECT_EQ(stepUntilEnd(20), 0);
    EXPECT_EQ(m_app.getWork(0), 0);
}

TEST_F(Title, TheDeckMenuOpensOverTheTitleAndTheMenuSlidesBackIn) {
    choose(2);
    step();
    EXPECT_TRUE(m_app.isFadeState(4, 3) || m_app.isFadeState(4, 1) || m_app.isFadeState(4, 2))
        << "channel 4 blacked out";
    step(14);
    ASSERT_TRUE(menu().isOpen());
    EXPECT_EQ(menu().mode, Mg08SelectMenu::kEdit);
    EXPECT_EQ(m_title.state, 7u);
    (void)menu().close();
    step();
    EXPECT_EQ(m_title.state, 8u);
    // This is the target of the scaling, not the size reached so far.
    EXPECT_EQ(m_title.logo->getScaleValue().target.getX(), 1.0f) << "the logo scales in";
    step(13);
    EXPECT_EQ(m_title.state, 1u);
}

TEST_F(Title, TheHelpMenuOpensOnPageTwoAndTheTitleWaitsForIt) {
    HelpMenu* help = m_field->getHeapMembers().helpMenu;
    ASSERT_NE(help, nullptr);
    choose(1);
    step(12);
    ASSERT_TRUE(help->isOpen());
    EXPECT_FALSE(help->fromCamp);
    EXPECT_EQ(help->m_page, 2);
    step(5);
    EXPECT_EQ(m_title.state, 11u);
    help->requestClose();
    // step() does not update the help menu by name, so its own frame is run here for the close
    // request to take effect before the title looks again.
    help->update(kFrame);
    step();
    EXPECT_EQ(m_title.state, 12u);
    step(10);
    EXPECT_EQ(m_title.state, 1u);
}

}  // namespace
}  // namespace Mg08DeckTest
