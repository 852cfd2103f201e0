// The field timer on a running field, started through the scripts' world:
// its clock text, a count that keeps time at any frame rate and runs the
// map's end function once, the slide in that does not count, the hold
// while a menu is open, and the stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/camp/field_menus.h"
#include "game/field/mg_timer.h"
#include "game/script/script_world.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

constexpr std::int32_t kTimerWork = 40;

class FieldTimer : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
        writeScript("scripts/scena/dat/m0100.dat",
                    ".script m0100\n.function Main\n.function \"TimerEnd\" @End\nMain:\n  end\nEnd:\n  end\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
        ASSERT_TRUE(m_field->getSceneScript().hasFunction("TimerEnd"));
    }
    void TearDown() override {
        m_field->stopTimer();
        FieldOnMaps::TearDown();
    }
    MgTimer& timer() { return m_field->getTimer(); }
    // Most of the half second of the slide in; the frame that ends it
    // counts.
    void slideIn() {
        for (std::int32_t n = 0; n < 9; ++n) {
            timer().update(0.05f);
        }
    }
};

TEST_F(FieldTimer, TheClockShowsMinutesSecondsAndHundredths) {
    const struct {
        std::int32_t hundredths;
        const char* text;
    } cases[] = {{1000, "00:10:00"}, {999, "00:09:99"}, {6000 * 12 + 100 * 34 + 5, "12:34:05"}, {0, "00:00:00"}};
    for (const auto& c : cases) {
        char text[16];
        MgTimer::format(c.hundredths, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(FieldTimer, TenSecondsRunOutOnTimeAtAnyRateAndTheEndRunsOnce) {
    for (const float hz : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(hz);
        ScriptFieldMap* world = getFieldMap();
        ASSERT_NE(world, nullptr);
        ASSERT_TRUE(world->startTimer(kTimerWork, 1000, "TimerEnd"));
        EXPECT_FALSE(world->startTimer(kTimerWork, 1000, "TimerEnd")) << "it already shows";
        EXPECT_EQ(m_app.getWork(kTimerWork), 1000);
        slideIn();
        EXPECT_EQ(m_app.getWork(kTimerWork), 1000) << "the slide does not count";
        timer().update(0.05f);
        ASSERT_FALSE(timer().isAnimating());
        // The frame that ends the slide counts; the rest runs at the rate.
        const std::int32_t left = m_app.getWork(kTimerWork);
        EXPECT_EQ(left, 995);
        const auto expected = static_cast<std::int32_t>(std::lround(static_cast<float>(left) / 100.0f * hz));
        std::int32_t frames = 0;
        while (m_app.getWork(kTimerWork) > 0 && frames < 4 * expected) {
            timer().update(1.0f / hz);
            ++frames;
        }
        EXPECT_NEAR(frames, expected, 1) << "the seconds left, in frames";
        ScriptScnThread& event = m_field->getFieldThread(0);
        EXPECT_TRUE(event.isRunning() && event.isCurrentFunction("TimerEnd")) << "the end function starts";
        event.clear();
        for (std::int32_t n = 0; n < 30; ++n) {
            timer().update(1.0f / hz);
        }
        EXPECT_FALSE(event.isRunning()) << "and only once";
        world->stopTimer();
        EXPECT_EQ(timer().workIndex, -1);
        EXPECT_EQ(timer().getList(), nullptr);
    }
}

TEST_F(FieldTimer, AnOpenMenuHoldsTheCountAndItGoesOnAfter) {
    ASSERT_TRUE(m_field->startTimer(kTimerWork, 500, "TimerEnd"));
    slideIn();
    CampMenu* camp = m_field->getHeapMembers().campMenu;
    ASSERT_NE(camp, nullptr);
    camp->open(0, 0);
    ASSERT_TRUE(m_field->isMenuOpen(-1));
    for (std::int32_t n = 0; n < 30; ++n) {
        timer().update(0.1f);
    }
    EXPECT_EQ(m_app.getWork(kTimerWork), 500) << "no count while the menu shows";
    EXPECT_EQ(timer().isSuspended, 1) << "and no drawing";
    camp->close();
    ASSERT_FALSE(m_field->isMenuOpen(-1));
    timer().update(0.1f);
    EXPECT_EQ(timer().isSuspended, 0);
    EXPECT_EQ(m_app.getWork(kTimerWork), 490) << "on from where it stood";
    m_field->stopTimer();
    EXPECT_EQ(m_app.getWork(kTimerWork), 0) << "stopping zeroes the work";
}

}  // namespace
