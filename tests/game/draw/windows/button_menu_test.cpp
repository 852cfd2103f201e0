// The button menu of the field's script choices: its column and arrow
// placement, the narrowing of long texts, the arrow's slide, the pulse and
// dimmed entries, driven by pad presses and frame time.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/draw/screens/button_menu_arrow.h"
#include "game/draw/windows/button_menu.h"
#include "tests/game/draw/windows/window_test_app.h"

namespace {

using WindowTest::kConfirm;
using WindowTest::kDown;

class ButtonMenuTest : public WindowTest::WindowApp {
protected:
    void SetUp() override {
        WindowApp::SetUp();
        installButtonMenuArrow();
    }
    void TearDown() override {
        m_menu.releaseSprite();
        setButtonMenuArrowMaker(nullptr);
        WindowApp::TearDown();
    }
    // The arrow's top-left corner now and where it is bound.
    std::pair<float, float> arrowAt() const {
        float x = -1.0f;
        float y = -1.0f;
        if (m_menu.cursorSprite != nullptr) {
            m_menu.cursorSprite->getPosition(x, y);
        }
        return {x, y};
    }
    std::pair<float, float> arrowTarget() const {
        float x = -1.0f;
        float y = -1.0f;
        if (m_menu.cursorSprite != nullptr) {
            m_menu.cursorSprite->getTarget(x, y);
        }
        return {x, y};
    }
    void openChoices(std::initializer_list<const char*> texts) {
        m_menu.createCursor();
        ASSERT_TRUE(m_menu.create(nullptr));
        std::int64_t value = 0;
        for (const char* text : texts) {
            m_menu.addItem(text, value++, 0, 0);
        }
        m_menu.openAt(-1, -1, false);
    }
    ButtonMenu m_menu;
};

TEST_F(ButtonMenuTest, ThreeChoicesStandInACentredColumnWithTheArrowOnTheFirst) {
    openChoices({"Go on", "Wait", "Turn back"});
    EXPECT_EQ(m_menu.m_position[0], 576.0f);
    EXPECT_EQ(m_menu.m_position[1], 405.0f);
    EXPECT_EQ(m_menu.rowHeight, 90) << "rows at 405, 495 and 585";
    EXPECT_EQ(m_menu.style, 100) << "no frame";
    ASSERT_NE(m_menu.cursorSprite, nullptr);
    EXPECT_EQ(arrowAt(), std::make_pair(528.0f, 419.0f)) << "placed at once on opening";
    // A second set-up keeps the one arrow; a release of the window keeps it
    // too, the release slot deletes it.
    ButtonMenuArrow* arrow = m_menu.cursorSprite;
    m_menu.createCursor();
    EXPECT_EQ(m_menu.cursorSprite, arrow);
    m_menu.release();
    EXPECT_EQ(m_menu.cursorSprite, arrow);
    m_menu.releaseSprite();
    EXPECT_EQ(m_menu.cursorSprite, nullptr);
}

TEST_F(ButtonMenuTest, LongTextsAreNarrowedToFitTheirButton) {
    const std::string columns44(44, 'a');
    const std::string columns40(40, 'a');
    const std::string columns39(39, 'a');
    // Twenty-two full-width characters count 44 columns.
    std::string wide;
    for (int n = 0; n < 22; ++n) {
        wide += "\xE3\x81\x82";
    }
    openChoices({columns44.c_str(), columns40.c_str(), columns39.c_str(), wide.c_str()});
    EXPECT_EQ(m_menu.getEntry(0)->scale, 0.8f);
    EXPECT_EQ(m_menu.getEntry(1)->scale, 0.9f);
    EXPECT_EQ(m_menu.getEntry(2)->scale, 1.0f);
    EXPECT_EQ(m_menu.getEntry(3)->scale, 0.8f);
}

TEST_F(ButtonMenuTest, TheArrowSlidesToTheNewRowAndTheGlowPulses) {
    openChoices({"Go on", "Wait", "Turn back"});
    frame(0.25f);
    (void)takeSounds();
    press(kDown, 0.03f);
    EXPECT_EQ(m_menu.cursorRow, 1);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35005}));
    EXPECT_EQ(arrowTarget(), std::make_pair(528.0f, 509.0f));
    EXPECT_GT(arrowAt().second, 419.0f);
    EXPECT_LT(arrowAt().second, 509.0f) << "on its way";
    frame(0.05f);
    EXPECT_EQ(arrowAt(), std::make_pair(528.0f, 509.0f)) << "there after 0.075 s";
    // The glow rises from 0.4 to 0.6 over a second and falls back.
    m_menu.pulseTime = 0.0f;
    m_menu.update(0.5f);
    EXPECT_NEAR(m_menu.highlight, 0.5f, 1e-5f);
    m_menu.update(0.5f);
    EXPECT_NEAR(m_menu.highlight, 0.6f, 1e-5f);
    m_menu.update(1.0f);
    EXPECT_NEAR(m_menu.highlight, 0.4f, 1e-5f);
    EXPECT_LT(m_menu.pulseTime, 2.0f);
}

TEST_F(ButtonMenuTest, ADimmedChoiceIsStillChosen) {
    m_menu.createCursor();
    ASSERT_TRUE(m_menu.create(nullptr));
    m_menu.addItem("Fight", 1, 0, 0);
    m_menu.addItem("Flee", 2, ListMenuEntry::kDimmed, 0);
    m_menu.openAt(-1, -2, false);
    EXPECT_EQ(m_menu.m_position[1], 1080.0f - 3.0f * 90.0f);
    frame(0.25f);
    press(kDown);
    frame(0.1f);
    press(kConfirm);
    EXPECT_EQ(m_menu.getResult(), 1);
    EXPECT_EQ(m_menu.getResultData(), 2);
}

}  // namespace
