// The battle HUD's status meter and S-break button on the demo's layout
// rows: cropped bars with their sliver and never-full rules, the drain and
// the highlight of a change, CP in two halves, the number's colours; the
// button's fill, glow pulse and cover.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/hud/ui_btl_num.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_btl_status_weapon_attribute.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/battle/hud/status_hud_fixture.h"

namespace {

// Builds meters on the layout table and images the base fixture holds in m_table and m_ui. Both go
// in as raw pointers, so a meter must not outlive the test that makes it. Some helpers read an
// animation's current value and others its target, and a test has to pick the right one: a target
// is there straight after setValue, while an animated current value moves only as frames run.
class StatusMeter : public StatusHudTest::StatusHudTest {
protected:
    std::unique_ptr<UiBtlStatusMeter> hpMeter() {
        return std::make_unique<UiBtlStatusMeter>(m_table.get(), m_ui.get(), 10083, 10087, UiBtlStatusMeter::kNoRow,
                                                  UiBtlStatusMeter::kHp, UiBtlStatusMeter::kNoRow, 10100, 7);
    }
    // The row 10096 stands where hpMeter passes kNoRow, and the crossing test below relies on this
    // meter having a second pair of bars.
    std::unique_ptr<UiBtlStatusMeter> cpMeter() {
        return std::make_unique<UiBtlStatusMeter>(m_table.get(), m_ui.get(), 10094, 10095, 10096,
                                                  UiBtlStatusMeter::kCp, 0, 10102, 3);
    }
    // The texels of the bar's image 0 it shows now (its crop) and the
    // width it is cropped to at the end of its animation.
    static float shownTexels(const UIItem_Sprite2* bar) {
        // Measures from the uncropped left edge to the right edge shown now, so an empty bar gives
        // 0 and a full one 200 texels.
        return bar->getImageUv(0).getZ() - bar->getImageBaseUv(0).getX();
    }
    static float targetTexels(const UIItem_Sprite2* bar) {
        return bar->getImageUvTarget(0).getZ() - bar->getImageBaseUv(0).getX();
    }
    static float scaleX(const UIItem* bar) { return bar->getScaleValue().current.getX(); }
    // Compares the target colour, so a test can call it right after setValue without running a
    // fade. Alpha is not compared.
    static void expectColour(const UIItem* item, float r, float g, float b, const char* what) {
        const Zizuz::Math::Vector4 c = item->getColorValue().target;
        EXPECT_NEAR(c.getX(), r, 1e-4f) << what;
        EXPECT_NEAR(c.getY(), g, 1e-4f) << what;
        EXPECT_NEAR(c.getZ(), b, 1e-4f) << what;
    }
    // Rounds to whole 60 Hz frames, since the animations advance a frame at a time: 0.25 s is 15
    // frames and 0.5 s is 30.
    static void run(UIItem& item, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        step(item, frames);
    }
};

TEST_F(StatusMeter, BarsAreCroppedWithASliverAndNeverLookFullShortOfTheMaximum) {
    const struct {
        std::uint32_t value;
        float worldScale;
        float texels;
    } cases[] = {
        {0, 1.0f, 0.0f},     {1, 1.0f, 3.0f},      {5, 1.0f, 3.0f},   {6, 1.0f, 1.2f},
        {500, 1.0f, 100.0f}, {994, 1.0f, 198.8f},  {999, 1.0f, 198.0f}, {1000, 1.0f, 200.0f},
        // A meter drawn twice as large keeps the same sliver on the screen.
        {1, 2.0f, 1.5f},     {999, 2.0f, 199.0f},
        // Beyond the maximum the bar stays full.
        {1500, 1.0f, 200.0f},
    };
    for (const auto& c : cases) {
        // A new meter for each case, so that no earlier value can turn setValue's answer into "no
        // change" or start an animation from another width.
        auto meter = hpMeter();
        // The scale has to be set before the value, because the sliver and the gap at the top are
        // worked out from it when the bar is cropped.
        meter->scaleTo(c.worldScale, c.worldScale, 0.0f, 0);
        ASSERT_TRUE(meter->setValue(c.value, 1000, true, 1.0f));
        EXPECT_NEAR(shownTexels(meter->mainBar), c.texels, 1e-3f) << c.value << " at scale " << c.worldScale;
        // The bar's scale has to follow its crop. If only one of the two changed, the texels left
        // would be stretched over the full width.
        EXPECT_NEAR(scaleX(meter->mainBar), c.texels / 200.0f, 1e-5f) << "cropped, never stretched";
        EXPECT_NEAR(shownTexels(meter->frontBar), c.texels, 1e-3f);
        // The number is not limited as the bar is: 1500 of 1000 draws a full bar but still reads
        // 1500.
        EXPECT_EQ(meter->displayed(), static_cast<std::int32_t>(c.value));
    }
}

// With the third argument false the change runs over the given second. On a fall the main bar
// takes the new width at once and the front bar shrinks down to it; on a rise the front bar jumps
// ahead and the main bar grows up to it. The number runs along in both cases.
TEST_F(StatusMeter, AFallDrainsTheRedBarWhileTheNumberCountsDownAndTurnsRedAtAFifth) {
    auto meter = hpMeter();
    ASSERT_TRUE(meter->setValue(1000, 1000, true, 1.0f));
    expectColour(meter->number, 1.0f, 0.9f, 0.0f, "a full HP number is gold");
    EXPECT_FALSE(meter->setValue(1000, 1000, false, 1.0f)) << "the same value is no change";
    ASSERT_TRUE(meter->setValue(400, 1000, false, 1.0f));
    EXPECT_NEAR(scaleX(meter->mainBar), 0.4f, 1e-5f) << "the main bar jumps";
    EXPECT_NEAR(scaleX(meter->frontBar), 1.0f, 1e-5f) << "the front bar starts full";
    // 400 of 1000 is 0.4 of 200 texels. The crop's target is set at once, although the bar still
    // shows its full width.
    EXPECT_NEAR(targetTexels(meter->frontBar), 80.0f, 1e-3f);
    expectColour(meter->frontBar, 0.8f, 0.0f, 0.0f, "the draining bar is red");
    run(*meter, 0.5f);
    // Halfway from 1.0 to 0.4 is 0.7, and halfway from 1000 to 400 is 700. One frame moves the bar
    // by 0.01 and the number by 10, so the tolerances allow two frames.
    EXPECT_NEAR(scaleX(meter->frontBar), 0.7f, 0.02f);
    EXPECT_NEAR(meter->displayed(), 700, 20);
    expectColour(meter->number, 1.0f, 1.0f, 1.0f, "white above a fifth");
    run(*meter, 0.5f);
    EXPECT_NEAR(scaleX(meter->frontBar), 0.4f, 1e-4f);
    EXPECT_EQ(meter->displayed(), 400);
    EXPECT_EQ(meter->number->value, 400);
    // The number turns red at a fifth of the maximum, not above it.
    ASSERT_TRUE(meter->setValue(201, 1000, true, 1.0f));
    expectColour(meter->number, 1.0f, 1.0f, 1.0f, "201 of 1000");
    ASSERT_TRUE(meter->setValue(200, 1000, true, 1.0f));
    expectColour(meter->number, 1.0f, 0.0f, 0.0f, "200 of 1000");
    // A rise shows the orange highlight at once and grows the main bar.
    ASSERT_TRUE(meter->setValue(600, 1000, false, 1.0f));
    // The rise starts from 200, so the front bar goes straight to 0.6 while the main bar still
    // stands at 0.2.
    EXPECT_NEAR(scaleX(meter->frontBar), 0.6f, 1e-5f);
    EXPECT_NEAR(scaleX(meter->mainBar), 0.2f, 1e-5f);
    expectColour(meter->frontBar, 1.0f, 0.5f, 0.0f, "the rising highlight");
    run(*meter, 1.0f);
    EXPECT_NEAR(scaleX(meter->mainBar), 0.6f, 1e-4f);
}

// With a maximum of 200 each half covers 100 points, so 50 fills half of the first and 150 fills
// the first and half of the second. A change across 100 cannot run as one animation because it
// moves two pairs of bars. It stops at 100 first, and pending marks that the rest is still to
// come.
TEST_F(StatusMeter, CpCrossingTheHalfRunsInTwoSteps) {
    auto meter = cpMeter();
    ASSERT_NE(meter->secondMainBar, nullptr);
    ASSERT_TRUE(meter->setValue(50, 200, true, 1.0f));
    EXPECT_NEAR(scaleX(meter->mainBar), 0.5f, 1e-5f);
    EXPECT_NEAR(scaleX(meter->secondMainBar), 0.0f, 1e-5f);
    // Rising: the first half fills in 0.5 s while the number runs to 100.
    ASSERT_TRUE(meter->setValue(150, 200, false, 1.0f));
    EXPECT_EQ(meter->pending, 1);
    EXPECT_EQ(meter->value.target, 100);
    // Each of the two steps takes 0.5 s, so together they last the one second asked for.
    EXPECT_FLOAT_EQ(meter->value.duration, 0.5f);
    EXPECT_NEAR(scaleX(meter->frontBar), 1.0f, 1e-5f) << "the first-half front jumps";
    // The request has to be compared with the final 150, not with the 100 the number is running to
    // now. Otherwise repeating the same value would start the change again.
    EXPECT_FALSE(meter->setValue(150, 200, false, 1.0f)) << "asking again while the second step waits";
    run(*meter, 0.25f);
    // The first half grows from 0.5 to 1.0 in 0.5 s, so at 0.25 s it stands at 0.75 and the
    // number, on its way from 50 to 100, at 75.
    EXPECT_NEAR(scaleX(meter->mainBar), 0.75f, 0.02f);
    EXPECT_NEAR(meter->displayed(), 75, 2);
    run(*meter, 0.25f);
    // The second step begins in the same update that ends the first: pending is already 0 and the
    // second highlight stands at (150 - 100) / 100 = 0.5.
    EXPECT_EQ(meter->pending, 0);
    EXPECT_NEAR(scaleX(meter->mainBar), 1.0f, 1e-4f);
    EXPECT_NEAR(scaleX(meter->secondFrontBar), 0.5f, 1e-5f) << "the second half's highlight jumps";
    run(*meter, 0.5f);
    EXPECT_EQ(meter->displayed(), 150);
    EXPECT_NEAR(scaleX(meter->secondMainBar), 0.5f, 1e-4f);
    // Falling back: the second half drains first, then the first half.
    ASSERT_TRUE(meter->setValue(50, 200, false, 1.0f));
    EXPECT_EQ(meter->value.target, 100);
    // The second main bar empties at once as 150 falls to 100, and its front bar drains behind it
    // from 0.5, reaching 0.25 halfway through the step.
    EXPECT_NEAR(scaleX(meter->secondMainBar), 0.0f, 1e-5f);
    run(*meter, 0.25f);
    EXPECT_NEAR(scaleX(meter->secondFrontBar), 0.25f, 0.02f);
    EXPECT_NEAR(scaleX(meter->mainBar), 1.0f, 1e-5f) << "the first half waits";
    run(*meter, 0.25f);
    // Once the second half is empty the first main bar drops to 50 / 100, leaving its front bar to
    // drain from 1.0 during the last 0.5 s.
    EXPECT_NEAR(scaleX(meter->mainBar), 0.5f, 1e-5f) << "then its main bar jumps";
    run(*meter, 0.5f);
    EXPECT_NEAR(scaleX(meter->frontBar), 0.5f, 1e-4f);
    EXPECT_EQ(meter->displayed(), 50);
}

// Even an immediate change goes through the half. The call itself stops at 100, and the remaining
// step waits for an update, for which zero seconds are enough. Code that reads the meter straight
// after setValue sees 100 and not 150.
TEST_F(StatusMeter, AnImmediateCrossingJumpsToTheHalfAndCompletesAtTheNextUpdate) {
    auto meter = cpMeter();
    ASSERT_TRUE(meter->setValue(50, 200, true, 1.0f));
    ASSERT_TRUE(meter->setValue(150, 200, true, 1.0f));
    EXPECT_EQ(meter->displayed(), 100);
    EXPECT_NEAR(scaleX(meter->mainBar), 1.0f, 1e-5f);
    EXPECT_NEAR(scaleX(meter->secondMainBar), 0.0f, 1e-5f);
    (void)meter->update(0.0f);
    EXPECT_EQ(meter->displayed(), 150);
    EXPECT_NEAR(scaleX(meter->secondMainBar), 0.5f, 1e-5f);
}

TEST_F(StatusMeter, TheCpNumberIsRedOnlyAtZeroAndAZeroMaximumShowsAFullBar) {
    auto meter = cpMeter();
    // The values run upward on one meter, and the zero-second update finishes any step a crossing
    // leaves waiting before the colour is read. At 1 of 200 an HP number would be red under the
    // fifth rule and at 200 of 200 it would be gold, but CP stays white at both.
    for (const std::uint32_t cp : {0u, 1u, 100u, 200u}) {
        ASSERT_TRUE(meter->setValue(cp, 200, true, 1.0f));
        (void)meter->update(0.0f);
        const float green = cp == 0 ? 0.0f : 1.0f;
        expectColour(meter->number, 1.0f, green, green, "CP number");
    }
    auto hp = hpMeter();
    ASSERT_TRUE(hp->setValue(0, 0, false, 1.0f)) << "the first value is a change";
    // With a maximum of 0 there is no ratio to take, so the bar counts as full instead of dividing
    // by zero, and it does so at once although the change was not immediate.
    EXPECT_NEAR(scaleX(hp->mainBar), 1.0f, 1e-5f);
    EXPECT_NEAR(scaleX(hp->thirdBar), 1.0f, 1e-5f);
    EXPECT_NEAR(scaleX(hp->frontBar), 0.0f, 1e-5f);
}

TEST_F(StatusMeter, TheNumberStandsUprightWhereItsRowsPlaceItAndMissingRowsLeaveNoBars) {
    auto meter = cpMeter();
    ASSERT_NE(meter->number, nullptr);
    EXPECT_FLOAT_EQ(meter->number->getPosition().getX(), 40.0f) << "a split meter's number at row 10097";
    EXPECT_FLOAT_EQ(meter->number->getScaleValue().current.getX(), 0.7f);
    EXPECT_EQ(meter->number->getFlags() & UiBtlStatusMeter::kOwnLook, 0u);
    EXPECT_EQ(meter->frontBar->getParent(), meter->frame) << "bars scale with the frame";
    auto plain = std::make_unique<UiBtlStatusMeter>(m_table.get(), m_ui.get(), 10083, 10087, 0,
                                                    UiBtlStatusMeter::kPlain, 0, UiBtlStatusMeter::kNoRow, -1);
    // Passing kNoRow for the number's row leaves the meter without a number, so code that uses
    // number has to allow for null.
    EXPECT_EQ(plain->number, nullptr);
    EXPECT_EQ(plain->secondMainBar, nullptr);
    auto missing = std::make_unique<UiBtlStatusMeter>(m_table.get(), m_ui.get(), 10999, 10998, 10997,
                                                      UiBtlStatusMeter::kCp, 0, UiBtlStatusMeter::kNoRow, -1);
    // None of the three rows exists, so the bars stay null. The value is kept apart from them and
    // still takes both steps through 100.
    EXPECT_EQ(missing->mainBar, nullptr);
    EXPECT_TRUE(missing->setValue(150, 200, false, 1.0f));
    // The two steps each end on a frame: a frame more than the second.
    run(*missing, 1.0f + 1.0f / 60.0f);
    EXPECT_EQ(missing->displayed(), 150) << "the value runs on without bars";
    m_recorder.calls.clear();
    missing->render();
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(StatusMeter, AFlashLightsTheMainBarsAndFadesInAQuarterSecond) {
    auto meter = cpMeter();
    ASSERT_TRUE(meter->setValue(150, 200, true, 1.0f));
    meter->flash();
    // Both halves light up together. The added colour starts at 0.5 and heads for 0, so the flash
    // ends by itself and needs no call to switch it off.
    for (const UIItem* bar : {static_cast<const UIItem*>(meter->mainBar),
                              static_cast<const UIItem*>(meter->secondMainBar)}) {
        EXPECT_FLOAT_EQ(bar->getAddColorValue().current.getY(), 0.5f);
        EXPECT_FLOAT_EQ(bar->getAddColorValue().target.getX(), 0.0f);
        EXPECT_FLOAT_EQ(bar->getAddColorValue().duration, 0.25f);
    }
    run(*meter, 0.25f);
    EXPECT_NEAR(meter->mainBar->getAddColorValue().current.getX(), 0.0f, 1e-5f);
}

class SBreakButton : public StatusHudTest::StatusHudTest {};

TEST_F(SBreakButton, ModesShowFillGlowAndCover) {
    UISBreakButton button(m_table.get(), m_ui.get());
    EXPECT_FLOAT_EQ(button.getPosition().getX(), 344.0f) << "at row 10237's place";
    ASSERT_NE(button.cover, nullptr);
    // Each mode shows one sprite more than the mode before it: 1, 2 and 3. The cover adds one on
    // top, as in 1 to 2 when not usable and 3 to 4 when full.
    const struct {
        std::int32_t mode;
        std::uint8_t covered;
        std::size_t sprites;
    } cases[] = {
        {UISBreakButton::kNotUsable, 0, 1}, {UISBreakButton::kNotUsable, 1, 2}, {UISBreakButton::kUsable, 0, 2},
        {UISBreakButton::kFull, 0, 3},      {UISBreakButton::kFull, 1, 4},
    };
    for (const auto& c : cases) {
        // Writing mode and covered changes nothing on the screen yet. The update that follows
        // brings the sprites in line, so it must come before render.
        button.mode = c.mode;
        button.covered = c.covered;
        (void)button.update(1.0f / 60.0f);
        m_recorder.calls.clear();
        button.render();
        EXPECT_EQ(calls(UIDraw::Call::kSprite).size(), c.sprites) << "mode " << c.mode << " covered " << int(c.covered);
        EXPECT_FLOAT_EQ(button.fill->getScaleValue().current.getY(), c.mode == UISBreakButton::kFull ? 1.0f : 0.0f);
    }
}

// The pulse is a chain of fades of a quarter second, 15 frames each, whose target switches between
// 0.25 and 0.5. In 50 frames the target changes after 15, 30 and 45 of them, which makes three
// turns.
TEST_F(SBreakButton, TheGlowPulsesBetweenAQuarterAndAHalfWhileUsable) {
    UISBreakButton button(m_table.get(), m_ui.get());
    button.mode = UISBreakButton::kUsable;
    (void)button.update(0.0f);
    EXPECT_FLOAT_EQ(button.glow->getColorValue().target.getW(), 0.25f) << "from the glow's first alpha down";
    float low = 1.0f;
    float high = 0.0f;
    int turns = 0;
    // Taken after the first update, so the opening target of 0.25 is not counted as a turn.
    float last = button.glow->getColorValue().target.getW();
    for (int frame = 0; frame < 50; ++frame) {
        (void)button.update(1.0f / 60.0f);
        const float alpha = button.glow->getColorValue().current.getW();
        const float target = button.glow->getColorValue().target.getW();
        // The first 15 frames lead from the glow's starting alpha down to 0.25. They are left out
        // because that alpha is not bound to the pulse's range.
        if (frame >= 15) {
            low = std::min(low, alpha);
            high = std::max(high, alpha);
        }
        if (target != last) {
            ++turns;
            last = target;
        }
    }
    EXPECT_NEAR(low, 0.25f, 1e-4f);
    EXPECT_NEAR(high, 0.5f, 1e-4f);
    EXPECT_EQ(turns, 3) << "one leg every quarter second";
    // Not usable: the glow stops where it is.
    button.mode = UISBreakButton::kNotUsable;
    // Twenty frames are longer than one leg of 15, so a fade still running would have ended before
    // held is read. The next twenty show that no new leg starts.
    step(button, 20);
    const float held = button.glow->getColorValue().current.getW();
    step(button, 20);
    EXPECT_FLOAT_EQ(button.glow->getColorValue().current.getW(), held);
}

class WeaponAttributes : public StatusHudTest::StatusHudTest {};

TEST_F(WeaponAttributes, GradesAndLevelBarsByValueWithNoneAtHalfBrightness) {
    UIBtlStatus_WeaponAttribute panel(m_table.get(), m_ui.get());
    ASSERT_NE(panel.frames[3], nullptr);
    // Columns 0.95 of a grade frame's 8 texels apart, in whole pixels.
    EXPECT_FLOAT_EQ(panel.frames[1]->getPosition().getX(), 7.0f);
    // Three columns are 3 * 7.6 = 22.8, cut to 22. The product is cut and not the single step, as
    // 3 * 7 would give 21.
    EXPECT_FLOAT_EQ(panel.frames[3]->getPosition().getX(), 22.0f);
    const std::uint8_t values[4] = {0, 3, 4, 5};
    panel.showValues(values);
    // Finds which cell of a strip a sprite shows: the distance its crop has moved from the base
    // crop, divided by the width of one cell. A shift of 24 with cells 8 wide gives cell 3.
    const auto cell = [](const UIItem_Sprite2* sprite) {
        const Zizuz::Math::Vector4 uv = sprite->getImageUv(0);
        const Zizuz::Math::Vector4 base = sprite->getImageBaseUv(0);
        return static_cast<int>(std::lround((uv.getX() - base.getX()) / (base.getZ() - base.getX())));
    };
    // The best value uses cell 0. The level bar's cell is 5 less the value, so 0, 3, 4 and 5 give
    // 5, 2, 1 and 0, whereas the grades have only four cells and put 0 in the last.
    const int grades[4] = {3, 2, 1, 0};
    const int bars[4] = {5, 2, 1, 0};
    for (std::uint32_t j = 0; j < 4; ++j) {
        EXPECT_EQ(cell(panel.frames[j]), grades[j]) << "value " << int(values[j]);
        EXPECT_EQ(cell(panel.bars[j]), bars[j]) << "value " << int(values[j]);
        EXPECT_EQ(cell(panel.icons[j]), static_cast<int>(j)) << "each column its attribute's icon";
        const float b = values[j] == 0 ? 0.5f : 1.0f;
        EXPECT_FLOAT_EQ(panel.frames[j]->getColorValue().current.getX(), b);
        EXPECT_FLOAT_EQ(panel.icons[j]->getColorValue().current.getX(), b);
    }
    // Low grades share frame 3; beyond 5 the top frames.
    const std::uint8_t low[4] = {1, 2, 6, 5};
    panel.showValues(low);
    EXPECT_EQ(cell(panel.frames[0]), 3);
    EXPECT_EQ(cell(panel.frames[1]), 3);
    EXPECT_EQ(cell(panel.frames[2]), 0);
    // A value of 6 would give cell -1 by the same sum, so it has to be held at 0.
    EXPECT_EQ(cell(panel.bars[2]), 0);
    // The panel's alpha goes to its sprites; below 0.01 it draws nothing.
    m_recorder.calls.clear();
    panel.render();
    EXPECT_TRUE(m_recorder.calls.empty());
    // A fade of zero seconds still needs the update after it, which hands the panel's alpha on to
    // the sprites.
    panel.fadeTo(1.0f, 0.0f, 0);
    (void)panel.update(0.0f);
    EXPECT_FLOAT_EQ(panel.bars[0]->getWorldAlpha(true), 1.0f);
    panel.render();
    EXPECT_FALSE(m_recorder.calls.empty());
}

}  // namespace
