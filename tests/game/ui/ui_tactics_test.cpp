// The formation board: the free cursor's and a carried member's reach,
// direction input with and without a current member, members kept apart
// by the row search (and its failure on a crowded band), a push clamped to
// the board, and a swap of two members' stand positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/ui/ui_tactics.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Four members stand at known places and the panel is put at (632, 285), so the expected numbers
// can be worked out by hand. One metre is 100 pixels: boardX(x) is 238 + 100 * x and boardY(y) is
// 25 + 100 * y. Member 1 at (-1, 1) is thus at (138, 125) on the board and (770, 410) on the
// screen. The calls that place a member return true when they fail.
class TacticsTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function only, so the failure is
        // asked for here before the app is used.
        ASSERT_FALSE(HasFatalFailure());
        for (std::uint16_t id : {1, 2, 3, 4}) {
            ASSERT_TRUE(m_app->addPartyMember(id));
        }
        m_app->setFormation(1, -1.0f, 1.0f);
        m_app->setFormation(2, 1.0f, 1.0f);
        m_app->setFormation(3, -1.0f, 2.5f);
        m_app->setFormation(4, 1.5f, 2.5f);
        m_panel.reset(UIItem_Tactics::create(nullptr, window5(), window4()));
        m_panel->moveTo(632, 285, 0.0f, 0);
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
        // refreshSlots takes over the formation set above, and one frame is run so that the
        // markers are up to date before a test reads them. Tests that change the formation call it
        // again for the same reason.
        m_panel->refreshSlots();
        frame();
    }
    void TearDown() override {
        // The panel was built with textures from the base fixture and works on its app, so it goes
        // before the base class tears those down.
        m_panel.reset();
        PanelTest::PanelTest::TearDown();
    }
    void frame() { ASSERT_TRUE(m_panel->update(1.0f / 60.0f)); }
    bool logged(const std::string& prefix) {
        const std::vector<std::string> lines = m_log.lines();
        // rfind with position 0 can match at the start of the line alone, which makes this a test
        // for a prefix.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    std::unique_ptr<UIItem_Tactics> m_panel;
};

TEST_F(TacticsTest, TheFreeCursorAndACarriedMemberStopAtTheirEdges) {
    for (int n = 0; n < 200; ++n) {
        // Direction 0 moves right and 3 moves down. The 200 steps push the cursor against both
        // edges, and the values below are where it is held.
        m_panel->moveCursorDir(0);
        m_panel->moveCursorDir(3);
    }
    EXPECT_FLOAT_EQ(m_panel->cursorX, (UIItem_Tactics::kCursorMaxX + 2.0f) * 100.0f);
    EXPECT_FLOAT_EQ(m_panel->cursorY, 390.0f);
    const float x = m_panel->cursorX;
    m_panel->moveCursorDir(9);
    m_panel->moveCursorDir(-1);
    EXPECT_FLOAT_EQ(m_panel->cursorX, x) << "no such direction";

    // With a member selected, moveCursor carries that member's marker, which has its own limits:
    // 2.0 across and 3.0 down in metres. On the screen that is (632 + 438, 285 + 325) = (1070,
    // 610).
    m_panel->m_selectId = 2;
    for (int n = 0; n < 100; ++n) {
        m_panel->moveCursor(0.1f, 0.1f);
        frame();
    }
    UIItem_Tactics::Slot* slot = m_panel->findSlot(2);
    ASSERT_NE(slot, nullptr);
    const UIItem::Vector2 at = slot->marker->getWorldPosition(true, true);
    EXPECT_FLOAT_EQ(at.getX(), 632.0f + UIItem_Tactics::boardX(2.0f));
    EXPECT_FLOAT_EQ(at.getY(), 285.0f + UIItem_Tactics::boardY(3.0f));
}

TEST_F(TacticsTest, DirectionsCycleTheSlotsOrSearchTheBoard) {
    const struct {
        std::uint16_t current;
        std::int32_t direction;
        // Given a current member and no point, the board is not searched: directions 0 and 1 go to
        // the next slot and 2 and 3 to the previous one. Both ends wrap, from 4 to 1 and from 1 to
        // 4.
        std::uint16_t want;
    } cases[] = {{1, 0, 2}, {1, 1, 2}, {4, 0, 1}, {1, 2, 4}, {2, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_panel->nextInDirection(-1, -1, c.current, c.direction), c.want) << c.current << " " << c.direction;
    }
    // From member 1's marker: to the right lies 2, downwards 3; direction
    // 5 has no such side and finds nothing.
    const float x = UIItem_Tactics::boardX(-1.0f);
    const float y = UIItem_Tactics::boardY(1.0f);
    EXPECT_EQ(m_panel->nextInDirection(x, y, 1, 5), 0xFFFF);
    m_panel->cursorX = x;
    m_panel->cursorY = y;
    // Without a current member, -1, -1 as the point means the cursor's place, which was just put
    // on member 1's marker. A direction of -1 accepts every side, so member 1 itself wins at
    // distance 0.
    EXPECT_EQ(m_panel->nextInDirection(-1, -1, 0xFFFF, 0), 2);
    EXPECT_EQ(m_panel->nextInDirection(-1, -1, 0xFFFF, 3), 3);
    EXPECT_EQ(m_panel->nextInDirection(-1, -1, 0xFFFF, -1), 1) << "any side: the nearest, itself at no distance";
}

TEST_F(TacticsTest, ACloseMemberMovesToTheFirstFreePlaceAndAFarOneStays) {
    // False means that a place was found, including the case where the member did not have to
    // move. The nearest neighbour of member 1 is member 3, 1.5 m away.
    EXPECT_FALSE(m_panel->fixPositionSet(1));
    float fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(m_app->getFormation(1, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, -1.0f) << "already 0.98 m from everyone";
    EXPECT_EQ(m_panel->m_selectId, -1);

    m_app->setFormation(2, -0.5f, 1.0f);
    EXPECT_FALSE(m_panel->fixPositionSet(2));
    ASSERT_TRUE(m_app->getFormation(2, &fx, &fy));
    // -0.5 twice, -0.75, -0.25 and -1.0 lie within 0.98 m of member 1;
    // the next, 0.0, is a metre away.
    EXPECT_FLOAT_EQ(fx, 0.0f);
    EXPECT_FLOAT_EQ(fy, 1.0f);
}

TEST_F(TacticsTest, ACrowdedBandLogsTheFailureAndKeepsThePlace) {
    // Eight members (four of them sub members) in two rows that leave no
    // point of the band 0.98 m free.
    m_app->setWork(28, 8);
    for (std::uint16_t id = 5; id <= 8; ++id) {
        ASSERT_TRUE(m_app->addPartyMember(id));
    }
    // Between the rows the best point is half a metre from two columns and 0.8 m from each row. It
    // is sqrt(0.25 + 0.64) = 0.943 m from its neighbours, still under 0.98.
    const float places[8][2] = {{-1.5f, 1.0f}, {-0.5f, 1.0f}, {0.5f, 1.0f}, {1.5f, 1.0f},
                                {-1.5f, 2.6f}, {-0.5f, 2.6f}, {0.5f, 2.6f}, {1.5f, 2.6f}};
    for (std::uint16_t id = 1; id <= 8; ++id) {
        m_app->setFormation(id, places[id - 1][0], places[id - 1][1]);
    }
    m_panel->refreshSlots();
    ASSERT_EQ(m_panel->usedSubSlots(), 4u);
    m_app->setFormation(9, 0.0f, 1.2f);
    EXPECT_TRUE(m_panel->fixPositionSet(9));
    // The prefix ends before the y value, so the test pins the member and x but not y.
    EXPECT_TRUE(logged("fixPositionSet m_selectId[9] , 衝突回避失敗！！！！！！ fx[0.000000], fy["));
    float fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(m_app->getFormation(9, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, 0.0f);
    EXPECT_FLOAT_EQ(fy, 1.2f);
    EXPECT_EQ(m_panel->m_selectId, -1);

    // With one sub member gone a place opens up.
    m_app->setWork(28, 7);
    m_panel->refreshSlots();
    EXPECT_FALSE(m_panel->fixPositionSet(9));
}

TEST_F(TacticsTest, APushLeftOfTheBoardIsClampedToItsEdge) {
    // Member 1's marker stands at (770, 410); a point 40 left and 80 above
    // goes 100 units out along that line and stays on the board.
    const UIItem::Vector2 marker = m_panel->findSlot(1)->marker->getWorldPosition(true, true);
    ASSERT_FLOAT_EQ(marker.getX(), 770.0f);
    ASSERT_FLOAT_EQ(marker.getY(), 410.0f);
    // The point is pushed along the line from the marker: (-40, -80) is 89.44 long, and stretched
    // to 100 it becomes (-44.72, -89.44).
    EXPECT_FALSE(m_panel->pushAway(730.0f, 330.0f, 770.0f, 410.0f));
    EXPECT_NEAR(m_panel->pushedX, 770.0f - 44.72136f, 1e-3f);
    EXPECT_NEAR(m_panel->pushedY, 410.0f - 89.44272f, 1e-3f);
    // Too close to member 2 after the move: a failure, nothing stored.
    EXPECT_TRUE(m_panel->pushAway(980.0f, 410.0f, 870.0f, 410.0f));
    EXPECT_NEAR(m_panel->pushedX, 770.0f - 44.72136f, 1e-3f);

    // A member near the left edge, carried (so not in its own way): pushed
    // 100 units left of it the point lies at 580, clamped to 670.
    m_app->setFormation(1, -1.9f, 1.0f);
    m_panel->refreshSlots();
    frame();
    // The clamped point 670 is only 10 from this member's own marker at 680. Selecting the member
    // takes that marker out of the distance test, which would otherwise refuse the push.
    m_panel->m_selectId = 1;
    EXPECT_FALSE(m_panel->pushAway(660.0f, 410.0f, 680.0f, 410.0f));
    EXPECT_FLOAT_EQ(m_panel->pushedX, UIItem_Tactics::kBoardLeft);
    EXPECT_FLOAT_EQ(m_panel->pushedY, 410.0f);
}

TEST_F(TacticsTest, ASwapExchangesStandPlacesAndAnimatesBothMarkers) {
    // The swap needs a selected member for its other half, and with m_selectId at -1 it changes
    // nothing.
    EXPECT_FALSE(m_panel->swapWithSelected(2)) << "nothing picked up";
    m_panel->m_selectId = 1;
    ASSERT_TRUE(m_panel->swapWithSelected(2));
    float fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(m_app->getFormation(1, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, 1.0f);
    ASSERT_TRUE(m_app->getFormation(2, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, -1.0f);
    EXPECT_EQ(m_panel->findSlot(1)->animating, 1);
    EXPECT_EQ(m_panel->movingEntries[1], m_panel->findSlot(2));
    // The formation is exchanged at once but the markers travel to their new places. Ten frames,
    // about 0.17 s, are enough for them to arrive.
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    EXPECT_EQ(m_panel->movingEntries[0], nullptr) << "cleared once the markers arrived";
    EXPECT_EQ(m_panel->findSlot(2)->animating, 0);
    EXPECT_FLOAT_EQ(m_panel->findSlot(2)->marker->getWorldPosition(true, true).getX(),
                    632.0f + UIItem_Tactics::boardX(-1.0f));
    // The slot under the cursor, found from the board places.
    EXPECT_EQ(m_panel->slotAt(UIItem_Tactics::boardX(1.0f) + 8.0f, UIItem_Tactics::boardY(1.0f) + 16.0f),
              m_panel->findSlot(1));
    EXPECT_EQ(m_panel->slotAt(0, 0), nullptr);
}

TEST_F(TacticsTest, MembersTakeFrontPlacesThenAsManyReservesAsTheRankAllows) {
    for (std::uint16_t id = 5; id <= 10; ++id) {
        ASSERT_TRUE(m_app->addPartyMember(id));
    }
    m_app->setFormation(5, -2.0f, 0.0f);
    const struct {
        std::int32_t members;  // work value 28: the rank level is it - 4
        std::uint32_t reserves;
    } cases[] = {{4, 0}, {6, 2}, {8, 4}, {12, 4}};
    for (const auto& c : cases) {
        m_app->setWork(28, c.members);
        placeFormationMembers(m_panel.get());
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_EQ(m_panel->mainSlots[n].id, n + 1);
            EXPECT_FLOAT_EQ(m_panel->mainSlots[n].marker->getColorValue().current.getX(), 1.0f);
        }
        for (std::uint32_t n = 0; n < 4; ++n) {
            const UIItem_Tactics::Slot& reserve = m_panel->subSlots[n];
            if (n < c.reserves) {
                EXPECT_EQ(reserve.id, n + 5) << c.members;
                // Reserves are darkened in colour to 0.55 but keep full alpha, whereas the front
                // members stay at 1.
                EXPECT_FLOAT_EQ(reserve.marker->getColorValue().current.getX(), 0.55f);
                EXPECT_FLOAT_EQ(reserve.marker->getColorValue().current.getW(), 1.0f);
            } else {
                EXPECT_EQ(reserve.id, UIItem_Tactics::kNone) << c.members << " reserve " << n;
            }
        }
    }
    // Member 5 stands at (-2, 0): the board's corner point (38, 25).
    EXPECT_FLOAT_EQ(m_panel->subSlots[0].marker->getPosition().getX(), 38.0f);
    EXPECT_FLOAT_EQ(m_panel->subSlots[0].marker->getPosition().getY(), 25.0f);
    // Members 9 and 10 find no place.
    for (const UIItem_Tactics::Slot& slot : m_panel->subSlots) {
        EXPECT_LT(slot.id, 9);
    }
}

TEST_F(TacticsTest, PickingUpAMarkerHoldsItAndAClearLeavesOnlyTheIds) {
    // Clearing with nothing held changes the state and the ids only.
    setFormationPick(m_panel.get(), UIItem_Tactics::kNone, false);
    EXPECT_EQ(m_panel->pickState, 0u);
    EXPECT_EQ(m_panel->heldItem, nullptr);
    EXPECT_EQ(m_panel->pickedEntry, nullptr);
    // The cursor on member 2's marker picks it up.
    (void)m_panel->snapCursorTo(2);
    setFormationPick(m_panel.get(), 2, false);
    EXPECT_EQ(m_panel->pickState, 1u);
    EXPECT_EQ(m_panel->pickedChr, 2);
    ASSERT_NE(m_panel->pickedEntry, nullptr);
    EXPECT_EQ(m_panel->pickedEntry->id, 2);
    EXPECT_EQ(m_panel->pickedEntry->carried, 1);
    EXPECT_EQ(m_panel->heldItem, m_panel->pickedEntry->marker);
    const UIItem::Vector2 at = m_panel->heldItem->getWorldPosition(true, true);
    // The grab origin is the marker's screen position cut to whole pixels.
    EXPECT_EQ(m_panel->grabOrigin[0], static_cast<std::int32_t>(at.getX()));
    // Aiming at member 4 as the drop target.
    UIItem_Tactics::Slot* picked = m_panel->pickedEntry;
    (void)m_panel->snapCursorTo(4);
    setFormationPick(m_panel.get(), 4, true);
    EXPECT_EQ(m_panel->pickState, 2u);
    EXPECT_EQ(m_panel->targetChr, 4);
    // While aiming, heldItem follows the target's marker instead of the one picked up.
    EXPECT_EQ(m_panel->heldItem, m_panel->findSlot(4)->marker);
    // Picking another up lets the first go.
    setFormationPick(m_panel.get(), 4, false);
    EXPECT_EQ(picked->carried, 0);
    EXPECT_EQ(m_panel->pickedEntry->id, 4);
    // Gives the marker a glow so that the clear below has something to remove. The marker is
    // remembered too, as the clear sets heldItem to null.
    m_panel->heldItem->addColorTo(0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0);
    UIItem* held = m_panel->heldItem;
    setFormationPick(m_panel.get(), UIItem_Tactics::kNone, false);
    EXPECT_EQ(m_panel->pickedChr, UIItem_Tactics::kNone);
    EXPECT_EQ(m_panel->targetChr, UIItem_Tactics::kNone);
    EXPECT_EQ(m_panel->heldItem, nullptr);
    EXPECT_FLOAT_EQ(held->getAddColor().getX(), 0.0f) << "its glow cleared";
}

// The icons on the screen: 1 at (770, 410), 2 at (970, 410), 3 at
// (770, 560), 4 at (1020, 560).
TEST_F(TacticsTest, ADroppedIconSwapsWithinFiftyIsPushedWithinNinetyEightAndStaysFurther) {
    struct Case {
        float distance;
        bool swapped;
        float storedX;  // of the dragged member 2 when not swapped
    };
    // The values sit on both sides of the two limits. Below 50 the members swap. From 50 to below
    // 98 the icon is pushed to 100 from member 1, which is 238 on the board or 0.0 m. From 98 on
    // it stays: 138 + 98 = 236 is stored as (236 - 238) / 100 = -0.02.
    for (const Case& c : {Case{30.0f, true, 0.0f}, Case{49.9f, true, 0.0f}, Case{50.0f, false, 0.0f},
                          Case{97.0f, false, 0.0f}, Case{98.0f, false, -0.02f}, Case{150.0f, false, 0.5f}}) {
        // A swap in an earlier case has exchanged the two places, so each case starts by putting
        // both members back.
        m_app->setFormation(1, -1.0f, 1.0f);
        m_app->setFormation(2, 1.0f, 1.0f);
        m_panel->refreshSlots();
        m_panel->m_selectId = 2;
        UIItem_Tactics::Slot* dragged = m_panel->findSlot(2);
        dragged->carried = 1;
        dragged->marker->moveTo(138.0f + c.distance, 125.0f, 0.0f, 0);
        EXPECT_FALSE(m_panel->dropIcon()) << c.distance;
        float fx = 0.0f;
        float fy = 0.0f;
        ASSERT_TRUE(m_app->getFormation(2, &fx, &fy));
        if (c.swapped) {
            EXPECT_FLOAT_EQ(fx, -1.0f) << c.distance;
            ASSERT_TRUE(m_app->getFormation(1, &fx, &fy));
            EXPECT_FLOAT_EQ(fx, 1.0f) << c.distance;
            EXPECT_EQ(dragged->animating, 1);
        } else {
            EXPECT_NEAR(fx, c.storedX, 1e-4f) << c.distance;
            EXPECT_FLOAT_EQ(fy, 1.0f) << c.distance;
            EXPECT_NEAR(dragged->marker->getPosition().getX(), UIItem_Tactics::boardX(c.storedX), 1e-3f);
            ASSERT_TRUE(m_app->getFormation(1, &fx, &fy));
            EXPECT_FLOAT_EQ(fx, -1.0f) << "the other member stays";
        }
        EXPECT_EQ(dragged->carried, 0) << c.distance;
        // Lets a swap's animation finish, so that no moving marker is carried into the next case.
        for (int n = 0; n < 10; ++n) {
            frame();
        }
    }
}

TEST_F(TacticsTest, APushedPointClampedToTheBoardAndStillCrowdedIsRefused) {
    m_app->setFormation(1, -1.6f, 1.0f);  // its icon at (710, 410)
    m_panel->refreshSlots();
    m_panel->m_selectId = 2;
    UIItem_Tactics::Slot* dragged = m_panel->findSlot(2);
    // 70 left of member 1: pushed to x 610, clamped to 670, 40 from it.
    dragged->marker->moveTo(640.0f - 632.0f, 125.0f, 0.0f, 0);
    // The push ends 40 from member 1, under the 98 that icons must keep, so the drop returns true
    // and the stored place stays as it was.
    EXPECT_TRUE(m_panel->dropIcon());
    float fx = 0.0f;
    float fy = 0.0f;
    ASSERT_TRUE(m_app->getFormation(2, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, 1.0f) << "refused: the place is kept";
    EXPECT_TRUE(m_panel->isBlocked(640.0f, 410.0f, true));
    // Above member 1 the push stays on the board and is taken.
    EXPECT_FALSE(m_panel->isBlocked(710.0f, 350.0f, true));
    EXPECT_FLOAT_EQ(m_panel->pushedX, 710.0f);
    EXPECT_FLOAT_EQ(m_panel->pushedY, 310.0f);
    EXPECT_TRUE(m_panel->isBlocked(710.0f, 350.0f, false)) << "without adjusting, 60 pixels block";
}

TEST_F(TacticsTest, ReserveIconsTakePartInTheHitTestsOnlyWhenThePartyHasReserves) {
    ASSERT_EQ(m_app->getReserveCount(), 0);
    UIItem_Tactics::Slot& reserve = m_panel->subSlots[0];
    // The slot is filled by hand, so an icon is there while the party still counts no reserves;
    // what follows depends on the count and not on the slot.
    reserve.id = 7;
    reserve.marker->moveTo(500.0f, 400.0f, 0.0f, 0);
    m_panel->m_selectId = 2;
    // The point is 10 from the reserve's icon at (1132, 685). The nearest front member, 4 at
    // (1020, 560), is about 168 away, so the reserve alone decides both results.
    EXPECT_FALSE(m_panel->swapAt(632.0f + 510.0f, 285.0f + 400.0f, true));
    EXPECT_FALSE(m_panel->isBlocked(632.0f + 510.0f, 285.0f + 400.0f, false));
    ASSERT_TRUE(m_app->addPartyMember(7));
    ASSERT_EQ(m_app->getReserveCount(), 1);
    EXPECT_TRUE(m_panel->swapAt(632.0f + 510.0f, 285.0f + 400.0f, true));
    EXPECT_TRUE(m_panel->isBlocked(632.0f + 510.0f, 285.0f + 400.0f, false));
    EXPECT_FALSE(m_panel->swapIcons(9)) << "a member without an icon";
    m_panel->m_selectId = -1;
    EXPECT_FALSE(m_panel->swapIcons(1)) << "nothing dragged";
}

TEST_F(TacticsTest, TwoLinkedPairsDrawTwoLinesAndThePartnerIsNotDrawnAgain) {
    LinkDataMgr* links = m_app->getLinkDataMgr();
    links->reset();
    ASSERT_EQ(links->link(1, 2, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    ASSERT_EQ(links->link(3, 4, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    m_recorder.calls.clear();
    m_panel->render();
    std::vector<UIDraw::Call> lines;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        // The link lines are picked out of all the quads by their image, which starts at texel 772
        // across a 2048 wide sheet. Two lines, not four, show that a pair is drawn from one end.
        if (call.texture == window5() && std::abs(call.u0 * 2048.0f - 772.0f) < 0.01f) {
            lines.push_back(call);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    // 1-2 between the icon centres (821, 459) and (1021, 459), slot 0.
    EXPECT_FLOAT_EQ(lines[0].x, 921.0f);
    EXPECT_FLOAT_EQ(lines[0].y, 459.0f);
    EXPECT_FLOAT_EQ(lines[0].right - lines[0].left, 200.0f);
    EXPECT_FLOAT_EQ(lines[0].bottom - lines[0].top, 20.0f);
    EXPECT_FLOAT_EQ(lines[0].v0, 0.0f);
    // 3-4 next, of the second colour: (821, 609) to (1071, 609).
    EXPECT_FLOAT_EQ(lines[1].x, 946.0f);
    EXPECT_FLOAT_EQ(lines[1].right - lines[1].left, 250.0f);
    EXPECT_FLOAT_EQ(lines[1].v0 * 1024.0f, 24.0f);
    EXPECT_FLOAT_EQ(lines[1].colour[3], 1.0f);

    // Without member 3's icon the walk stops at it.
    m_panel->mainSlots[2].id = UIItem_Tactics::kNone;
    m_recorder.calls.clear();
    m_panel->render();
    std::size_t count = 0;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        count += call.texture == window5() && std::abs(call.u0 * 2048.0f - 772.0f) < 0.01f ? 1 : 0;
    }
    EXPECT_EQ(count, 1u);
}

TEST_F(TacticsTest, TheHandHoldsOrOpensOverAMemberItWouldSwapWith) {
    std::unique_ptr<UIItem> hand(UIItem::createNode(nullptr, 900.0f, 300.0f, 1.0f));
    m_panel->highlight = hand.get();
    frame();
    EXPECT_GT(hand->getWorldState().addColor.getX(), 0.29f) << "the hand glows";
    const auto handQuads = [this] {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            // The hand images share a row that starts at texel 656 of 1024. The u coordinate then
            // tells the closed hand, 1144, from the open one, 1072.
            if (call.texture == window5() && std::abs(call.v0 * 1024.0f - 656.0f) < 0.01f) {
                out.push_back(call);
            }
        }
        return out;
    };
    // In state 2 a hand is drawn holding the end of a line that runs from member m_lineFrom to the
    // cursor. The cursor (300, 100) gives the line's end with an offset of (52, 29).
    m_panel->m_state = 2;
    m_panel->m_lineFrom = 1;
    m_panel->cursorX = 300.0f;
    m_panel->cursorY = 100.0f;
    m_recorder.calls.clear();
    m_panel->render();
    std::vector<UIDraw::Call> held = handQuads();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_FLOAT_EQ(held[0].u0 * 2048.0f, 1144.0f);
    EXPECT_FLOAT_EQ(held[0].left, 900.0f + 50.0f - 36.0f);
    EXPECT_FLOAT_EQ(held[0].top, 300.0f + 80.0f - 16.0f);
    bool dragLine = false;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        // The height of 12 marks the line being dragged; lines between linked members are 20 high.
        if (call.texture == window5() && std::abs(call.bottom - call.top - 12.0f) < 0.01f) {
            dragLine = true;
            // From member 1's centre (821, 459) to (632 + 352, 285 + 129).
            EXPECT_FLOAT_EQ(call.x, (821.0f + 984.0f) * 0.5f);
            EXPECT_FLOAT_EQ(call.y, (459.0f + 414.0f) * 0.5f);
        }
    }
    EXPECT_TRUE(dragLine);

    m_panel->m_state = 1;
    m_panel->m_selectId = 2;
    m_recorder.calls.clear();
    m_panel->render();
    EXPECT_TRUE(handQuads().empty()) << "over nobody: no open hand";
    // Moves the dragged icon to 20 pixels from member 1, inside the 50 at which a drop would swap.
    // Before this it stood on its own place, and its own icon did not count.
    m_panel->findSlot(2)->marker->moveTo(138.0f + 20.0f, 125.0f, 0.0f, 0);
    m_recorder.calls.clear();
    m_panel->render();
    held = handQuads();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_FLOAT_EQ(held[0].u0 * 2048.0f, 1072.0f);
    // The hand is a local of this test and the panel lives until TearDown, so the pointer is taken
    // back before the hand is destroyed.
    m_panel->highlight = nullptr;
}

}  // namespace
