/*
 * Exercises the pad assignment dialog at two levels. The first tests call the pure functions that
 * turn list selections into a pad map and back; the later ones drive a real modal dialog through a
 * script that runs while doModal blocks. Lists are indexed by button, the pad map by function
 * slot, and list item n + 1 stands for slot n, so each check crosses between the two views.
 * Changes reach the shared pad map at once, and closing the dialog decides whether they are saved
 * or undone.
 */
#include "src/tool/Tessaly/game_pad_dlg.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/driver.h"
#include "src/tool/Tessaly/assign_file.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/src/tool/Tessaly/tool_test_support.h"

#include <cstring>

namespace {

namespace Driver = Platform::Ui::Driver;
using Tessaly::CGamePadDlg;
using TestSupport::ModalScript;

TEST(PadSelections, DuplicatesMoveToTheFirstFreeFunction) {
    // Built-in layout: list n shows item n + 1.
    int selections[12];
    // After list 0 takes item 4, item 1 is held by nobody, so list 3 receives it and its index 3
    // is returned.
    for (int n = 0; n < 12; ++n) selections[n] = n + 1;
    selections[0] = 4;  // list 0 takes list 3's function
    EXPECT_EQ(Tessaly::resolveDuplicate(selections, 0), 3);
    EXPECT_EQ(selections[3], 1);

    // The zoom function (item 13) on list 4: nobody else held it.
    for (int n = 0; n < 12; ++n) selections[n] = n + 1;
    selections[4] = 13;
    EXPECT_EQ(Tessaly::resolveDuplicate(selections, 4), -1);
    std::uint8_t padMap[14];
    Tessaly::padMapFromSelections(selections, padMap);
    // Item 13 is slot 12, now on button 4. Item 5 is selected nowhere any more, so slot 4 becomes
    // 255, the mark for no button.
    EXPECT_EQ(padMap[12], 4);
    EXPECT_EQ(padMap[4], 255);

    // "-" chosen while another list shows "-": that list gets a function.
    selections[4] = 0;
    selections[7] = 0;
    // Lists 0 to 3 still hold items 1 to 4, which makes 5 the lowest free item for list 7.
    EXPECT_EQ(Tessaly::resolveDuplicate(selections, 4), 7);
    EXPECT_EQ(selections[7], 5);

    // Two lists holding the chosen item: the highest one moves.
    int twice[12] = {1, 2, 3, 3, 5, 6, 7, 8, 9, 10, 11, 3};
    twice[0] = 3;
    EXPECT_EQ(Tessaly::resolveDuplicate(twice, 0), 11);
    EXPECT_EQ(twice[11], 1);
}

// Slots are searched by button number: slot 12 on button 3 gives item 12 + 1 = 13. When no slot
// names the button, the selection is 0, the "-" item.
TEST(PadSelections, SelectionFollowsTheLastSlotOnAButton) {
    std::uint8_t padMap[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 255, 255};
    padMap[12] = 3;  // two slots on button 3: the later one shows
    EXPECT_EQ(Tessaly::selectionForButton(padMap, 3), 13);
    padMap[3] = 200;
    padMap[12] = 255;
    EXPECT_EQ(Tessaly::selectionForButton(padMap, 3), 0);
}

class GamePadDlgTest : public TestSupport::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        ASSERT_TRUE(Platform::Ui::initialize());
        makeFolder();
    }
};

TEST_F(GamePadDlgTest, ShowsTheBuiltInLayoutAndResolvesDuplicatesOnScreen) {
    CGamePadDlg dialog(0);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView*) {
        EXPECT_EQ(dialog.caption(), "Quenvale no Torvik コンフィグ");
        EXPECT_EQ(dialog.itemText(1051), "Xボタン/□ボタン");
        EXPECT_EQ(dialog.itemText(1000), "移動メニュー");
        EXPECT_EQ(dialog.itemText(1001), "キャンセル");
        EXPECT_EQ(dialog.itemText(1011), "高速スキップモード");
        Driver::chooseListItem(dialog, 1000, 4);  // list 3's function
        EXPECT_EQ(dialog.itemText(1003), "移動メニュー");
        // Item 4 now sits on button 0 and item 1 on button 3, so slots 0 and 3 have swapped their
        // buttons before OK is clicked.
        EXPECT_EQ(m_state->padMap[3], 0);
        EXPECT_EQ(m_state->padMap[0], 3);
        Driver::chooseListItem(dialog, 1004, 13);  // zoom on L1
        EXPECT_EQ(dialog.itemText(1004), "ズーム切替");
        EXPECT_EQ(m_state->padMap[12], 4);
        EXPECT_EQ(m_state->padMap[4], 255);
        Driver::click(dialog, 1);
    });
    EXPECT_EQ(dialog.doModal(), Platform::Ui::kResultOk);
    Tessaly::ToolState loaded;
    // Starting from the built-in map means the comparison below succeeds only if the file really
    // carries the changed slots 0, 3, 4 and 12.
    loaded.setBuiltInValues();
    ASSERT_TRUE(Tessaly::readAssignFile(loaded, m_state->assignPath));
    EXPECT_EQ(std::memcmp(loaded.padMap, m_state->padMap, sizeof(loaded.padMap)), 0);
}

TEST_F(GamePadDlgTest, ResetThenCancelLeavesTheStateAsAtOpening) {
    m_state->padMap[2] = 255;
    m_state->padMap[13] = 2;
    std::uint8_t atOpening[14];
    std::memcpy(atOpening, m_state->padMap, sizeof(atOpening));
    CGamePadDlg dialog(2);
    ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView* box) {
        // The script is called again for the confirmation box that the click on 1027 opens, so the
        // box is answered here and the outer call then goes on.
        if (box != nullptr) {
            EXPECT_EQ(box->text(), "컨트롤러 설정을 초기화하시겠습니까?");
            EXPECT_EQ(box->caption(), "기본값");
            box->answer(Platform::kAnswerYes);
            return;
        }
        EXPECT_EQ(dialog.itemText(1002), "-") << "slot 13 (the spare action) has no list item";
        Driver::click(dialog, 1027);
        EXPECT_EQ(dialog.itemText(1002), "결정/대화・조사/필드 어택");
        EXPECT_EQ(m_state->padMap[13], 255);
        Driver::click(dialog, 2);
    });
    // The reset has already altered the shared map when Cancel is clicked, so the bytes from the
    // opening must be put back, and no file may appear.
    dialog.doModal();
    EXPECT_EQ(std::memcmp(m_state->padMap, atOpening, sizeof(atOpening)), 0);
    EXPECT_FALSE(std::filesystem::exists(m_state->assignPath));
}

}  // namespace
