// The target panel's efficacy gauge and attribute points, and the battle
// style's name plate, on layout rows of their own written by tools/tbl.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/hud/battle_change_mode_name_plate.h"
#include "game/battle/hud/battle_efficacy.h"
#include "game/battle/hud/target_info_gauge.h"
#include "game/battle/hud/target_info_point.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using Zizuz::Math::Vector4;

// Builds the target panel's efficacy gauge, its attribute points and the battle style's name plate
// on a one-sheet UI script, and checks what they store and what they draw. A test sets a widget's
// state, moves time on with update or step where a fade, move or pulse matters, then reads the
// child items or renders into m_recorder. The recorder keeps adding up calls, so it is cleared
// right before a render whose calls are counted or searched. Expected positions derive from the
// numbers in layoutRows, so a change to a row there moves the expectations in the tests too.
class TargetWidgets : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultTest::ResultPanelTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // asked for here before the script is built on top of it.
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(1024, 1024);
        m_ui = std::make_unique<UIScript>(1, "Battle");
        m_ui->images[0] = m_sheet.get();
    }
    void TearDown() override {
        // The script goes first, while the base fixture's set-up still stands.
        m_ui.reset();
        ResultTest::ResultPanelTest::TearDown();
    }
    // Extends the shared result rows with those of these widgets. In a row the third and fourth
    // numbers are the size, and the ninth and tenth are posX and posY, which the widgets read as
    // offsets or sizes: row 10428's 56 comes back as a point's width, while row 10429's 4 is added
    // to the 40 wide icon to place the first pip at 44.
    std::vector<TblTool::Row> layoutRows() const override {
        std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows();
        using ResultTest::layoutRow;
        rows.push_back(layoutRow(10427, {0, 0, 200, 40, 0, 400, 200, 440, 0, 0, 0}));
        rows.push_back(layoutRow(10428, {0, 0, 40, 40, 0, 450, 40, 490, 56, 0, 0}));
        rows.push_back(layoutRow(10429, {0, 0, 24, 24, 200, 450, 224, 474, 4, 8, 0}));
        rows.push_back(layoutRow(10432, {0, 0, 200, 16, 0, 500, 200, 516, 300, 40, 0}));
        rows.push_back(layoutRow(10433, {0, 0, 204, 20, 0, 520, 204, 540, 0, 12, 0}));
        rows.push_back(layoutRow(10443, {0, 0, 20, 20, 300, 450, 320, 470, 6, 10, 0}));
        rows.push_back(layoutRow(10799, {0, 0, 400, 48, 0, 600, 40, 100, 0, 0, 0}));
        return rows;
    }
    // Compares red, green, blue and alpha with x, y, z and w in that order. The checks are not
    // fatal, so one wrong channel still lets the others report, and what tells which case of a
    // loop failed.
    static void expectColour(const Vector4& got, float r, float g, float b, float a, const std::string& what) {
        EXPECT_NEAR(got.getX(), r, 1e-4f) << what;
        EXPECT_NEAR(got.getY(), g, 1e-4f) << what;
        EXPECT_NEAR(got.getZ(), b, 1e-4f) << what;
        EXPECT_NEAR(got.getW(), a, 1e-4f) << what;
    }
    // Picks the "?" texts out of the recorded calls, so a test can tell the undisclosed mark from
    // other text. It reads whatever the recorder holds at that moment and returns copies, which
    // stay valid after the next clear.
    std::vector<UIDraw::Call> unknownMarks() const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            if (call.text == "?") {
                out.push_back(call);
            }
        }
        return out;
    }

    // Owns the texture that the script's image slot points to. It is declared before m_ui because
    // members are destroyed in reverse order, so the script cannot outlive its sheet.
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIScript> m_ui;
};

TEST_F(TargetWidgets, GaugeCapsAtTwoHundredAddsTheBoostItselfAndColoursByEfficacy) {
    TargetInfoGauge gauge(33, Vector4(0.5f, 0.6f, 0.7f, 1.0f), m_table.get(), m_ui.get());
    ASSERT_NE(gauge.bar, nullptr);
    ASSERT_NE(gauge.boostBar, nullptr);
    ASSERT_NE(gauge.number, nullptr);
    EXPECT_FLOAT_EQ(gauge.bar->getPosition().getX(), 32.0f);
    EXPECT_FLOAT_EQ(gauge.bar->getPosition().getY(), 12.0f) << "row 10433's posY";
    EXPECT_FLOAT_EQ(gauge.number->getPosition().getX(), 200.0f + 32.0f + 16.0f);
    EXPECT_FLOAT_EQ(gauge.getSize().getX(), 300.0f) << "row 10432's posX";
    EXPECT_EQ(gauge.bar->maxValue, 200);
    // The values sit on both sides of the rank bounds: below 100 is rank 0, exactly 100 is 1, 101
    // to 150 is 2 and from 151 it is 3. A boost adds 50 to the shown value and the sum is capped
    // at 200, so 60 shows 110 and takes rank 2, while 180 shows 200 and not 230. from and to are
    // the red part's ends as shares of 200: 60 / 200 = 0.3 and 110 / 200 = 0.55.
    const struct {
        std::int32_t value;
        bool boosted;
        std::int32_t barValue, shown;
        float from, to;
        float r, g, b;
        std::int32_t rank;
    } cases[] = {
        {99, false, 99, 99, 0.0f, 0.0f, 0.6f, 0.6f, 0.75f, 0},
        {100, false, 100, 100, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1},
        {101, false, 101, 101, 0.0f, 0.0f, 0.902f, 0.902f, 0.675f, 2},
        {150, false, 150, 150, 0.0f, 0.0f, 0.902f, 0.902f, 0.675f, 2},
        {151, false, 151, 151, 0.0f, 0.0f, 1.0f, 0.698f, 0.4f, 3},
        {250, false, 200, 200, 0.0f, 0.0f, 1.0f, 0.698f, 0.4f, 3},
        {180, true, 180, 200, 0.9f, 1.0f, 1.0f, 0.698f, 0.4f, 3},
        {60, true, 60, 110, 0.3f, 0.55f, 0.902f, 0.902f, 0.675f, 2},
        {250, true, 200, 200, 1.0f, 1.0f, 1.0f, 0.698f, 0.4f, 3},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.value) + (c.boosted ? " boosted" : "");
        // Gives the number an alpha that no colour in the table has, so the check below proves
        // that setValue changes red, green and blue but leaves a running or finished fade's alpha
        // alone.
        gauge.number->fadeTo(0.25f, 0.0f, 0);
        gauge.setValue(c.value, c.boosted);
        EXPECT_EQ(gauge.bar->currentValue, c.barValue) << what << ": the bar shows the base";
        EXPECT_EQ(gauge.shownValue(), c.shown) << what;
        EXPECT_EQ(gauge.number->value, c.shown) << what;
        EXPECT_EQ(gauge.boosted, c.boosted ? 1 : 0) << what;
        EXPECT_NEAR(gauge.boostFrom(), c.from, 1e-5f) << what;
        EXPECT_NEAR(gauge.boostTo(), c.to, 1e-5f) << what;
        expectColour(gauge.number->getColorValue().current, c.r, c.g, c.b, 0.25f, what + ": the number keeps its alpha");
        expectColour(BattleEfficacy::colourOf(c.shown), c.r, c.g, c.b, 1.0f, what);
        EXPECT_EQ(BattleEfficacy::rankOf(c.shown), c.rank) << what;
        // The red part's geometry matters just while boosted. For 60 its x scale is 0.55 - 0.3 =
        // 0.25, it starts at 200 * 0.3 + 1 = 61 and it shows texels 60 to 110. For 250 both ends
        // are 1.0, so its width is zero.
        if (c.boosted) {
            EXPECT_NEAR(gauge.boostBar->getScaleValue().current.getX(), c.to - c.from, 1e-5f) << what;
            EXPECT_NEAR(gauge.boostBar->getPosition().getX(), 200.0f * c.from + 1.0f, 1e-3f) << what;
            const Vector4 uv = gauge.boostBar->getImageUv(0);
            EXPECT_NEAR(uv.getX(), 200.0f * c.from, 1e-3f) << what << ": the red part's texels follow the bar";
            EXPECT_NEAR(uv.getZ(), 200.0f * c.to, 1e-3f) << what;
        }
    }
    // The red part is drawn only while boosted.
    gauge.fadeTo(1.0f, 0.0f, 0);
    (void)gauge.update(1.0f / 60.0f);
    // Both renders use 120, shown as 120 and then as 170. Each has three digits, so the number
    // draws the same count of quads and the difference can come from the red part alone.
    gauge.setValue(120, false);
    m_recorder.calls.clear();
    gauge.render();
    const std::size_t plain = m_recorder.calls.size();
    gauge.setValue(120, true);
    m_recorder.calls.clear();
    gauge.render();
    EXPECT_EQ(m_recorder.calls.size(), plain + 1) << "one more quad: the red part";
}

TEST_F(TargetWidgets, PointsLightBlinkHideAndAskAsThePanelSays) {
    TargetInfoPoint point(2, nullptr, m_table.get(), m_ui.get());
    ASSERT_NE(point.icon, nullptr);
    EXPECT_EQ(point.frame, nullptr);
    EXPECT_FLOAT_EQ(point.getSize().getX(), 56.0f) << "row 10428's posX";
    EXPECT_FLOAT_EQ(point.pips[0]->getPosition().getX(), 44.0f) << "icon width and the pip row's posX";
    EXPECT_FLOAT_EQ(point.pips[1]->getPosition().getX(), 62.0f) << "three quarters of a pip apart";
    EXPECT_FLOAT_EQ(point.pips[3]->getPosition().getY(), 8.0f);
    TargetInfoPoint first(0, nullptr, m_table.get(), m_ui.get());
    // The offset is in texture units: two cells of 40 pixels on the 1024 wide sheet, 80 / 1024.
    // Taking the difference to index 0 leaves out where the strip starts.
    EXPECT_NEAR(point.icon->sprite->m_uvOffset[0] - first.icon->sprite->m_uvOffset[0], 2.0f * 40.0f / 1024.0f, 1e-6f)
        << "index 2 shows the strip's third cell";

    // cells has one digit per pip: 0 unlit, 1 lit, 2 undisclosed. A count of 255 is stored as -1
    // and anything past four as 4. Blinking needs a count of one to three, so neither "all lit"
    // nor "none" blinks although both ask for it. The pip that blinks already shows the lit cell,
    // which is why a count of 2 reads "1110". The icon is dimmed to 0.5 at a count of zero.
    const struct {
        const char* name;
        std::int32_t count;
        bool blink, hidden, undisclosed;
        std::int8_t stored;
        bool blinking;
        const char* cells;
        float iconGrey;
    } cases[] = {
        {"undisclosed count", 255, true, false, false, -1, false, "0000", 1.0f},
        {"all lit", 4, true, false, false, 4, false, "1111", 1.0f},
        {"past four", 9, false, false, false, 4, false, "1111", 1.0f},
        {"two and the next blinking", 2, true, false, false, 2, true, "1110", 1.0f},
        {"two, no blink", 2, false, false, false, 2, false, "1100", 1.0f},
        {"hidden clears the blink", 2, true, true, false, 2, false, "1100", 1.0f},
        {"undisclosed cells", 3, true, false, true, 3, false, "2222", 1.0f},
        {"none", 0, true, false, false, 0, false, "0000", 0.5f},
    };
    // One point runs through the whole table, so setPips must also undo what the case before it
    // set: "none" comes after the red undisclosed pips and expects plain ones again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        point.setPips(c.count, c.blink, c.hidden, c.undisclosed);
        EXPECT_EQ(point.count, c.stored);
        EXPECT_EQ(point.isBlinking(), c.blinking);
        std::string cells;
        for (std::uint32_t n = 0; n < TargetInfoPoint::kPips; ++n) {
            cells += std::to_string(point.cellOf(n));
        }
        EXPECT_EQ(cells, c.cells);
        expectColour(point.icon->getColorValue().current, c.iconGrey, c.iconGrey, c.iconGrey, 1.0f, "icon");
        for (std::uint32_t n = 0; n < TargetInfoPoint::kPips; ++n) {
            const Vector4 colour = point.pips[n]->getColorValue().current;
            const Vector4 add = point.pips[n]->getAddColorValue().current;
            if (c.undisclosed) {
                expectColour(colour, 1.0f, 0.5f, 0.5f, 1.0f, "undisclosed pip");
                expectColour(add, 1.0f, 0.0f, 0.0f, 1.0f, "undisclosed pip");
            } else if (c.hidden) {
                expectColour(colour, 1.0f, 1.0f, 1.0f, 1.0f, "hidden pip");
                expectColour(add, 0.5f, 0.0f, 0.0f, 1.0f, "hidden pip");
            } else if (c.blinking && static_cast<std::int32_t>(n) == c.stored) {
                expectColour(colour, 1.0f, 0.5f, 0.0f, 1.0f, "blinking pip");
                expectColour(add, 0.3f, 0.0f, 0.0f, 1.0f, "blinking pip");
            } else {
                expectColour(colour, 1.0f, 1.0f, 1.0f, 1.0f, "plain pip");
                expectColour(add, 0.0f, 0.0f, 0.0f, 0.0f, "plain pip");
            }
        }
        m_recorder.calls.clear();
        point.render();
        const auto marks = unknownMarks();
        if (c.stored < 0) {
            ASSERT_EQ(marks.size(), 1u) << "a \"?\" instead of the pips";
            // The mark is placed from the first pip, at 44 and 8: 16 to its right and 3.2 above
            // it.
            EXPECT_FLOAT_EQ(marks[0].x, 44.0f + 16.0f);
            EXPECT_FLOAT_EQ(marks[0].y, 8.0f - 3.2f);
            EXPECT_FLOAT_EQ(marks[0].left, 32.0f);
            EXPECT_NEAR(marks[0].colour[0], 1.0f, 1e-3f);
            EXPECT_NEAR(marks[0].colour[1], 0x6F / 255.0f, 1e-3f);
            EXPECT_NEAR(marks[0].colour[2], 0x33 / 255.0f, 1e-3f);
        } else {
            EXPECT_TRUE(marks.empty());
        }
    }

    // While one blinks every pip pulses its added colour between alpha 0 and
    // 1; only the blinking one has a colour to show.
    point.setPips(2, true, false, false);
    // 20 frames are a third of a second, long enough for the pulse to have reached alpha 1 and
    // turned round, so the target read below is that of the way back.
    for (int frame = 0; frame < 20; ++frame) {
        (void)point.update(1.0f / 60.0f);
    }
    EXPECT_TRUE(point.pips[2]->getAddColorValue().isRunning());
    EXPECT_FLOAT_EQ(point.pips[2]->getAddColorValue().target.getW(), 0.0f) << "from alpha 1 back to 0";
    EXPECT_FLOAT_EQ(point.pips[2]->getAddColorValue().target.getX(), 0.3f) << "towards the same colour";
    EXPECT_FLOAT_EQ(point.pips[1]->getAddColorValue().target.getX(), 0.0f) << "a lit pip adds nothing";
    point.setPips(4, true, false, false);
    (void)point.update(1.0f / 60.0f);
    EXPECT_FALSE(point.pips[3]->getAddColorValue().isRunning()) << "four lit: nothing blinks";

    // fadeTo takes icon and pips together.
    point.fadeTo(0.0f, 0.0f, 0);
    // With a duration of 0 the new alpha is in current at once, so no update is needed before
    // reading it.
    EXPECT_FLOAT_EQ(point.icon->getColorValue().current.getW(), 0.0f);
    for (const UIItem_Sprite* pip : point.pips) {
        EXPECT_FLOAT_EQ(pip->getColorValue().current.getW(), 0.0f);
    }
}

TEST_F(TargetWidgets, TheBreakPointFramesItsPipsHidesThemAtMinusTwoAndCentresItsQuestionMark) {
    // The window spans 100 to 500, so its middle is 100 + 400 / 2 = 300, where the mark is
    // expected whatever the point's own x.
    CustomSprite window(kSpriteVertexFormat);
    window.m_position[0] = 100.0f;
    window.m_width = 400.0f;
    TargetInfoPoint point(TargetInfoPoint::kSpecial, &window, m_table.get(), m_ui.get());
    EXPECT_EQ(point.icon, nullptr);
    ASSERT_NE(point.frame, nullptr);
    EXPECT_FLOAT_EQ(point.frame->getPosition().getX(), -4.0f);
    EXPECT_FLOAT_EQ(point.pips[0]->getPosition().getX(), 206.0f) << "frame width and row 10443's posX";
    EXPECT_FLOAT_EQ(point.pips[1]->getPosition().getX(), 224.0f) << "0.9 of a pip apart";
    point.moveTo(0.0f, 50.0f, 0.0f, 0);
    (void)point.update(0.0f);

    point.setPips(TargetInfoPoint::kPipsHidden, false, false, false);
    m_recorder.calls.clear();
    point.render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "-2 draws nothing at all";

    point.setPips(-1, false, false, false);
    m_recorder.calls.clear();
    point.render();
    const auto marks = unknownMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FLOAT_EQ(marks[0].x, 300.0f) << "the middle of the owner window";
    // The height comes from the point itself, 50 less 3.2, without row 10443's posY of 10.
    EXPECT_FLOAT_EQ(marks[0].y, 50.0f - 3.2f);

    TargetInfoPoint ownerless(TargetInfoPoint::kSpecial, nullptr, m_table.get(), m_ui.get());
    ownerless.moveTo(70.0f, 10.0f, 0.0f, 0);
    // 255 and the -1 used above lead to the same mark.
    ownerless.setPips(255, false, false, false);
    m_recorder.calls.clear();
    ownerless.render();
    // This has to be fatal, because the next line indexes the result and an empty vector has no
    // first element.
    ASSERT_EQ(unknownMarks().size(), 1u);
    EXPECT_FLOAT_EQ(unknownMarks()[0].x, 70.0f) << "without an owner: its own x";

    // Going from -1 back to a real count must bring the pips back and drop the mark. The unlit
    // fourth pip is still drawn, so three lit pips make four quads.
    point.setPips(3, false, false, false);
    m_recorder.calls.clear();
    point.render();
    EXPECT_TRUE(unknownMarks().empty());
    EXPECT_EQ(m_recorder.calls.size(), 5u) << "the frame and four pips";
}

TEST_F(TargetWidgets, ThePlateSlidesUpFlashesStaysAndFadesOutOnItsOwn) {
    BattleChangeModeNamePlate plate(m_table.get(), m_ui.get());
    ASSERT_NE(plate.plate, nullptr);
    ASSERT_NE(plate.text, nullptr);
    EXPECT_TRUE(isUIItemHidden(&plate));
    EXPECT_EQ(plate.state, BattleChangeModeNamePlate::kHiding);
    EXPECT_NE(plate.plate->getFlags() & UIItem::kParentAddColour, 0u);
    EXPECT_NE(plate.text->getFlags() & UIItem::kParentAddColour, 0u);

    plate.setText("- Swift -", 1.0f, 0.5f, 0.25f, 1.0f);
    EXPECT_STREQ(plate.getText(), "- Swift -");
    const float textWidth = plate.text->getTextSize().getX();
    EXPECT_FLOAT_EQ(plate.plate->getTargetWidth(), 80.0f + textWidth) << "two caps and the text";
    // The plate is 80 wider than its text, so half of the rest, 40, lies on either side whatever
    // the font measures.
    EXPECT_FLOAT_EQ(plate.text->getPosition().getX(), 40.0f) << "centred: a cap's width in";
    expectColour(plate.text->getColorValue().current, 1.0f, 0.5f, 0.25f, 1.0f, "text colour");

    plate.show(BattleChangeModeNamePlate::kSlideUp);
    EXPECT_FALSE(isUIItemHidden(&plate));
    // The expected x centres the plate on a 1920 wide screen. It depends on the text's width, so
    // the text is set before show.
    const float x = (1920.0f - (80.0f + textWidth)) * 0.5f;
    EXPECT_FLOAT_EQ(plate.getPosition().getX(), x);
    EXPECT_FLOAT_EQ(plate.getPosition().getY(), 756.0f) << "54 below its place";
    EXPECT_FLOAT_EQ(plate.getColorValue().current.getW(), 0.0f);
    step(plate, 15);
    EXPECT_FLOAT_EQ(plate.getPosition().getY(), 702.0f) << "in place after 0.25 s";
    EXPECT_EQ(plate.state, BattleChangeModeNamePlate::kFlashed);
    EXPECT_NEAR(plate.getAddColorValue().current.getW(), 1.0f, 1e-5f) << "the white flash starts";
    step(plate, 30);
    EXPECT_NEAR(plate.getAddColorValue().current.getW(), 0.0f, 1e-5f) << "and is gone after 0.5 s";
    EXPECT_EQ(plate.state, BattleChangeModeNamePlate::kFlashed);
    // The display time counts from show and not from the flash: 15 + 30 + 46 = 91 frames, one more
    // than the 90 that make 1.5 s.
    step(plate, 46);
    EXPECT_EQ(plate.state, BattleChangeModeNamePlate::kHiding) << "1.5 s on: the fade-out";
    EXPECT_FALSE(isUIItemHidden(&plate));
    // One frame more than the 15 that make 0.25 s.
    step(plate, 16);
    EXPECT_TRUE(isUIItemHidden(&plate)) << "hidden once the 0.25 s fade ends";

    // Mode 0 appears in place without a flash; a second show restarts from 0.
    plate.show(BattleChangeModeNamePlate::kAppear);
    EXPECT_FLOAT_EQ(plate.getPosition().getY(), 702.0f);
    step(plate, 30);
    EXPECT_EQ(plate.state, BattleChangeModeNamePlate::kShown);
    EXPECT_FLOAT_EQ(plate.getAddColorValue().current.getW(), 0.0f);
    plate.show(BattleChangeModeNamePlate::kAppear);
    EXPECT_FLOAT_EQ(plate.getColorValue().current.getW(), 0.0f) << "the fade-in starts again";
    // 80 frames are below the limit of 90, but with the 30 before the second show they would make
    // 110. The plate is still shown just because show set its time back to zero.
    step(plate, 80);
    EXPECT_EQ(plate.state, BattleChangeModeNamePlate::kShown) << "the display time restarted too";
}

TEST_F(TargetWidgets, HidingThePlateTwiceFadesOnceAndAHiddenPlateIgnoresIt) {
    BattleChangeModeNamePlate plate(m_table.get(), m_ui.get());
    // The whole flag word is kept, so the check catches any flag that hiding an already hidden
    // plate might touch.
    const std::uint32_t flags = plate.getFlags();
    plate.hide(true);
    EXPECT_EQ(plate.getFlags(), flags) << "nothing to hide";
    EXPECT_FALSE(plate.getColorValue().isRunning());

    plate.setText("- Guard -", 1.0f, 1.0f, 1.0f, 1.0f);
    plate.show(BattleChangeModeNamePlate::kAppear);
    // 20 frames are far from the 90 after which the plate fades by itself, so the fade checked
    // next is the one hide starts.
    step(plate, 20);
    plate.hide(false);
    EXPECT_FLOAT_EQ(plate.getColorValue().duration, 0.25f);
    // Six frames put the slow fade 0.1 s in, part of the way through. A restart by the fast hide
    // would show up as a duration of 0.1 and an elapsed time back at zero.
    step(plate, 6);
    const float elapsed = plate.getColorValue().elapsed;
    plate.hide(true);
    EXPECT_FLOAT_EQ(plate.getColorValue().duration, 0.25f) << "the second hide does not restart the fade";
    EXPECT_FLOAT_EQ(plate.getColorValue().elapsed, elapsed);
    // Together with the six frames above this makes 16, one past the slow fade's 15.
    step(plate, 10);
    EXPECT_TRUE(isUIItemHidden(&plate));

    plate.show(BattleChangeModeNamePlate::kAppear);
    step(plate, 20);
    plate.hide(true);
    EXPECT_FLOAT_EQ(plate.getColorValue().duration, 0.1f) << "fast";
    // The fast fade takes six frames, and the seventh is past its end.
    step(plate, 7);
    EXPECT_TRUE(isUIItemHidden(&plate));
    m_recorder.calls.clear();
    plate.render();
    EXPECT_TRUE(m_recorder.calls.empty());
}

}  // namespace
