// The party menu's frame driven by the pads: the first frame takes no
// input, the message window takes the buttons, the fade comes back after a
// camp page, the row scroll and the cursor's aim, the finish with its answer,
// the key-help line and the drawing by state.
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"
#include "tests/game/menu/party/party_menu_fixture.h"

namespace PartyTest {
namespace {

// Opens the menu on small teams and steps update() at sixty frames a second, writing the pads'
// hold counts in between. The results are read from the menu's state, the answer in work 246, the
// team lists, the log and, for the drawing, the calls caught by a recorder. The first update after
// an open ignores the pads, so tests that press buttons run some frames first. Some tests write
// the menu's state by hand to reach a single step.
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kPadCancel = 1;
constexpr std::uint32_t kPadConfirm = 2;
constexpr std::uint32_t kPadDown = 14;
constexpr std::uint32_t kPadUp = 12;

class PartyFrames : public PartyMenuTest {
protected:
    void SetUp() override { ASSERT_EQ(m_menu.createUi(), 0); }
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            m_menu.update(kFrame);
        }
    }
    // A press takes two updates, one with a hold count of 1 and one with the pad released, so that
    // a following press counts as new.
    void press(std::uint32_t pad) {
        m_app.setActionHoldFrames(pad, 1);
        m_menu.update(kFrame);
        m_app.setActionHoldFrames(pad, 0);
        m_menu.update(kFrame);
    }
    // Five teams of two, no pool.
    void openFiveRows(std::uint8_t options) {
        // Team t holds ids 2t and 2t + 1, so row 3 shows 6 and 7. Team 7 stays empty and no pool
        // flag is set, so all five rows are team rows.
        for (std::uint32_t t = 0; t < 5; ++t) {
            team(t, {static_cast<std::uint16_t>(t * 2), static_cast<std::uint16_t>(t * 2 + 1)}, 2);
        }
        ASSERT_TRUE(m_menu.open(0, options));
    }
};

TEST_F(PartyFrames, TheFirstFrameTakesNoInputAndCancelAnswersOne) {
    openFiveRows(2);
    // A value the menu does not answer with here, so a 1 read later must have been written by the
    // cancel.
    m_app.setWork(246, 7);
    m_app.setActionHoldFrames(kPadCancel, 1);
    m_menu.update(kFrame);
    EXPECT_EQ(m_menu.m_state, PartySelectMenuScreen::kEditing) << "frame 0 ignores the press";
    m_app.setActionHoldFrames(kPadCancel, 0);
    m_menu.update(kFrame);
    press(kPadCancel);
    EXPECT_EQ(m_app.getWork(246), 1);
    EXPECT_FALSE(m_menu.isOpen()) << "options bit 1: the answer closes at once";
}

TEST_F(PartyFrames, AnOpenMessageTakesTheButtons) {
    openFiveRows(2);
    // Gets past the first frame, which ignores input anyway; otherwise the press could be lost for
    // the wrong reason.
    frames(2);
    m_app.setWork(246, 7);
    (void)m_app.showSystemMessage("!");
    ASSERT_TRUE(m_app.isSystemMessageOpen(false));
    press(kPadCancel);
    EXPECT_FALSE(m_app.isSystemMessageOpen(false)) << "the press closed the message";
    EXPECT_EQ(m_menu.m_state, PartySelectMenuScreen::kEditing);
    EXPECT_EQ(m_app.getWork(246), 7) << "and did not reach the menu";
    press(kPadCancel);
    EXPECT_EQ(m_app.getWork(246), 1);
}

TEST_F(PartyFrames, TheSavedFadeComesBackOnceTheCampPageIsGone) {
    openFiveRows(2);
    KX3App::FadeChannels& fades = m_app.getFadeChannels();
    const float amount = m_menu.m_savedFade.amount;
    // Moves the live fade away from the saved copy, so the update has something to bring back.
    fades.amount[0] = amount + 0.5f;
    fades.kind[0] = 3;
    m_menu.m_fadeState = 1;
    frames(1);
    EXPECT_EQ(m_menu.m_fadeState, 0);
    EXPECT_EQ(fades.amount[0], amount);
    EXPECT_EQ(fades.kind[0], m_menu.m_savedFade.kind);
    EXPECT_TRUE(m_sink.contains(2, "restore fade"));
}

TEST_F(PartyFrames, FiveRowsScrollInAWindowOfThreeAndTheCursorAimsAtTheTarget) {
    openFiveRows(2);
    frames(2);
    for (int n = 0; n < 3; ++n) {
        press(kPadDown);
    }
    ASSERT_EQ(m_menu.m_cursorRow, 3);
    EXPECT_EQ(m_menu.m_rowScroll.target, 1.0f) << "3 - 2";
    // The cursor goes where row 3 will be once the scroll has ended.
    const float frameY = m_menu.rowFrame(3)->getTargetWorldPosition(true, true).getY();
    // The row's frame still stands where the current scroll puts it, so the scroll yet to come is
    // taken off. At a scroll of 0.25 on the way to 1, that is 0.75 of a row pitch.
    const float aimed = frameY + 56.0f - (m_menu.m_rowScroll.target - m_menu.m_rowScroll.current) * m_menu.m_rowPitch;
    EXPECT_NEAR(m_menu.cursorSprite()->getTargetWorldPosition(true, true).getY(), aimed, 0.01f);
    frames(30);
    EXPECT_EQ(m_menu.m_rowScroll.current, 1.0f);
    for (int n = 0; n < 3; ++n) {
        press(kPadUp);
    }
    EXPECT_EQ(m_menu.m_cursorRow, 0);
    EXPECT_EQ(m_menu.m_rowScroll.target, 0.0f);
}

TEST_F(PartyFrames, AFinishWithoutTheQuickOptionGoesThroughTheEndQuestion) {
    openFiveRows(0);
    frames(2);
    team(0, {0, 1}, 2);
    // The two slots are swapped in the row only; the team list still reads 0, 1. The swap reaches
    // the list when the finish commits, a frame after the question comes up.
    m_menu.m_rows[0][0].id = 1;
    m_menu.m_rows[0][1].id = 0;
    m_app.setActionHoldFrames(10, 1);  // the finish button
    m_menu.update(kFrame);
    m_app.setActionHoldFrames(10, 0);
    EXPECT_EQ(m_menu.m_state, PartySelectMenuScreen::kEndDialog);
    EXPECT_EQ(m_app.getWork(246), 0);
    frames(1);
    EXPECT_EQ(m_menu.m_state, PartySelectMenuScreen::kClosing);
    EXPECT_EQ(teamIds(0), (Ids{1, 0})) << "the confirmed answer commits";
    frames(30);
    EXPECT_FALSE(m_menu.isOpen()) << "the slide ends and the menu closes";
}

TEST_F(PartyFrames, TheHelpLineTagsShownAndGreyedEntries) {
    openFiveRows(2);
    // Clears the entries the open may have set, so the line shows only the three set below.
    for (std::int32_t& entry : m_menu.m_buttonGuide) {
        entry = 0;
    }
    m_menu.m_buttonGuide[0] = 1;
    m_menu.m_buttonGuide[12] = 2;
    // Three entries are set but the line carries two tags: not every value that is not zero is
    // shown.
    m_menu.m_buttonGuide[5] = 3;
    m_menu.updateHelpLine();
    EXPECT_STREQ(m_menu.helpText()->getText(), " #999c #444c");
}

TEST_F(PartyFrames, NothingIsDrawnInStateOneAndTheRenderClosesIt) {
    openFiveRows(2);
    UIDraw::Recorder recorder;
    UIDraw::setRecorder(&recorder);
    m_menu.m_state = PartySelectMenuScreen::kCloseAtRender;
    m_menu.render(0);
    EXPECT_TRUE(recorder.calls.empty());
    // The first render does the closing and draws nothing; the second one meets a closed menu and
    // draws nothing either.
    EXPECT_EQ(m_menu.m_state, 0);
    m_menu.render(0);
    EXPECT_TRUE(recorder.calls.empty());
    // The recorder is a local of the test, so it is taken off before it goes out of scope.
    UIDraw::setRecorder(nullptr);
}

TEST_F(PartyFrames, FourMembersDrawNoReserveFrameAndAHeldCharacterDimsWhatItCannotReach) {
    team(0, {1, 2, 3, 4}, 4);
    team(1, {5, 6, 7, 8, 9, 10}, 6);
    ASSERT_TRUE(m_menu.open(0, 2));
    frames(2);
    // Row 0: four slots and no reserve (132 x 4 + 68); row 1: four and its
    // reserve of two (132 x 4 + 32, then 132 x 2 + 10).
    EXPECT_EQ(m_menu.planSizeFrames(0).mainWidth, 596.0f);
    EXPECT_EQ(m_menu.planSizeFrames(0).reserveWidth, 0.0f);
    EXPECT_EQ(m_menu.planSizeFrames(1).mainWidth, 560.0f);
    EXPECT_EQ(m_menu.planSizeFrames(1).reserveWidth, 274.0f);
    // A fixed character does not count for the reserve.
    m_app.set_menu_chr_flag(9, 0x20, 0);
    m_app.set_menu_chr_flag(10, 0x20, 0);
    // Six members less two fixed ones are four, so row 1 gets the width of a row without a
    // reserve.
    EXPECT_EQ(m_menu.planSizeFrames(1).mainWidth, 596.0f);
    EXPECT_EQ(m_menu.planSizeFrames(1).reserveWidth, 0.0f);
    m_app.reset_menu_chr_flag(9, 0x20, 0);
    m_app.reset_menu_chr_flag(10, 0x20, 0);

    UIDraw::Recorder recorder;
    UIDraw::setRecorder(&recorder);
    // Character 1 held; 6 is fixed (flag 32): its card dims, the others do not.
    m_app.set_menu_chr_flag(6, 0x20, 0);
    // The pick is written by hand: character 1 from row 0, slot 0.
    m_menu.m_pickedChrId = 1;
    m_menu.m_pickedRow = 0;
    m_menu.m_pickedSlot = 0;
    recorder.calls.clear();
    m_menu.render(0);
    // Each occupied card draws its value panel through its colour.
    std::vector<float> panelReds;
    for (const UIDraw::Call& call : recorder.calls) {
        // The value panels are told from other pictures by their size of 128 x 32. Four cards in
        // row 0 and six in row 1 make ten.
        if (call.kind == UIDraw::Call::kTextureRect && call.right - call.left == 128.0f &&
            call.bottom - call.top == 32.0f) {
            panelReds.push_back(call.colour[0]);
        }
    }
    ASSERT_EQ(panelReds.size(), 10u);
    for (std::size_t n = 0; n < panelReds.size(); ++n) {
        // Calls come in row and slot order: 6 is the second card of row 1, after the four of row
        // 0, hence index 5.
        EXPECT_FLOAT_EQ(panelReds[n], n == 5 ? 0.4f : 1.0f) << n;
    }
    UIDraw::setRecorder(nullptr);
}

TEST_F(PartyFrames, WithoutAPoolFiveRowsFadeOutsideTheirWindowOfThree) {
    openFiveRows(2);
    frames(30);
    UIDraw::Recorder recorder;
    UIDraw::setRecorder(&recorder);
    const auto cardAlphas = [&]() {
        recorder.calls.clear();
        m_menu.render(0);
        // The card backs, two a row, in row order.
        std::vector<float> alphas;
        for (const UIDraw::Call& call : recorder.calls) {
            // A card back is known by its size and its place in the picture. With two cards a row,
            // index 2r is the first card of row r.
            if (call.kind == UIDraw::Call::kTextureRect && call.right - call.left == 132.0f &&
                call.bottom - call.top == 132.0f && call.u0 == 0.0f && call.v0 == 720.0f) {
                alphas.push_back(call.colour[3]);
            }
        }
        return alphas;
    };
    EXPECT_EQ(cardAlphas(), (std::vector<float>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0})) << "rows 0-2 shown";
    // No update runs between this and the render, so the scroll stays at 0.5. Rows 0 and 3 are
    // then each half a row outside the window and drop to about 0.33, while row 4 is one and a
    // half rows out and stays at 0.
    m_menu.m_rowScroll.set(0.5f, 0.0f, 0);
    const std::vector<float> half = cardAlphas();
    ASSERT_EQ(half.size(), 10u);
    EXPECT_NEAR(half[0], 1.0f - 0.5f * 1.3333334f, 1e-5f) << "row 0 half scrolled away";
    EXPECT_EQ(half[2], 1.0f);
    EXPECT_EQ(half[4], 1.0f);
    EXPECT_NEAR(half[6], 1.0f - 0.5f * 1.3333334f, 1e-5f) << "row 3 half scrolled in";
    EXPECT_EQ(half[8], 0.0f);
    UIDraw::setRecorder(nullptr);
}

}  // namespace
}  // namespace PartyTest
