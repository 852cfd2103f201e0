// The field's notice plate: the banner slid in with its variant's text and
// emblem, a second show refused, the hide with and without the screen's
// fade back, and times of 0 (or none a script could mean) at once.
#include "game/menu/extra/field_notice_plate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/app/kx3_app.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Each test gets its own hidden plate beside the app that the base fixture set up; show() and
// hide() act on the plate's items and on the app's screen fade alike, so the tests look at both.
class FieldNoticePlateTest : public PanelTest::PanelTest {
protected:
    // The base's rows are kept and three are added: 1354, 1355 and 1356 hold the lines that
    // variants 0, 1 and 2 are expected to show.
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> out = PanelTest::PanelTest::texts();
        out.insert(out.end(), {{1354, "Chapter One"}, {1355, "Interlude"}, {1356, "Finale"}});
        return out;
    }
    // Moves the plate first and the screen fades second, in ticks of 1/60 s. The loop runs while t
    // is below the wanted time, so a step covers at least about that time and never stops a whole
    // tick short.
    void step(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            m_plate.update(1.0f / 60.0f);
            m_app->updateScreenFades(1.0f / 60.0f, 1.0f / 60.0f);
        }
    }
    FieldNoticePlate m_plate;
};

TEST_F(FieldNoticePlateTest, AVariantSlidesInWithItsTextAndTheFirstWithItsEmblem) {
    struct Case {
        std::uint16_t variant;
        const char* text;
        float textX;
        bool emblem;
    } cases[] = {{0, "Chapter One", 266.0f, true}, {1, "Interlude", 218.0f, false}, {2, "Finale", 218.0f, false}};
    // All cases share one plate, so each round has to end in hide(); a show while the plate is up
    // returns false and the next ASSERT_TRUE would fail.
    for (const Case& c : cases) {
        ASSERT_TRUE(m_plate.show(c.variant, 0.5f, 0.5f));
        EXPECT_TRUE(m_plate.isActive());
        ASSERT_EQ(m_plate.items.count(), 3u);
        EXPECT_EQ(m_plate.items[0], m_plate.lineItem);
        EXPECT_STREQ(m_plate.textItem->getText(), c.text);
        EXPECT_FLOAT_EQ(m_plate.textItem->getPosition().getX(), c.textX);
        EXPECT_EQ((m_plate.emblemItem->getFlags() & UIItem::kHidden) == 0, c.emblem);
        EXPECT_FLOAT_EQ(m_plate.lineItem->getPosition().getY(), -160.0f) << "it starts above the screen";
        EXPECT_TRUE(m_app->isFadeState(0, 2)) << "the screen fades in";
        // 0.6 s outlasts the slide of 0.5 s, so the line must rest at exactly 0 and not merely
        // near it.
        step(0.6f);
        EXPECT_FLOAT_EQ(m_plate.lineItem->getPosition().getY(), 0.0f);
        m_plate.hide(true);
        EXPECT_FALSE(m_plate.isActive());
        EXPECT_EQ(m_plate.items.count(), 0u);
        EXPECT_EQ(m_plate.lineItem, nullptr);
    }
}

TEST_F(FieldNoticePlateTest, ASecondShowWhileShownChangesNothing) {
    ASSERT_TRUE(m_plate.show(0, 1.0f, 1.0f));
    // The pointer is kept so that a rebuilt text item is noticed too, not just a changed string.
    const UIItem_Text* text = m_plate.textItem;
    // The times of 0 matter here: had this call been taken, the line would stand at 0 at once,
    // which the last check of the test rules out.
    EXPECT_FALSE(m_plate.show(2, 0.0f, 0.0f));
    EXPECT_EQ(m_plate.textItem, text);
    EXPECT_STREQ(m_plate.textItem->getText(), "Chapter One");
    EXPECT_NE(m_plate.lineItem->getPosition().getY(), 0.0f) << "still sliding";
}

TEST_F(FieldNoticePlateTest, HidingFadesTheScreenBackUnlessItIsKeptAndDoesNothingWhenHidden) {
    ASSERT_TRUE(m_plate.show(1, 0.0f, 0.0f));
    step(0.5f);
    m_plate.hide(false);
    EXPECT_FALSE(m_plate.isActive());
    EXPECT_TRUE(m_app->isFadeState(0, 1)) << "the screen fades back";
    step(0.5f);
    // The state is read after half a second and only compared afterwards; what counts is that the
    // second hide leaves it as it was.
    const bool fadedOut = m_app->isFadeState(0, 3);
    m_plate.hide(false);
    EXPECT_EQ(m_app->isFadeState(0, 3), fadedOut) << "hidden already: no fade starts";
}

TEST_F(FieldNoticePlateTest, TimesOfNothingOrNoNumberShowThePlateAtOnce) {
    // A NaN fails every ordered comparison, so a test for "time <= 0" alone would let it through;
    // it has to end like 0 and -1 do.
    for (const float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ASSERT_TRUE(m_plate.show(1, time, time));
        EXPECT_FLOAT_EQ(m_plate.lineItem->getPosition().getY(), 0.0f);
        (void)m_plate.lineItem->update(0.0f);
        // The alpha is read after an update of zero length, so no passing time can have finished a
        // fade: the plate must be opaque from the start.
        EXPECT_FLOAT_EQ(m_plate.lineItem->getWorldAlpha(true), 1.0f);
        m_plate.hide(true);
    }
    EXPECT_TRUE(m_plate.show(7, 0.0f, 0.0f)) << "an unknown variant shows an empty line";
    EXPECT_STREQ(m_plate.textItem->getText(), "");
}

}  // namespace
