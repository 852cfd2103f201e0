/*
 * Runs the key capture dialog modally and feeds it keys, mouse input and pad events, then reads
 * the stored code from the key columns of the shared state. Input counts as new by comparison with
 * the previous snapshot, so a snapshot is taken before each opening. A free key, or the one the
 * slot already holds, is stored and closes the dialog; a key used elsewhere only shows a note.
 * Since the dialog works on timed polling, the steps pump events until a condition holds instead
 * of checking at once.
 */
#include "src/tool/Tessaly/input_dlg.h"

#include "platform/ui/driver.h"
#include "platform/ui/keyboard.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/platform/ui/virtual_pad.h"
#include "tests/src/tool/Tessaly/tool_test_support.h"

namespace {

namespace Driver = Platform::Ui::Driver;
using Tessaly::CInputDlg;
using TestSupport::ModalScript;
using TestSupport::pumpUntil;

class InputDlgTest : public TestSupport::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        ASSERT_TRUE(Platform::Ui::initialize());
        // Key state is shared by the whole process, so keys left down by an earlier test would
        // otherwise count as held here.
        Platform::Ui::resetKeyboardState();
    }
    void TearDown() override {
        TestSupport::removeVirtualPad();
        ToolFixture::TearDown();
    }
    // Opens the capture dialog for a key button as the key assignment dialog
    // does and runs the step once it is shown.
    int capture(int controlId, int action, int column, const std::function<void(CInputDlg&)>& step) {
        // Keys already down at this moment become part of the previous snapshot and so do not look
        // newly pressed to the dialog.
        Tessaly::takeInputSnapshot(*m_state);
        // The slot is identified by its button's control ID while the dialog is open; -1
        // afterwards means no capture is in progress.
        m_state->captureSlot = controlId;
        CInputDlg dialog(0, m_state->keyColumns[column][action], {700, 500}, 1.0f);
        ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) { step(dialog); });
        const int result = dialog.doModal();
        m_state->captureSlot = -1;
        return result;
    }
    // Sends press and release without pumping between them, so no key stays held for the next
    // step.
    void tap(CInputDlg& dialog, int key) {
        Driver::sendKey(dialog, key, true);
        Driver::sendKey(dialog, key, false);
    }
};

TEST_F(InputDlgTest, CapturesAFreeKeyAndCloses) {
    const int result = capture(1104, 0, 1, [&](CInputDlg& dialog) {
        EXPECT_EQ(dialog.itemText(1124), "割り当てるキーを押してください");
        EXPECT_EQ(dialog.caption(), "Key Assign");
        tap(dialog, 'X');
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    // A successful capture ends with the Cancel result. The result therefore does not tell whether
    // a key was stored; only the key column does.
    EXPECT_EQ(result, Platform::Ui::kResultCancel);
    EXPECT_EQ(m_state->keyColumns[1][0], 16);  // "X"
}

TEST_F(InputDlgTest, AKeyUsedElsewhereShowsTheNoteForAboutASecond) {
    capture(1104, 0, 1, [&](CInputDlg& dialog) {
        // Code 93 is already in column 0 of action 0, so offering it to column 1 of the same
        // action is refused too: the search for duplicates spans the columns.
        tap(dialog, 0x09);  // Tab: action 0's first key
        ASSERT_TRUE(pumpUntil([&] { return dialog.isItemVisible(1123); }));
        EXPECT_EQ(dialog.itemText(1123), "割り当て済みのキーです");
        EXPECT_EQ(dialog.itemTextColour(1123), 0xFF0000u);
        EXPECT_TRUE(dialog.isOpen());
        // The note must survive the first 500 ms and be gone within 1500 ms more, which brackets
        // its duration without depending on exact timer ticks.
        Platform::Ui::pumpEvents(500);
        EXPECT_TRUE(dialog.isItemVisible(1123));
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isItemVisible(1123); }, 1500));
        EXPECT_EQ(dialog.noteCountdown(), 0.0f);
        // After a refusal the dialog keeps listening, and the next free key is accepted as usual.
        tap(dialog, 'V');
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    // The refused key stays with its first owner; nothing is moved between slots.
    EXPECT_EQ(m_state->keyColumns[0][0], 93);
    EXPECT_EQ(m_state->keyColumns[1][0], 77);  // "V"
}

// Enter and Escape normally press a dialog's default and cancel buttons, so they need to reach the
// capture before that handling.
TEST_F(InputDlgTest, EnterAndEscapeAreCapturedAndTheSlotsOwnKeyIsTakenAgain) {
    // Action 2's second key is Enter, action 1's second key Escape.
    const struct {
        int control, action, key, code;
    } cases[] = {{1107, 2, Platform::Ui::kVkReturn, 7}, {1105, 1, Platform::Ui::kVkEscape, 9}};
    for (const auto& testCase : cases) {
        // The slot is given the very code that will be pressed, so a duplicate search that did not
        // leave out the slot being edited would show the note and keep the dialog open.
        m_state->keyColumns[1][testCase.action] = static_cast<std::uint8_t>(testCase.code);
        const int result = capture(testCase.control, testCase.action, 1, [&](CInputDlg& dialog) {
            tap(dialog, testCase.key);
            EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
        });
        EXPECT_EQ(result, Platform::Ui::kResultCancel);
        EXPECT_EQ(m_state->keyColumns[1][testCase.action], testCase.code);
    }
}

// Mouse input shares the code range of the key columns: the left button is 240, and the wheel
// gives 245 or 246 depending on its direction.
TEST_F(InputDlgTest, MouseButtonsAndWheelOfferTheirCodes) {
    // The left button is action 2's first key: refused elsewhere, taken for it.
    capture(1119, 0, 2, [&](CInputDlg& dialog) {
        Driver::sendMouseButton(dialog, Platform::Ui::MouseButton::Left);
        EXPECT_TRUE(pumpUntil([&] { return dialog.isItemVisible(1123); }));
        Driver::sendMouseWheel(dialog, true);
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    EXPECT_EQ(m_state->keyColumns[2][0], 245);
    // Column 0 of action 2 holds 240 already, so the click refused above is accepted for this
    // slot.
    capture(1092, 2, 0, [&](CInputDlg& dialog) {
        Driver::sendMouseButton(dialog, Platform::Ui::MouseButton::Left);
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    EXPECT_EQ(m_state->keyColumns[0][2], 240);
    // The other wheel direction is used because 245 now belongs to action 0 from the first
    // capture.
    capture(1170, 2, 2, [&](CInputDlg& dialog) {
        Driver::sendMouseWheel(dialog, false);
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    EXPECT_EQ(m_state->keyColumns[2][2], 246);
}

TEST_F(InputDlgTest, ClearStoresTheClearedKeyAndCancelKeepsTheValue) {
    int result = capture(1025, 0, 0, [&](CInputDlg& dialog) {
        EXPECT_EQ(dialog.itemText(1), "割り当て解除");
        Driver::click(dialog, 1);
    });
    // Clearing is the case that ends with OK. It stores 255, which displays as an empty name,
    // whereas Cancel leaves the built-in 241 untouched.
    EXPECT_EQ(result, Platform::Ui::kResultOk);
    EXPECT_EQ(m_state->keyColumns[0][0], 255);
    EXPECT_STREQ(Tessaly::keyDisplayName(255), "");
    result = capture(1026, 1, 0, [&](CInputDlg& dialog) { Driver::click(dialog, 2); });
    EXPECT_EQ(result, Platform::Ui::kResultCancel);
    EXPECT_EQ(m_state->keyColumns[0][1], 241);
}

TEST_F(InputDlgTest, AKeyHeldBeforeOpeningIsTakenOnlyWhenPressedAgain) {
    // Recorded before capture() takes its snapshot, so 'H' is down in the state the dialog
    // compares against.
    Platform::Ui::noteKeyEvent('H', true);
    capture(1104, 0, 1, [&](CInputDlg& dialog) {
        // 'H' went down before the dialog opened: pressed again only after release.
        Platform::Ui::pumpEvents(50);
        EXPECT_TRUE(dialog.isOpen());
        // A release alone is no capture, but it makes the next press differ from the previous
        // snapshot.
        Driver::sendKey(dialog, 'H', false);
        Platform::Ui::pumpEvents(50);
        EXPECT_TRUE(dialog.isOpen());
        Driver::sendKey(dialog, 'H', true);
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    EXPECT_EQ(m_state->keyColumns[1][0], 72);  // "H"
}

TEST_F(InputDlgTest, APadButtonInTheSameTickIgnoresTheKey) {
    // The pad has to be present before the dialog opens, because a pad arriving while it is open
    // closes it.
    ASSERT_TRUE(Driver::attachVirtualPad());
    Platform::Ui::pumpEvents(150);  // the arrival is served while no dialog is open
    capture(1104, 0, 1, [&](CInputDlg& dialog) {
        Platform::Ui::pumpEvents(50);
        ASSERT_TRUE(dialog.isOpen());
        // Pad button and key are changed with no pumping between them, so the dialog meets both in
        // the same tick.
        Driver::setVirtualPadButtons(Platform::Ui::kPadA);
        Platform::Ui::noteKeyEvent('N', true);
        Platform::Ui::noteKeyEvent('N', false);
        Platform::Ui::pumpEvents(80);
        EXPECT_TRUE(dialog.isOpen()) << "the key went in with the pad button";
        // Button A is still down here. Being held in both snapshots it is no longer new, so it
        // does not block the key.
        tap(dialog, 'M');
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    EXPECT_EQ(m_state->keyColumns[1][0], 79);  // "M", not "N"
}

TEST_F(InputDlgTest, APadArrivingClosesWithoutStoring) {
    const int result = capture(1104, 0, 1, [&](CInputDlg& dialog) {
        ASSERT_TRUE(Driver::attachVirtualPad());
        EXPECT_TRUE(pumpUntil([&] { return !dialog.isOpen(); }));
    });
    EXPECT_EQ(result, Platform::Ui::kResultCancel);
    // Column 1 of action 0 starts at 0, a code without a name, and must still be 0 after the
    // forced close.
    EXPECT_EQ(m_state->keyColumns[1][0], 0);
}

TEST_F(InputDlgTest, OpensCentredOnTheButtonWithTheCursorKeptInside) {
    capture(1104, 0, 1, [&](CInputDlg& dialog) {
        // The opening point (700, 500) is the window's centre, so its corner lies half the client
        // size to the left and above. The position is awaited because it may not be in place at
        // the first look.
        ASSERT_TRUE(pumpUntil([&] { return dialog.windowPosition().x == 700 - dialog.clientWidth() / 2; }));
        EXPECT_EQ(dialog.windowPosition().y, 500 - dialog.clientHeight() / 2);
        EXPECT_TRUE(dialog.isCursorConfined());
        Platform::Ui::pumpEvents(20);
        // The corner of the screen lies outside the window, so a confined pointer is held at or
        // beyond the window's top left position.
        Driver::warpPointer(0, 0);
        Platform::Ui::pumpEvents(20);
        const Platform::Ui::ScreenPoint pointer = Driver::pointerPosition();
        EXPECT_GE(pointer.x, dialog.windowPosition().x);
        EXPECT_GE(pointer.y, dialog.windowPosition().y);
        Driver::click(dialog, 2);
    });
    Platform::Ui::pumpEvents(20);
    // The same warp must reach 0 once the dialog is closed, which proves that the confinement was
    // lifted.
    Driver::warpPointer(0, 0);
    Platform::Ui::pumpEvents(20);
    EXPECT_EQ(Driver::pointerPosition().x, 0) << "the cursor stayed confined after closing";
}

}  // namespace
