// The camp menu's tactics page on the demo field: the board's cursor, a
// member picked up, moved and put down or put back, and the links two front
// members make once the story allows them. Also the choice between the
// stick and the direction buttons for the board's cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/ui/ui_tactics.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_puzzle.h"

namespace {

// The stick counts as analog by its length, not by one axis: (0.08, 0.08) is about 0.113 long and
// moves the cursor, while (0.1, 0) sits on the limit and leaves the choice to the buttons.
TEST(CampTacticsCursor, AStickOfAtMostATenthGivesWayToTheDirectionButtons) {
    struct Case {
        float x, y;
        bool up, down, left, right;
        bool analog;
        // -1 means no direction. The rows give 0 right, 1 up, 2 left, 3 down, then 4 to 7 for
        // up-right, up-left, down-left and down-right. With opposite buttons held, up wins over
        // down and left over right.
        std::int32_t direction;
    };
    const Case cases[] = {
        {0.1f, 0.0f, false, false, false, false, false, -1},
        {0.0f, -0.1f, false, false, false, true, false, 0},
        {0.08f, 0.08f, false, false, false, false, true, -1},
        {0.0f, 0.0f, true, false, false, true, false, 4},
        {0.0f, 0.0f, true, false, true, false, false, 5},
        {0.0f, 0.0f, false, true, true, false, false, 6},
        {0.0f, 0.0f, false, true, false, true, false, 7},
        {0.0f, 0.0f, true, true, false, false, false, 1},
        {0.0f, 0.0f, false, true, false, false, false, 3},
        {0.0f, 0.0f, false, false, true, true, false, 2},
    };
    for (const Case& c : cases) {
        const CampMenuFlow::BoardCursorStep step =
            CampMenuFlow::boardCursorStep(c.x, c.y, c.up, c.down, c.left, c.right);
        EXPECT_EQ(step.analog, c.analog) << c.x << "," << c.y;
        EXPECT_EQ(step.direction, c.direction) << c.x << "," << c.y;
    }
    // The stick's up is the board's up: y turns round.
    const CampMenuFlow::BoardCursorStep tilted = CampMenuFlow::boardCursorStep(0.5f, 0.5f, true, false, false, false);
    // The up button is held as well here, so this also shows that a stick past the limit wins over
    // the buttons.
    ASSERT_TRUE(tilted.analog);
    EXPECT_FLOAT_EQ(tilted.x, 0.5f);
    EXPECT_FLOAT_EQ(tilted.y, -0.5f);
}

// Puts two front members on the demo field and drives the page through action hold counts, frame
// by frame. The tests compare three views of a member: its stored place, its marker on the board
// and the slot under the cursor.
class CampTacticsOnDemo : public CampTest::CampFieldOnDemo {
protected:
    static constexpr std::uint32_t kLinkAction = 3;
    // Tovin and Merel far apart on the board.
    static constexpr float kTovin[2] = {-1.5f, 0.5f};
    static constexpr float kMerel[2] = {1.5f, 2.5f};

    void SetUp() override {
        CampTest::CampFieldOnDemo::SetUp();
        // A failed ASSERT returns from the function it stands in and no further, so SetUp has to
        // ask after each call that may hold one.
        ASSERT_FALSE(HasFatalFailure());
        listenToSounds();
        ASSERT_FALSE(HasFatalFailure());
        CharacterList party;
        (void)party.add(0);
        (void)party.add(1);
        m_app->setPartyList(party);
        // An empty fixed list leaves both as front members, which linking needs. The support
        // member test replaces it before entering the page.
        m_app->setFixedMemberList(CharacterList());
        field().setPlayerChr(0);
        m_app->setFormation(0, kTovin[0], kTovin[1]);
        m_app->setFormation(1, kMerel[0], kMerel[1]);
    }
    void tick() { step(kFrame); }
    // Runs until the page's animation ends, for at most 60 frames, so one that does not end cannot
    // hang the test. The extra tick gives the page a frame after the animation.
    void settle() {
        for (int n = 0; n < 60 && camp().isAnimating(); ++n) {
            tick();
        }
        tick();
    }
    // Goes through the main page first, then drops the sounds made on the way, so that a test
    // hears what its own presses cause.
    void enter() {
        camp().open(CampMenu::kMainPage, 0);
        settle();
        camp().setPage(CampMenu::kTacticsPage);
        settle();
        (void)takeSounds();
    }
    // One frame with a hold count of 1 and one with 0 make a single fresh press. Without the
    // released frame, two calls in a row would not be two separate presses.
    void hold(std::uint32_t action) {
        m_app->setActionHoldFrames(action, 1);
        tick();
        m_app->setActionHoldFrames(action, 0);
        tick();
    }
    // A direction held down for a number of frames.
    void holdFor(std::uint32_t action, int frames) {
        for (int n = 0; n < frames; ++n) {
            // The count grows from 1 to the number of frames, as for a button kept down; the reset
            // to 0 after the loop ends the hold before the next input.
            m_app->setActionHoldFrames(action, static_cast<std::uint32_t>(n + 1));
            tick();
        }
        m_app->setActionHoldFrames(action, 0);
        tick();
    }
    void confirm() { hold(KX3App::getActionButton(1000)); }
    void cancel() { hold(KX3App::getActionButton(1001)); }
    UIItem_Tactics& board() { return *dynamic_cast<UIItem_Tactics*>(camp().m_uiPanels[123]); }
    // Panel 124 is the left ability panel and 125 the right one, next to the board in 123. The
    // result is null when the panel is of another type.
    UIItem_TacticsAbility* ability(std::uint32_t n) {
        return dynamic_cast<UIItem_TacticsAbility*>(camp().m_uiPanels[124 + n]);
    }
    std::uint16_t under() {
        const UIItem_Tactics::Slot* slot = board().slotAt(-1.0f, -1.0f);
        return slot != nullptr ? slot->id : UIItem_Tactics::kNone;
    }
    // Reads the stored formation, not the marker, so a member being carried still gives its old
    // place here. markerX gives what the board shows.
    float storedX(std::uint16_t id) {
        float x = 0.0f;
        float y = 0.0f;
        UIItem_Tactics::standPosition(id, &x, &y);
        return x;
    }
    float markerX(std::uint16_t id) {
        UIItem_Tactics::Slot* slot = board().findSlot(id);
        return slot != nullptr && slot->marker != nullptr ? slot->marker->getPosition().getX() : -1.0f;
    }
    LinkDataMgr& links() { return *m_app->getLinkDataMgr(); }
    // The recorded sounds are file names, so the number is turned into its file name before the
    // search.
    static bool heard(const std::vector<std::string>& names, std::uint16_t se) {
        return holds(names, DemoTool::demoPuzzleSeFile(se));
    }

};

// Carries member 0 twice: the first time cancel undoes it, the second time confirm stores it. Page
// state 0 is free choice and 1 is carrying.
TEST_F(CampTacticsOnDemo, AMemberIsPutBackOnCancelAndStaysWhereItIsPutDown) {
    enter();
    ASSERT_EQ(camp().m_page, CampMenu::kTacticsPage);
    ASSERT_NE(camp().m_uiPanels[123], nullptr);
    ASSERT_EQ(under(), 0) << "the cursor starts on the member nearest to it";
    ASSERT_NE(ability(0), nullptr);
    EXPECT_EQ(ability(0)->m_charid, 0) << "the left panel shows the member under the cursor";
    // Markers use board coordinates, so the stored x is converted before the two are compared.
    const float home = UIItem_Tactics::boardX(kTovin[0]);
    ASSERT_FLOAT_EQ(markerX(0), home);

    confirm();
    ASSERT_EQ(camp().m_pageState, 1);
    EXPECT_EQ(board().pickedChr, 0);
    EXPECT_TRUE(heard(takeSounds(), 35002));
    holdFor(kPadRight, 20);
    EXPECT_GT(markerX(0), home + 50.0f) << "the member goes with the cursor";
    EXPECT_FLOAT_EQ(storedX(0), kTovin[0]) << "nothing is stored while it is carried";
    // Noted while the member is still carried, since the cancel that follows has to bring the
    // cursor back to this x.
    const float keptX = camp().m_linkPos[0];
    cancel();
    EXPECT_EQ(camp().m_pageState, 0);
    EXPECT_TRUE(heard(takeSounds(), 35003));
    EXPECT_FLOAT_EQ(markerX(0), home) << "put back on its stored place";
    EXPECT_FLOAT_EQ(storedX(0), kTovin[0]);
    EXPECT_FLOAT_EQ(board().cursorX, keptX) << "the cursor where the member was picked up";
    EXPECT_EQ(board().pickedChr, UIItem_Tactics::kNone);

    // The same press picks the member up again because the cancel left cursor and marker together
    // on the old place.
    confirm();
    ASSERT_EQ(camp().m_pageState, 1);
    holdFor(kPadRight, 20);
    confirm();
    EXPECT_EQ(camp().m_pageState, 0);
    EXPECT_TRUE(heard(takeSounds(), 35002));
    // Twenty frames at 0.035 make 0.7, so -1.5 becomes about -0.8. The tolerance of 0.02 is less
    // than one frame's step, so a frame too many or too few fails.
    EXPECT_NEAR(storedX(0), kTovin[0] + 20 * 0.035f, 0.02f) << "the new place is stored";
    EXPECT_FLOAT_EQ(storedX(1), kMerel[0]) << "the other member is untouched";

    // With nothing carried, cancel leaves for the main page; in state 1 it ended the carrying and
    // stayed here.
    cancel();
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

// Linking takes two presses of the link action: the first marks the member under the cursor and
// enters state 2, the second picks the partner and returns to state 0. Flag 1024 must be set for
// the first press to do anything.
TEST_F(CampTacticsOnDemo, FrontMembersLinkOnlyOnceTheStoryAllowsIt) {
    enter();
    ASSERT_EQ(under(), 0);
    hold(kLinkAction);
    EXPECT_EQ(camp().m_pageState, 0) << "without the scenario flag nothing happens";
    EXPECT_TRUE(takeSounds().empty());

    m_app->setFlag(1024);
    hold(kLinkAction);
    ASSERT_EQ(camp().m_pageState, 2);
    EXPECT_EQ(board().targetChr, 0);
    EXPECT_EQ(board().m_lineFrom, 0) << "the link line starts at the first member";
    // The same member again without a partner: refused, still choosing.
    (void)takeSounds();
    hold(kLinkAction);
    EXPECT_TRUE(heard(takeSounds(), 35004));
    EXPECT_EQ(camp().m_pageState, 2);
    EXPECT_EQ(links().getPartnerId(0), LinkDataMgr::kNoPartner);
    confirm();
    EXPECT_TRUE(heard(takeSounds(), 35004)) << "confirm does not link";
    EXPECT_EQ(camp().m_pageState, 2);

    (void)board().snapCursorTo(1);
    // The cursor was moved directly, so a frame has to pass before the ability panel follows it.
    tick();
    ASSERT_EQ(under(), 1);
    EXPECT_EQ(ability(1)->m_charid, 1) << "the right panel shows the member under the cursor";
    hold(kLinkAction);
    EXPECT_TRUE(heard(takeSounds(), 35002));
    EXPECT_EQ(camp().m_pageState, 0);
    // The link is kept from both sides, so each member has to name the other.
    EXPECT_EQ(links().getPartnerId(0), 1);
    EXPECT_EQ(links().getPartnerId(1), 0);
    ASSERT_EQ(under(), 0) << "the cursor is back on the first member";
    EXPECT_EQ(ability(1)->m_charid, 1) << "its partner on the right";
    EXPECT_EQ(ability(1)->m_partner, 0);
    EXPECT_EQ(ability(0)->m_showPlate, 1) << "both front members: the link marks";

    // Chosen twice: the link goes.
    hold(kLinkAction);
    // The first press starts choosing from member 0 and this one picks member 0 again. That was
    // refused with sound 35004 while it had no partner; now that it has one, the link is removed
    // from both sides.
    hold(kLinkAction);
    EXPECT_TRUE(heard(takeSounds(), 35002));
    EXPECT_EQ(camp().m_pageState, 0);
    EXPECT_EQ(links().getPartnerId(0), LinkDataMgr::kNoPartner);
    EXPECT_EQ(links().getPartnerId(1), LinkDataMgr::kNoPartner);
    EXPECT_EQ(ability(1)->m_charid, -1);
}

// Being on the fixed list makes member 1 a support member although it is still in the party list.
// Both the link made beforehand and a new one are tried.
TEST_F(CampTacticsOnDemo, ASupportMemberNeitherKeepsNorStartsALink) {
    CharacterList support;
    (void)support.add(1);
    m_app->setFixedMemberList(support);
    m_app->setFlag(1024);
    (void)links().link(0, 1, false, LinkDataMgr::kNoColour, true);
    // Proves the link was there before the page opened, so that its absence after enter() is the
    // page's doing.
    ASSERT_EQ(links().getPartnerId(0), 1);
    enter();
    EXPECT_EQ(links().getPartnerId(0), LinkDataMgr::kNoPartner) << "the page lets a support member's link go";
    (void)board().snapCursorTo(1);
    tick();
    ASSERT_EQ(under(), 1);
    hold(kLinkAction);
    EXPECT_EQ(camp().m_pageState, 0);
    // Unlike the refusal in state 2, there is no sound 35004 here, and the page does not start
    // choosing.
    EXPECT_TRUE(takeSounds().empty()) << "a support member is passed over quietly";
}

}  // namespace
