// The application's system message window and choice menu: placement of a
// question, its answer by pad input read once a frame, cancelling, paging
// and the lists the dialogs live in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/app/kx3_app.h"
#include "tests/game/draw/windows/window_test_app.h"

namespace {

using WindowTest::kCancel;
using WindowTest::kConfirm;
using WindowTest::kDown;
using Sounds = std::vector<int>;

// Runs the application's message window and choice menu through whole exchanges: a dialog is
// opened, frames and pad presses are fed in, and the answer, the sounds and the window list are
// read back. The fixture inherits frame, press and takeSounds from WindowApp. Answers depend on
// timing, since a dialog fades in before it is answered and fades out before it is released. The
// tests therefore step the clock past a fade, or stop inside it, on purpose.
class SystemDialogs : public WindowTest::WindowApp {
protected:
    // The fade of a newly opened dialog.
    void fadeIn() {
        // A step of 0.25 s is longer than the fade, so one frame completes it. Sounds made until
        // then are thrown away, and later checks see just those of the key presses.
        frame(0.25f);
        (void)takeSounds();
    }
};

TEST_F(SystemDialogs, AQuestionAtAGivenHeightHasItsMenuBelow) {
    m_app.showYesNo("Continue?", false, 3, false, nullptr, nullptr, 300);
    const TextWindow& message = m_app.messageWindow;
    const ListMenu& menu = m_app.choiceMenu;
    EXPECT_EQ(message.m_position[1], 300.0f);
    // The menu's y is cut to a whole pixel before the gap of 20 is added. A message 70.5 high
    // would give 370 + 20 = 390.
    EXPECT_EQ(menu.m_position[1], std::trunc(300.0f + message.m_height) + 20.0f);
    EXPECT_EQ(message.m_position[0], 960.0f - std::trunc(message.m_width / 2.0f));
    EXPECT_EQ(menu.m_position[0], 960.0f - std::trunc(menu.m_width / 2.0f));
    EXPECT_EQ(m_app.dialogKind, KX3App::kDialogQuestion);
    EXPECT_EQ(menu.getCount(), 2);
    EXPECT_STREQ(menu.getEntry(0)->text, "Yes");
    EXPECT_STREQ(menu.getEntry(1)->text, "No");
    EXPECT_EQ(message.m_flags & Window::kActive, 0u) << "the menu takes the input";
    EXPECT_EQ(message.progress, TextWindow::kWholeText);
    // Both windows live in list 0, the message first and the menu linked behind it.
    EXPECT_EQ(m_app.windowLists[0], &message);
    EXPECT_EQ(message.getNext(), &menu);
}

TEST_F(SystemDialogs, AtMinusOneTheQuestionIsOneCentredBlock) {
    m_app.showYesNo("Continue?", false, 3, false, "Go", "Stay", -1);
    const TextWindow& message = m_app.messageWindow;
    const ListMenu& menu = m_app.choiceMenu;
    // Message, gap and menu are centred as one unit, and nothing is cut to whole pixels. With
    // heights of 100 and 80 the block is 200, the message starts at 440 and the menu at 560.
    const float block = message.m_height + 20.0f + menu.m_height;
    EXPECT_FLOAT_EQ(message.m_position[1], (1080.0f - block) / 2.0f);
    EXPECT_FLOAT_EQ(menu.m_position[1], message.m_position[1] + message.m_height + 20.0f);
    EXPECT_STREQ(menu.getEntry(0)->text, "Go");
}

TEST_F(SystemDialogs, YesHoldsDuringTheFadeAndNoIsZeroAtOnce) {
    m_app.showYesNo("Continue?", false, 3, false, nullptr, nullptr, 300);
    // -1 means that no answer has been given yet.
    EXPECT_EQ(m_app.getChoiceResult(false), -1);
    EXPECT_TRUE(m_app.isChoiceOpen());
    fadeIn();
    EXPECT_EQ(m_app.getChoiceResult(false), -1) << "open: whatever the menu holds";
    press(kConfirm);
    EXPECT_FALSE(m_app.isChoiceOpen());
    EXPECT_EQ(m_app.getChoiceResult(false), 1);
    EXPECT_EQ(takeSounds(), (Sounds{35002}));
    frame(0.1f);
    EXPECT_EQ(m_app.getChoiceResult(false), 1) << "still readable while it fades";
    // The two frames add up to 0.21 s, past the closing fade. A released yes reads 0, the same as
    // no, so a caller has to fetch the answer before the fade ends.
    frame(0.11f);
    EXPECT_EQ(m_app.getChoiceResult(false), 0) << "released with its entries";
    EXPECT_EQ(m_app.windowLists[0], nullptr);

    m_app.showYesNo("Continue?", false, 3, false, nullptr, nullptr, 300);
    fadeIn();
    // Down moves to the second entry, and its answer 0 can be read right after the confirm press
    // without waiting for the fade.
    press(kDown);
    press(kConfirm);
    EXPECT_EQ(m_app.getChoiceResult(false), 0);
    EXPECT_EQ(takeSounds(), (Sounds{35005, 35002}));
}

TEST_F(SystemDialogs, QuietYesAndACancelledQuestion) {
    // The two questions differ in the fourth argument; with true the yes makes no decide sound.
    m_app.showYesNo("Continue?", true, 3, true, nullptr, nullptr, -1);
    fadeIn();
    press(kConfirm);
    EXPECT_TRUE(takeSounds().empty()) << "yes decides quietly";
    frame(0.25f);
    m_app.showYesNo("Continue?", true, 3, false, nullptr, nullptr, -1);
    fadeIn();
    press(kCancel);
    // The argument chooses whether a cancel is told apart from no: true gives -2, false folds it
    // into 0.
    EXPECT_EQ(m_app.getChoiceResult(true), -2);
    EXPECT_EQ(m_app.getChoiceResult(false), 0);
    EXPECT_EQ(takeSounds(), (Sounds{35003}));
    // Unlike a yes, the cancel survives the release, so it can still be read after the fade.
    frame(0.25f);
    EXPECT_EQ(m_app.getChoiceResult(true), -2) << "a release keeps the cancel";
}

TEST_F(SystemDialogs, ChoicesWithoutEntriesOpenOnlyTheMessage) {
    m_app.showYesNo("Continue?", false, 3, false, nullptr, nullptr, 300);
    // Null entries with a count of 0 replace the message text alone. The menu still holds yes and
    // no from the question before.
    m_app.showChoices("Pick one", false, nullptr, 0, false, nullptr, 0, 200);
    EXPECT_STREQ(m_app.messageWindow.text, "Pick one");
    EXPECT_EQ(m_app.choiceMenu.getCount(), 2) << "the menu stays as it was";
    ListMenuEntry entries[3];
    char texts[3][8] = {"red", "green", "blue"};
    for (int n = 0; n < 3; ++n) {
        entries[n].text = texts[n];
        entries[n].value = 10 + n;
    }
    // A dimmed entry still takes the cursor: two presses of Down go from the first row over this
    // one to value 12, with two move sounds.
    entries[1].flags = ListMenuEntry::kDimmed;
    m_app.showChoices("Pick one", true, entries, 3, true, nullptr, 0, 200);
    EXPECT_EQ(m_app.choiceMenu.getCount(), 3);
    EXPECT_EQ(m_app.choiceMenu.visibleRows, 3);
    EXPECT_EQ(m_app.choiceMenu.getEntry(1)->flags, ListMenuEntry::kDimmed);
    EXPECT_NE(m_app.choiceMenu.getEntry(0)->text, texts[0]) << "the menu keeps its own copies";
    fadeIn();
    press(kDown);
    press(kDown);
    press(kConfirm);
    EXPECT_EQ(m_app.getChoiceResult(false), 12);
    EXPECT_EQ(takeSounds(), (Sounds{35005, 35005})) << "a silent list: no decide sound";
    // The texts are stack arrays that are destroyed before the entries pointing at them. Clearing
    // the pointers first leaves no entry with a dangling one.
    for (int n = 0; n < 3; ++n) {
        entries[n].text = nullptr;
    }
}

TEST_F(SystemDialogs, APlainMessageWaitsAndClosesWithAFade) {
    EXPECT_EQ(m_app.showSystemMessage("Saved.", 3, true), 1);
    const TextWindow& message = m_app.messageWindow;
    // Half the height is cut to a whole pixel: a message 75 high starts at 540 - 37 = 503.
    EXPECT_EQ(message.m_position[1], 540.0f - std::trunc(message.m_height / 2.0f));
    EXPECT_TRUE(message.m_flags & Window::kActive);
    EXPECT_EQ(message.showWaitMarker, 1u);
    EXPECT_TRUE(m_app.isSystemMessageOpen(false));
    // Hiding does not close. With true the query also asks whether the window is shown and says
    // no; with false the message still counts as open.
    m_app.hideSystemDialog();
    EXPECT_FALSE(m_app.isSystemMessageOpen(true));
    EXPECT_TRUE(m_app.isSystemMessageOpen(false));
    m_app.setSystemMessageText("Saved again.", -2, 100);
    EXPECT_EQ(message.m_position[1], 100.0f);
    EXPECT_STREQ(message.text, "Saved again.");
    // With false the message stops counting as open at once, while its list is checked only after
    // a frame longer than the fade. With true, as at the end of this test, the list is empty
    // without a frame in between.
    m_app.closeSystemDialog(false);
    EXPECT_FALSE(m_app.isSystemMessageOpen(false));
    frame(0.25f);
    EXPECT_EQ(m_app.windowLists[0], nullptr);
    m_app.showSystemMessage("again", 3, false);
    m_app.closeSystemDialog(true);
    EXPECT_EQ(m_app.windowLists[0], nullptr) << "at once";
}

}  // namespace
