// The help menu on the demo field, stepped by the field's own frames: cancel
// leaves it; on the card-game page confirm fades channel 2 out and hands
// over to the deck menu (the card game's own screens), during which the help
// menu takes no input, and the help menu goes on once the deck menu has
// closed.
#include <gtest/gtest.h>

#include <functional>

#include "game/app/kx3_app.h"
#include "game/camp/screens/camp_pages.h"
#include "game/field/field_map.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/minigames/mg08_select_menu.h"
#include "tests/game/camp/camp_field_fixture.h"

namespace HelpPagesTest {
namespace {

class HelpMenuPagesOnDemo : public CampTest::CampFieldOnDemo {
protected:
    void installScreens() override {
        installCampScreens();
        installMg08SelectMenu();
    }
    void uninstallScreens() override {
        uninstallCampScreens();
        setMg08SelectMenuScreens(nullptr);
    }
    HelpMenu& help() { return *field().getHeapMembers().helpMenu; }
    Mg08SelectMenu& decks() { return *field().getHeapMembers().mg08SelectMenu; }
    bool runUntil(const std::function<bool()>& done) { return CampFieldOnDemo::runUntil(done, 120); }
};

TEST_F(HelpMenuPagesOnDemo, CancelLeavesEveryPageAndConfirmDoesNothingOutsideTheCardPage) {
    for (std::int32_t page = 0; page <= 2; ++page) {
        SCOPED_TRACE(page);
        help().open(0, page);
        frames(3);
        ASSERT_TRUE(help().isOpen()) << "it waits for the player";
        if (page != 2) {
            press(kPadConfirm);
            EXPECT_TRUE(help().isOpen());
            EXPECT_FALSE(help().m_deckMenu.isBusy());
            EXPECT_FALSE(decks().isOpen());
        }
        press(kPadCancel);
        EXPECT_FALSE(help().isOpen());
        EXPECT_FALSE(decks().isOpen());
    }
}

TEST_F(HelpMenuPagesOnDemo, TheCardPageHandsOverToTheDeckMenuAndGoesOnAfterIt) {
    help().open(0, 2);
    frames(3);
    press(kPadConfirm);
    ASSERT_TRUE(help().m_deckMenu.isBusy());
    EXPECT_TRUE(m_app->isFadeState(2, 1) || m_app->isFadeState(2, 3)) << "channel 2 fades out";
    ASSERT_TRUE(runUntil([&] { return decks().isOpen(); }));
    EXPECT_EQ(decks().mode, Mg08SelectMenu::kEdit);
    EXPECT_TRUE(help().isOpen());
    // The deck menu has the input: cancel there asks its leave question
    // and the help menu stays.
    frames(30);
    press(kPadCancel);
    EXPECT_TRUE(help().isOpen());
    EXPECT_TRUE(decks().isOpen());
    (void)decks().close();
    ASSERT_TRUE(runUntil([&] { return !help().m_deckMenu.isBusy(); }));
    EXPECT_TRUE(help().isOpen()) << "the card page goes on";
    frames(2);
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen());
}

}  // namespace
}  // namespace HelpPagesTest

