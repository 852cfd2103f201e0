/*
 * Opens the key assignment dialog modally and drives it from a ModalScript, whose step function
 * reads texts, clicks buttons and closes the dialog while doModal is waiting. Results are read
 * from the ToolState held by the fixture and from the assignment file. A click can open a second
 * modal window, and the step function is then entered again before that click returns.
 */
#include "src/tool/Tessaly/game_assign_dlg.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/driver.h"
#include "platform/ui/keyboard.h"
#include "src/tool/Tessaly/assign_file.h"
#include "src/tool/Tessaly/input_dlg.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/src/tool/Tessaly/tool_test_support.h"

#include <cstring>

namespace {

namespace Driver = Platform::Ui::Driver;
using Tessaly::CGameAssignDlg;
using TestSupport::ModalScript;

// Each test begins with the user interface running, the keyboard state reset and the folder for
// the assignment file in place.
class GameAssignDlgTest : public TestSupport::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        ASSERT_TRUE(Platform::Ui::initialize());
        Platform::Ui::resetKeyboardState();
        makeFolder();
    }
};

TEST_F(GameAssignDlgTest, ShowsTheBuiltInKeysAndKeepsItsCaptionInEveryLanguage) {
    const char* headers[] = {"キー設定1", "按鍵設定1", "키 설정1"};
    const char* labels[] = {"移動メニュー", "移動選單", "이동 메뉴"};
    for (int language = 0; language < 3; ++language) {
        // The language number given to the dialog is also the index into the two arrays of
        // expected texts.
        CGameAssignDlg dialog(language);
        ModalScript script([&](Platform::Ui::Dialog* shown, Platform::Ui::MessageBoxView*) {
            ASSERT_EQ(shown, &dialog);
            EXPECT_EQ(dialog.caption(), "Key Assign");
            EXPECT_EQ(dialog.itemText(1091), headers[language]);
            EXPECT_EQ(dialog.itemText(1122), labels[language]);
            EXPECT_EQ(dialog.itemText(1025), "Tab");
            EXPECT_EQ(dialog.itemText(1026), "Mouse Right");
            EXPECT_EQ(dialog.itemText(1105), "Escape");
            EXPECT_EQ(dialog.itemText(1092), "Mouse Left");
            EXPECT_EQ(dialog.itemText(1107), "Enter");
            EXPECT_EQ(dialog.itemText(1029), "↑");
            EXPECT_EQ(dialog.itemText(1119), "");
            EXPECT_FALSE(dialog.isItemVisible(1103)) << "the spare row is hidden";
            // Something must close the dialog in each run, or doModal would not return.
            Driver::click(dialog, 2);
        });
        dialog.doModal();
    }
    EXPECT_FALSE(std::filesystem::exists(m_state->assignPath)) << "cancel wrote the file";
}

TEST_F(GameAssignDlgTest, AKeyButtonCapturesAndConfirmWritesAllRecords) {
    m_state->padMap[12] = 7;  // set earlier in the pad dialog
    CGameAssignDlg dialog(0);
    // Entered once for each window. The click on 1109 opens the capture dialog and returns only
    // after that has closed, so the two checks behind it see the outcome of the nested call.
    ModalScript script([&](Platform::Ui::Dialog* shown, Platform::Ui::MessageBoxView*) {
        if (shown == &dialog) {
            Driver::click(dialog, 1109);  // action 4, second key
            EXPECT_EQ(m_state->captureSlot, -1);
            EXPECT_EQ(dialog.itemText(1109), "O");
            Driver::click(dialog, 1);
            return;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->templateId(), Tessaly::CInputDlg::kTemplateId);
        // While a key is being captured, the slot holds the id of the button that was clicked. It
        // is -1 again afterwards.
        EXPECT_EQ(m_state->captureSlot, 1109);
        Driver::sendKey(*shown, 'O', true);
        Driver::sendKey(*shown, 'O', false);
        EXPECT_TRUE(TestSupport::pumpUntil([&] { return !shown->isOpen(); }));
    });
    EXPECT_EQ(dialog.doModal(), Platform::Ui::kResultOk);
    Tessaly::ToolState expected;
    expected.setBuiltInValues();
    // The O key has code 66 and becomes the second key of action 4. The pad button set above must
    // be in the file as well, since all records are written together.
    expected.keyColumns[1][4] = 66;
    expected.padMap[12] = 7;
    const auto bytes = Tessaly::assignFileBytes(expected);
    EXPECT_EQ(TestSupport::readBytes(m_state->assignPath), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(GameAssignDlgTest, ResetThenCancelLeavesMemoryAsAtOpening) {
    m_state->keyColumns[0][3] = 12;
    m_state->padMap[0] = 5;
    int boxes = 0;
    CGameAssignDlg dialog(1);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView* box) {
        // The click on 1027 below brings up this box, so this branch runs inside that click.
        if (box != nullptr) {
            ++boxes;
            EXPECT_EQ(box->text(), "確定要將鍵盤設定還原為預設嗎？");
            EXPECT_EQ(box->caption(), "恢復預設");
            EXPECT_EQ(box->flags(), Platform::kMessageBoxYesNo | Platform::kMessageBoxIconWarning);
            box->answer(Platform::kAnswerYes);
            return;
        }
        EXPECT_EQ(dialog.itemText(1093), "C");
        Driver::click(dialog, 1027);
        EXPECT_EQ(dialog.itemText(1093), "E");
        // The reset reaches the shared state at once, without waiting for a confirmation. Cancel
        // therefore has to bring back the 12 that was there at opening.
        EXPECT_EQ(m_state->keyColumns[0][3], 61);
        EXPECT_EQ(m_state->padMap[0], 5) << "reset touched the pad buttons";
        Driver::click(dialog, 2);
    });
    dialog.doModal();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(m_state->keyColumns[0][3], 12);
    EXPECT_EQ(m_state->padMap[0], 5);
}

TEST_F(GameAssignDlgTest, OpeningLoadsTheFileAndTheCloseCommandKeepsEdits) {
    Tessaly::ToolState onDisk;
    onDisk.setBuiltInValues();
    onDisk.keyColumns[0][0] = 50;
    const auto bytes = Tessaly::assignFileBytes(onDisk);
    TestSupport::writeBytes(m_state->assignPath, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    CGameAssignDlg dialog(0);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        // Code 50 shows as 6. The built-in key would show as Tab, so this proves that the file was
        // read on opening.
        EXPECT_EQ(dialog.itemText(1025), "6");
        // Changed directly in the shared state. Closing by the close command leaves the change
        // there, where Cancel would have undone it.
        m_state->keyColumns[2][0] = 9;
        Driver::requestClose(dialog);
    });
    dialog.doModal();
    EXPECT_EQ(m_state->keyColumns[2][0], 9);
    // The dialog must have let go of the pad poller by the time it is closed.
    EXPECT_FALSE(m_state->poller.acquired());
}

}  // namespace
