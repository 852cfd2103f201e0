// The camp-style menus' clock and stick dead zone, and the party globals
// their panels read.
#include <gtest/gtest.h>

#include "game/camp/camp_menu_base.h"

namespace {

// The expected values drop whole tens: 9.9 + 0.25 = 10.15 reads 0.15, and 5 + 27.5 = 32.5 loses
// three tens and reads 2.5. A sum below zero becomes 0, so 0 - 1 does not wrap round to 9.
TEST(CampMenuBase, TheClockWrapsBelowTenAndNeverGoesNegative) {
    struct Case {
        float start;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {9.9f, 0.25f, 0.15f},
        {0.0f, -1.0f, 0.0f},
        {3.0f, 0.5f, 3.5f},
        // A long step keeps its remainder instead of leaving the clock above 10.
        {5.0f, 27.5f, 2.5f},
    };
    for (const Case& c : cases) {
        CampMenuBase menu;
        menu.m_timer = c.start;
        EXPECT_NEAR(menu.updateTimer(c.dt), c.expected, 1e-4f) << c.start << " + " << c.dt;
        EXPECT_GE(menu.getTimer(), 0.0f);
        EXPECT_LT(menu.getTimer(), CampMenuBase::kTimerWrap);
        EXPECT_EQ(menu.m_timerTicked, 1);
    }
}

TEST(CampMenuBase, OpeningResetsTheClockAndTheListCopies) {
    CampMenuBase menu;
    (void)menu.updateTimer(4.0f);
    // Both copies get an entry first, since a new menu's empty lists would pass the counts below
    // without being cleared.
    ASSERT_EQ(menu.m_partyCopy.pushBack(3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(menu.m_fixedCopy.pushBack(4), Zizuz::ZE_RESULT_NO_ERROR);
    menu.resetForOpen();
    EXPECT_EQ(menu.getTimer(), 0.0f);
    EXPECT_EQ(menu.m_timerTicked, 0);
    EXPECT_EQ(menu.m_partyCopy.count(), 0u);
    EXPECT_EQ(menu.m_fixedCopy.count(), 0u);
    EXPECT_EQ(menu.m_leader, -1) << "no leader until a menu opens";
}

TEST(CampMenuBase, TheStickDeadZoneZeroesSmallComponents) {
    struct Case {
        float in[2];
        float out[2];
    };
    // The zone's edge belongs to the zone: 0.125, which a float holds exactly, becomes 0, while
    // 0.13 passes unchanged. The components are judged apart, so -0.2 survives beside a zeroed
    // 0.125.
    const Case cases[] = {
        {{0.125f, -0.2f}, {0.0f, -0.2f}},
        {{-0.125f, 0.125f}, {0.0f, 0.0f}},
        {{0.5f, -0.13f}, {0.5f, -0.13f}},
    };
    for (const Case& c : cases) {
        float stick[2] = {c.in[0], c.in[1]};
        applyStickDeadZone(stick);
        EXPECT_EQ(stick[0], c.out[0]);
        EXPECT_EQ(stick[1], c.out[1]);
        // The fast-travel map's vector form: the same zone, Z untouched.
        Zizuz::Math::Vector3 vector(c.in[0], c.in[1], 0.1f);
        applyStickDeadZone(vector);
        EXPECT_EQ(vector.getX(), c.out[0]);
        EXPECT_EQ(vector.getY(), c.out[1]);
        // 0.1 is small enough to be zeroed if Z were judged like the others.
        EXPECT_EQ(vector.getZ(), 0.1f);
    }
    applyStickDeadZone(nullptr);
}

TEST(CampMenuBase, TheCampMembersAreFoundUntilTheGlobalsAreReset) {
    ASSERT_EQ(CampParty::members().pushBack(7), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(CampParty::members().pushBack(2), Zizuz::ZE_RESULT_NO_ERROR);
    CampParty::frontCount() = 2;
    EXPECT_TRUE(isCampMember(2));
    EXPECT_FALSE(isCampMember(3));
    EXPECT_EQ(getCampMemberList().count(), 2u);
    // The party lists are shared by the whole program, so the reset also keeps 7 and 2 out of
    // later tests.
    CampParty::reset();
    EXPECT_FALSE(isCampMember(7));
    EXPECT_EQ(CampParty::frontCount(), 0);
}

}  // namespace
