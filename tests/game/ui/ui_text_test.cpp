// The text widget's squeeze and draw checks, and the counter's digits,
// cursor, range and caption.
#include "game/ui/ui_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/ui/ui_frame.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// Adds a loaded and selected font to the base fixture, so that texts have a real width to measure.
class UITextTest : public UITest::WidgetTest {
protected:
    void SetUp() override {
        // The base must run first, since it creates the application whose font manager is used
        // here.
        UITest::WidgetTest::SetUp();
        FontMgr& fonts = m_app->getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 1, 0));
        ASSERT_EQ(fonts.loadFont(m_files.testFont().c_str()), 0);
        (void)fonts.selectFont(0);
    }
    void TearDown() override {
        // The fonts are shut down while the application still exists; the base TearDown destroys
        // it.
        m_app->getFontMgr().terminate(true);
        UITest::WidgetTest::TearDown();
    }
    FontTest::Files m_files;
};

// The horizontal scale is the room divided by the natural width, capped at 1. A room of 0.75 times
// the width gives 0.75, while twice the width gives 1 rather than 2.
TEST_F(UITextTest, ATextWiderThanItsRoomIsSqueezed) {
    std::unique_ptr<UIItem_Text> text(UIItem_Text::create(nullptr, "AAAA", 48.0f, false, false, 10, 20, 1.0f));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textApp, m_app.get());
    // The rooms below are multiples of this measured width, so the expected scales do not depend
    // on the test font's metrics.
    const float width = text->getTextSize().getX();
    ASSERT_GT(width, 0.0f);
    text->setText("AAAA", width * 0.75f);
    EXPECT_FLOAT_EQ(text->scaleX, 0.75f);
    text->fitToWidth(width * 2.0f);
    EXPECT_EQ(text->scaleX, 1.0f) << "a text that fits keeps its width";
    // An empty text has no width to divide by, so its scale must come out as exactly 1.
    text->setText("", 10.0f);
    EXPECT_EQ(text->scaleX, 1.0f) << "nothing to measure";
    EXPECT_STREQ(text->getText(), "");
}

TEST_F(UITextTest, MissingTextsAreReportedAndHiddenOnesAreNot) {
    std::unique_ptr<UIItem_Text> text(UIItem_Text::create(nullptr, nullptr, 42.0f, false, false, 0, 0, 1.0f));
    m_log.clear();
    text->render();
    EXPECT_TRUE(m_log.contains(1, "UIItem_Text::Str NoData\n"));
    // Without this second clear, the message from the first render would still be in the log and
    // the check after hiding would fail.
    m_log.clear();
    text->hide();
    text->render();
    EXPECT_FALSE(m_log.contains(1, "NoData")) << "hidden: not even looked at";
}

// Uses the counter as constructed, so the tests that set no range rely on its defaults: 1 to 99
// with two digits.
class UICounterTest : public UITest::WidgetTest {
protected:
    UIItem_Counter m_counter;
};

// The cursor digit counts from 1 at the units, and each step changes the value by that digit's
// power of ten before it is held to the range.
TEST_F(UICounterTest, DigitsStepWithinTheRange) {
    m_counter.value = 99;
    m_counter.cursorDigit = 1;
    m_counter.increase();
    EXPECT_EQ(m_counter.value, 99) << "held at the maximum";
    m_counter.value = 15;
    m_counter.cursorDigit = 2;
    // With the cursor on the tens, 15 becomes 5. The next step would give -5 and is held at 1.
    m_counter.decrease();
    EXPECT_EQ(m_counter.value, 5);
    m_counter.decrease();
    EXPECT_EQ(m_counter.value, 1) << "held at the minimum";
    // The cursor is already on digit 2, the highest, so moving left has no digit to go to and
    // changes the value instead.
    m_counter.cursorLeft();
    EXPECT_EQ(m_counter.value, 99) << "left of the highest digit: the maximum";
    EXPECT_EQ(m_counter.cursorDigit, 2);
    m_counter.cursorRight();
    EXPECT_EQ(m_counter.cursorDigit, 1);
    m_counter.cursorRight();
    EXPECT_EQ(m_counter.value, 1) << "right of the units: the minimum";
}

TEST_F(UICounterTest, TheFormatPadsTheValue) {
    // Each result is three characters wide. Format 3 fills with zeros throughout, format 2 keeps
    // two digits and fills the rest with a space, and formats 1 and 0 fill with spaces only.
    const struct {
        std::int32_t format;
        const char* text;
    } cases[] = {{3, "007"}, {2, " 07"}, {1, "  7"}, {0, "  7"}};
    for (const auto& c : cases) {
        m_counter.format = c.format;
        m_counter.value = 7;
        char buffer[16];
        m_counter.formatValue(buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.text) << c.format;
    }
}

TEST_F(UICounterTest, TheRangeSetsTheEditableDigits) {
    const struct {
        std::int32_t maximum, digits;
    } cases[] = {{100, 3}, {0, 1}, {9, 1}, {99999, 5}};
    for (const auto& c : cases) {
        m_counter.setRange(1, c.maximum);
        EXPECT_EQ(m_counter.digitCount, c.digits) << c.maximum;
        EXPECT_EQ(m_counter.maxValue, c.maximum);
    }
}

TEST_F(UICounterTest, TheFrameAndCaptionSizeTheBox) {
    m_counter.createFrame();
    ASSERT_NE(m_counter.frame, nullptr);
    EXPECT_EQ(m_counter.getSize().getX(), 183.0f);
    EXPECT_EQ(m_counter.frame->getSize().getY(), 96.0f);
    EXPECT_EQ(m_counter.frame->getParent(), &m_counter);
    m_counter.setTitle("");
    // The empty caption adds 4 to the bare frame's 183.
    EXPECT_EQ(m_counter.getSize().getX(), 187.0f) << "an empty caption still leaves its gap";
    // The flag has to be set before the caption, because setTitle is what resizes the box.
    m_counter.counterFlags = UIItem_Counter::kFixedWidth;
    m_counter.sizeTo(300.0f, 96.0f, 0.0f, 0);
    m_counter.setTitle("Quantity");
    EXPECT_STREQ(m_counter.label, "Quantity");
    EXPECT_EQ(m_counter.getSize().getX(), 300.0f) << "a fixed width stays";
    ASSERT_TRUE(m_counter.update(0.016f));
    m_counter.value = 42;
    m_counter.render();
    EXPECT_FALSE(m_recorder.ofKind(Call::kTextureRect).empty()) << "the digits and the cursor";
}

}  // namespace
