/*
 * Opens real dialogs and message boxes and plays the user's part in them. doModal blocks until the
 * dialog ends, so each test first sets up a ModalScript whose function runs while the dialog is
 * open, sends input through Driver and finally ends the dialog. RecordingDialog keeps the
 * notifications it receives, and these are compared inside the script or after doModal has
 * returned. Window changes can take effect late, so the scripts pump events before checking them.
 */
#include "platform/os/diagnostics.h"
#include "platform/ui/application.h"
#include "platform/ui/driver.h"
#include "platform/ui/keyboard.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/platform/ui/test_dialog.h"

#include <gtest/gtest.h>

namespace {

using Platform::Ui::Dialog;
using Platform::Ui::MessageBoxView;
using TestSupport::ModalScript;
using TestSupport::RecordingDialog;
namespace Driver = Platform::Ui::Driver;

class DialogTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so without a display no dialog is
    // opened.
    void SetUp() override { ASSERT_TRUE(Platform::Ui::initialize()) << "no display"; }
};

TEST_F(DialogTest, ConfirmAndCancelButtonsEndWithTheirResults) {
    // The ids 1 and 2 double as results: doModal returns the id of the button that ended it.
    for (int button : {1, 2}) {
        RecordingDialog dialog;
        ModalScript script([&](Dialog* shown, MessageBoxView*) {
            ASSERT_EQ(shown, &dialog);
            EXPECT_TRUE(Driver::click(dialog, button));
        });
        EXPECT_EQ(dialog.doModal(), button);
        EXPECT_TRUE(dialog.destroyed);
        EXPECT_FALSE(dialog.isOpen());
    }
}

TEST_F(DialogTest, OnlyTheUsersChangesNotify) {
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) {
        // The dialog's set-up has by now checked item 12, filled the list and moved the slider to
        // 15, so an empty record shows that changes made by code stay silent.
        EXPECT_TRUE(dialog.commands.empty()) << "set-up changes notified";
        EXPECT_TRUE(dialog.isChecked(12));
        EXPECT_EQ(dialog.list.getCurSel(), 0);
        EXPECT_EQ(dialog.list.getItemText(1), "one");
        EXPECT_EQ(dialog.slider.getPos(), 15);
        EXPECT_TRUE(Driver::click(dialog, 12));
        EXPECT_FALSE(dialog.isChecked(12));
        EXPECT_TRUE(Driver::chooseListItem(dialog, 13, 1));
        EXPECT_EQ(dialog.list.getCurSel(), 1);
        EXPECT_EQ(dialog.itemText(13), "one");
        EXPECT_TRUE(Driver::click(dialog, 11));
        // These two undo the user's changes from code: item 12 is checked again and the list goes
        // back to row 0. Neither may appear among the expected commands.
        dialog.setCheck(12, true);
        dialog.list.setCurSel(0);
        Driver::click(dialog, 2);
    });
    dialog.doModal();
    const std::vector<std::pair<int, int>> expected = {
        {12, Platform::Ui::kNotifyClicked},
        {13, Platform::Ui::kNotifySelectionChanged},
        {11, Platform::Ui::kNotifyClicked},
        {2, Platform::Ui::kNotifyClicked},
    };
    EXPECT_EQ(dialog.commands, expected);
}

TEST_F(DialogTest, HiddenDisabledAndColouredControls) {
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) {
        EXPECT_FALSE(dialog.isItemVisible(15));
        EXPECT_TRUE(dialog.isItemVisible(10));
        // Item 11 stays disabled until the end, so apart from the refused click, no command of its
        // own may turn up in the loop after doModal.
        dialog.enableItem(11, false);
        EXPECT_FALSE(Driver::click(dialog, 11)) << "a disabled button took a click";
        dialog.showItem(15, true);
        dialog.setItemText(15, "shown");
        dialog.setItemTextColour(15, 0xFF0000);
        EXPECT_TRUE(dialog.isItemVisible(15));
        EXPECT_EQ(dialog.itemText(15), "shown");
        EXPECT_EQ(dialog.itemTextColour(15), 0xFF0000u);
        // Item 10 was given no colour here, and 0xFFFFFFFF is what such an item reads back.
        EXPECT_EQ(dialog.itemTextColour(10), 0xFFFFFFFFu);
        dialog.setCaption("Renamed");
        EXPECT_EQ(dialog.caption(), "Renamed");
        Driver::click(dialog, 1);
    });
    EXPECT_EQ(dialog.doModal(), 1);
    for (const auto& command : dialog.commands) {
        EXPECT_NE(command.first, 11);
    }
}

TEST_F(DialogTest, EscapeCancelsEnterConfirmsAndCloseActsAsCancel) {
    const struct {
        int key;
        int result;
    } keys[] = {{Platform::Ui::kVkEscape, 2}, {Platform::Ui::kVkReturn, 1}};
    for (const auto& key : keys) {
        RecordingDialog dialog;
        // Only the press is sent; the dialog must end without waiting for the release.
        ModalScript script([&](Dialog*, MessageBoxView*) { Driver::sendKey(dialog, key.key, true); });
        EXPECT_EQ(dialog.doModal(), key.result) << key.key;
    }
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) { Driver::requestClose(dialog); });
    // The result is the cancel button's 2, so callers need not tell the two apart; the closed flag
    // shows that the request itself reached the dialog.
    EXPECT_EQ(dialog.doModal(), 2);
    EXPECT_TRUE(dialog.closed);
}

TEST_F(DialogTest, TimersTickUntilKilled) {
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) {
        dialog.setTimer(1, 10);
        EXPECT_TRUE(TestSupport::pumpUntil([&] { return dialog.ticks >= 3; }));
        dialog.killTimer(1);
        // The count is taken after the kill, so ticks that arrived before it don't matter. Pumping
        // then gives a timer that still runs the chance to show itself.
        int ticks = dialog.ticks;
        Platform::Ui::pumpEvents(60);
        EXPECT_EQ(dialog.ticks, ticks);
        Driver::click(dialog, 2);
    });
    dialog.doModal();
}

TEST_F(DialogTest, MouseButtonsAndWheelOverTheClientArea) {
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) {
        using Platform::Ui::MouseButton;
        for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle, MouseButton::Extra1,
                                   MouseButton::Extra2}) {
            Driver::sendMouseButton(dialog, button);
        }
        Driver::sendMouseWheel(dialog, true);
        Driver::sendMouseWheel(dialog, false);
        // The wait covers the wheel alone, which was sent last; the buttons are compared once the
        // dialog has ended.
        EXPECT_TRUE(TestSupport::pumpUntil([&] { return dialog.wheel.size() == 2; }));
        Driver::click(dialog, 2);
    });
    dialog.doModal();
    using Platform::Ui::MouseButton;
    const std::vector<MouseButton> expected = {MouseButton::Left, MouseButton::Right, MouseButton::Middle,
                                               MouseButton::Extra1, MouseButton::Extra2};
    EXPECT_EQ(dialog.buttons, expected);
    // A wheel step is 120, with the direction in its sign: true gave 120 and false -120.
    EXPECT_EQ(dialog.wheel, (std::vector<int>{120, -120}));
}

TEST_F(DialogTest, WindowPlacementAndControlRectangles) {
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) {
        dialog.moveWindow(300, 200);
        // The window system may carry out a move later, so the position is polled; a single check
        // could still see the old place.
        EXPECT_TRUE(TestSupport::pumpUntil([&] {
            Platform::Ui::ScreenPoint at = dialog.windowPosition();
            return at.x == 300 && at.y == 200;
        }));
        Platform::Ui::ScreenRect button = dialog.itemScreenRect(11);
        EXPECT_GT(button.right, button.left);
        // The rectangle is in screen coordinates, so it is compared with the window's place at
        // 300, 200 and not with 0.
        EXPECT_GE(button.left, 300);
        EXPECT_LT(button.right, 300 + dialog.clientWidth());
        EXPECT_GE(button.top, 200);
        EXPECT_TRUE(Driver::saveWindowImage(dialog, ::testing::TempDir() + "dialog.png"));
        Driver::click(dialog, 2);
    });
    dialog.doModal();
}

TEST_F(DialogTest, ConfinedCursorStaysInsideTheWindow) {
    RecordingDialog dialog;
    ModalScript script([&](Dialog*, MessageBoxView*) {
        dialog.moveWindow(400, 300);
        TestSupport::pumpUntil([&] { return dialog.windowPosition().x == 400; });
        dialog.confineCursor(true);
        Platform::Ui::pumpEvents(20);
        // The point 5, 5 lies left of and above the window at 400, 300, so both coordinates have
        // to be held back.
        Driver::warpPointer(5, 5);
        Platform::Ui::pumpEvents(20);
        Platform::Ui::ScreenPoint inside = Driver::pointerPosition();
        EXPECT_GE(inside.x, 400);
        EXPECT_GE(inside.y, 300);
        dialog.confineCursor(false);
        Platform::Ui::pumpEvents(20);
        // The same warp again, now unconfined, is the counter-check: reaching 5, 5 shows that the
        // confinement stopped the first one and that the pointer can be moved there.
        Driver::warpPointer(5, 5);
        Platform::Ui::pumpEvents(20);
        Platform::Ui::ScreenPoint outside = Driver::pointerPosition();
        EXPECT_EQ(outside.x, 5);
        EXPECT_EQ(outside.y, 5);
        Driver::click(dialog, 2);
    });
    dialog.doModal();
}

TEST_F(DialogTest, MessageBoxesAnswerThroughTheHook) {
    Platform::Ui::setApplicationName("Tester");
    std::string seenText, seenCaption;
    std::uint32_t seenFlags = 0;
    // One script answers both message boxes, so the seen values are those of the latest box.
    ModalScript script([&](Dialog*, MessageBoxView* box) {
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenCaption = box->caption();
        seenFlags = box->flags();
        // The low four bits hold the kind of buttons and the icon lies above them. The mask is
        // needed for the first box: its flags include the warning icon and would not equal
        // kMessageBoxYesNo as a whole.
        box->answer((seenFlags & 0xF) == Platform::kMessageBoxYesNo ? Platform::kAnswerNo : Platform::kAnswerOk);
    });
    const std::uint32_t flags = Platform::kMessageBoxYesNo | Platform::kMessageBoxIconWarning;
    // An empty caption is replaced by the application's name, here "Tester".
    EXPECT_EQ(Platform::Ui::messageBox(nullptr, "Reset?", "", flags), Platform::kAnswerNo);
    EXPECT_EQ(seenText, "Reset?");
    EXPECT_EQ(seenCaption, "Tester");
    EXPECT_EQ(seenFlags, flags);
    EXPECT_EQ(Platform::Ui::messageBox(nullptr, "Saved", "Box", Platform::kMessageBoxOk), Platform::kAnswerOk);
    EXPECT_EQ(seenCaption, "Box");
}

TEST_F(DialogTest, MissingTemplateRunsNothing) {
    class Missing : public Dialog {
    public:
        Missing() : Dialog(TestSupport::testResources(), 999) {}
    } missing;
    // No script is set up because no dialog may open; -1 can't be mistaken for the button results
    // 1 and 2.
    EXPECT_EQ(missing.doModal(), -1);
}

}  // namespace
