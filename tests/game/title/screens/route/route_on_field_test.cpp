// The route screen on the demo field, as the field drives it: a cancel
// closes it into the field's half-second cool-down; a yes to the route
// question sets the field's jump-pending flag, and two seconds later the
// system script's "FC_RealworldJump" takes the party to the orchard, whose
// entry asks for one auto-save and clears the flag.
#include <gtest/gtest.h>

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/title/screens/route/route_menu.h"
#include "tests/game/title/screens/title_demo_fixture.h"
#include "tools/demo/demo_tables.h"

namespace {

constexpr float kRouteFrame = 1.0f / 60.0f;
constexpr std::uint32_t kRoutePadCancel = 1;
constexpr std::uint32_t kRoutePadConfirm = 2;
constexpr std::uint32_t kRoutePadLeft = 15;

class RouteOnField : public TitleTest::TitleOnDemo {
protected:
    void SetUp() override {
        TitleOnDemo::SetUp();
        startApplication();
        ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "DefaultEntry", 0, false, false));
        ASSERT_TRUE(stepUntilMap(DemoTool::kDemoFieldMap, 1200));
        m_app->fixedTimestep = kRouteFrame;
    }
    RouteMenu* route() { return dynamic_cast<RouteMenu*>(field().getHeapMembers().route); }
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            step(kRouteFrame);
        }
    }
    void press(std::uint32_t pad) {
        m_app->setActionHoldFrames(pad, 1);
        step(kRouteFrame);
        m_app->setActionHoldFrames(pad, 0);
    }
    // Opened by the field's shortcut, then the lanes' intro.
    void openAndWait() {
        ASSERT_TRUE(field().openRouteMenu());
        frames(60);
        ASSERT_GE(route()->panelAlpha, 0.5f);
    }
};

TEST_F(RouteOnField, ACancelClosesIntoTheFieldsCoolDown) {
    ASSERT_NE(route(), nullptr);
    openAndWait();
    press(kRoutePadCancel);
    EXPECT_FALSE(route()->isActive());
    EXPECT_GT(field().m_menuCloseDelay, 0.45f);
    EXPECT_LE(field().m_menuCloseDelay, 0.5f);
    EXPECT_EQ(field().m_jumpPending, 0) << "a cancel asks for no jump";
    frames(31);
    EXPECT_EQ(field().m_menuCloseDelay, 0.0f);
}

TEST_F(RouteOnField, ASwitchJumpsToTheOrchardWhoseEntryAsksForAnAutoSave) {
    ASSERT_NE(route(), nullptr);
    // A new game's route work is 0: the screen takes it as route 2, the
    // Mine road, whose lane is the last.
    ASSERT_EQ(m_app->getWork(92), 0);
    openAndWait();
    ASSERT_EQ(route()->cursorLane, 2u);
    // Left to the harbour shared by routes 0 and 1, then its question.
    press(kRoutePadLeft);
    frames(10);
    ASSERT_LT(route()->cursorLane, 2u);
    const std::uint16_t chosen = route()->lanes[route()->cursorLane].route;
    press(kRoutePadConfirm);
    frames(10);
    ASSERT_EQ(route()->switchConfirm, 1);
    press(kRoutePadConfirm);  // yes, the first choice
    // The choice menu gives its answer to the screen's next frame.
    for (int n = 0; n < 5 && route()->state != Switching; ++n) {
        step(kRouteFrame);
    }
    ASSERT_EQ(route()->state, Switching);
    EXPECT_EQ(field().m_jumpPending, 1);
    const std::uint32_t saves = field().getAutoSaveRequestCount();
    ASSERT_TRUE(stepUntilMap(DemoTool::kDemoSecondFieldMap, 400)) << m_app->getCurrentMapName();
    EXPECT_EQ(m_app->getWork(92), 1 << chosen);
    EXPECT_EQ(m_app->getWork(97), chosen == 0 ? 10 : 9);
    frames(2);
    EXPECT_EQ(field().getAutoSaveRequestCount(), saves + 1);
    EXPECT_EQ(field().m_jumpPending, 0);
}

}  // namespace
