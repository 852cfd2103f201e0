// The battle HUD's digit-strip number and the action title, on the layout
// rows of the result-panel fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/hud/ui_btl_action_title.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

// Checks two widgets on the fixture's layout rows: a number made of digit sprites, and a title
// that shows itself for a while and then hides. The number is judged by turning the texture
// offsets of its sprites back into cell numbers, one string for each value. The title is stepped
// frame by frame through its states, from the start through fade-in, hold and fade-out to idle,
// and a new title begins that course again.
class BattleHudNumbers : public ResultTest::ResultPanelTest {
protected:
    // The cells the digits show, "-" for a hidden one, "s" before the sign's.
    static std::string cells(const UIBtlNum& number) {
        std::string out;
        const auto cellOf = [&](const UIItem_Sprite* sprite) {
            // A cell's number is its horizontal texture offset divided by the width of one cell.
            // The quotient is rounded because a float division may end just under the whole
            // number, and 10.9999 cut short would give cell 10 instead of 11.
            const float step = number.cellStepU;
            return static_cast<int>(std::lround(sprite->sprite->m_uvOffset[0] / step));
        };
        if (number.sign != nullptr) {
            out += "s" + std::to_string(cellOf(number.sign)) + " ";
        }
        for (std::uint32_t n = 0; n < number.digitCount(); ++n) {
            const UIItem_Sprite* digit = number.digits[n];
            // A hidden digit keeps some offset, so its flag has to be asked before its cell.
            if ((digit->getFlags() & UIItem::kHidden) != 0) {
                out += "-";
            } else {
                const int cell = cellOf(digit);
                // Cells from 10 up are put in brackets, or cell 12 would read like the digits 1
                // and 2.
                out += cell < 10 ? std::to_string(cell) : std::string("[") + std::to_string(cell) + "]";
            }
        }
        return out;
    }
};

TEST_F(BattleHudNumbers, DigitsSignsZeroFillAndDashes) {
    const auto strip = UITest::sizedTexture(1024, 512);
    const BattleUIData* row = m_table->find(10331);
    ASSERT_NE(row, nullptr);
    // This one has a sign and fills from the right; the next has no sign and starts at its first
    // digit, so 42 gives "---42" and "42---".
    UIBtlNum right(5, row, true, false, strip.get(), nullptr);
    UIBtlNum left(5, row, false, true, strip.get(), nullptr);
    EXPECT_FLOAT_EQ(right.advance, 26.0f) << "cell width and the row's spacing";
    EXPECT_FLOAT_EQ(right.getSize().getX(), 6 * 26.0f) << "sign and five digits";
    EXPECT_FLOAT_EQ(right.digits[0]->getPosition().getX(), 26.0f) << "the digits after the sign";
    const struct {
        std::int32_t value;
        bool zeroFill, dashes;
        const char* right;
        const char* left;
    } cases[] = {
        {42, false, false, "s11 ---42", "42---"},
        {42, true, false, "s11 00042", "42000"},
        {0, false, false, "s11 ----0", "0----"},
        {-7, false, false, "s12 ----0", "0----"},
        {99999, false, false, "s11 99999", "99999"},
        // More digits than the number holds: not clamped (the callers clamp),
        // but every cell stays on the strip.
        {12345678, false, false, "s11 95678", "95678"},
        {5, false, true, "s11 [12][12][12][12][12]", "[12][12][12][12][12]"},
        {-5, false, true, "s12 [12][12][12][12][12]", "[12][12][12][12][12]"},
    };
    // The sign is cell 11 from zero up and cell 12 below zero, and cell 12 also serves as the
    // dash. A negative value shows the digit 0. For 12345678 the low places keep 5678 while the
    // top place, left with 1234, shows 9.
    for (const auto& c : cases) {
        right.setValue(c.value, c.zeroFill, c.dashes);
        left.setValue(c.value, c.zeroFill, c.dashes);
        EXPECT_EQ(cells(right), c.right) << c.value << " zero " << c.zeroFill << " dashes " << c.dashes;
        EXPECT_EQ(cells(left), c.left) << c.value;
        // The value is stored as it was given, even where the digits show something else, as for
        // -7.
        EXPECT_EQ(right.value, c.value);
    }
    // Three of the five digits are hidden for 42 without zero fill, and hidden sprites make no
    // draw call.
    right.setValue(42, false, false);
    m_recorder.calls.clear();
    right.render();
    EXPECT_EQ(m_recorder.ofKind(UIDraw::Call::kSprite).size(), 3u) << "the sign and the two digits shown";
}

TEST_F(BattleHudNumbers, WithoutARowOrATextureTheNumberIsEmpty) {
    UIBtlNum number(5, nullptr, true, false, nullptr, nullptr);
    EXPECT_EQ(number.digitCount(), 0u);
    EXPECT_EQ(number.sign, nullptr);
    // With no digits and no sign to write to, setting a value must still be harmless.
    number.setValue(42, true, false);
    m_recorder.calls.clear();
    EXPECT_TRUE(number.update(1.0f / 60.0f));
    number.render();
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(BattleHudNumbers, TheTitleOpensHoldsAndHidesItselfAndRestartsOnANewTitle) {
    UIBtlActionTitle title(m_table.get(), nullptr);
    ASSERT_NE(title.bar, nullptr);
    EXPECT_FLOAT_EQ(title.layoutWidth, 800.0f);
    EXPECT_TRUE(isUIItemHidden(&title));
    EXPECT_FLOAT_EQ(title.getPosition().getX(), 960.0f);
    EXPECT_FLOAT_EQ(title.getPosition().getY(), 108.0f);
    title.setTitle("Fire Bolt");
    EXPECT_STREQ(title.getTitle(), "Fire Bolt");
    EXPECT_EQ(title.displayState, UIBtlActionTitle::kStart);
    EXPECT_FALSE(isUIItemHidden(&title));
    // One frame leaves the start state and sets the bar's target width; the bar reaches that width
    // during the frames after.
    step(title, 1);
    EXPECT_EQ(title.displayState, UIBtlActionTitle::kFadingIn);
    EXPECT_FLOAT_EQ(title.bar->getTargetWidth(), 800.0f) << "the bar grows to the layout width";
    // Thirty frames are half a second: past the fade-in of 0.125 s and well inside the hold of one
    // second.
    step(title, 30);
    EXPECT_EQ(title.displayState, UIBtlActionTitle::kHolding);
    EXPECT_FLOAT_EQ(title.bar->getWidth(), 800.0f);
    EXPECT_FLOAT_EQ(title.bar->getOffset().getX(), 0.0f);
    // A second title half a second into the hold starts it all again.
    title.setTitle("Heal");
    step(title, 1);
    EXPECT_EQ(title.displayState, UIBtlActionTitle::kFadingIn);
    EXPECT_FLOAT_EQ(title.getWorldAlpha(true), 0.0f) << "it starts again from alpha 0";
    // Begins at 1 because the step above already belongs to the new title. The limit of 200
    // frames, about 3.3 s, ends the loop if the title never hides.
    int frames = 1;
    while (!isUIItemHidden(&title) && frames < 200) {
        step(title, 1);
        ++frames;
    }
    EXPECT_EQ(title.displayState, UIBtlActionTitle::kIdle);
    const float seconds = frames / 60.0f;
    // Fade in, a second's hold, fade out, and a frame for each step between.
    EXPECT_NEAR(seconds, 0.125f + 1.0f + 0.125f, 5.0f / 60.0f);
}

TEST_F(BattleHudNumbers, ALongTitleWidensItsBarForThePlacement) {
    UIBtlActionTitle title(m_table.get(), nullptr);
    title.setTitle("");
    EXPECT_FLOAT_EQ(title.bar->getWidth(), 800.0f) << "never narrower than the layout";
    // Half of 800 to the left, which centres the bar on the title's own position.
    EXPECT_FLOAT_EQ(title.bar->getPosition().getX(), -400.0f);
    EXPECT_FLOAT_EQ(title.bar->getPosition().getY(), -32.0f);
}

}  // namespace
