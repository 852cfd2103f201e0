// The pad button dialog: one list per pad button offering the functions that
// can sit on a button, duplicates moved to a free function, save on confirm.
#pragma once

#include "platform/ui/dialog.h"
#include "src/tool/Tessaly/key_name_table.h"

#include <cstdint>
#include <string>

namespace Tessaly {

// The pad map from the twelve lists' selected items: every slot none, then
// for each list j whose item has a slot, that slot set to j.
void padMapFromSelections(const int selections[kPadButtonCount], std::uint8_t padMap[kPadSlotCount]);
// The item list n shows for a pad map: the last item whose slot holds n, else 0.
int selectionForButton(const std::uint8_t padMap[kPadSlotCount], int button);
// After list n chose an item: the list (other than n, the highest) that shows
// the same item gets the first item 1 to 13 that no list shows. Returns the
// list changed, -1 when none was.
int resolveDuplicate(int selections[kPadButtonCount], int changedList);

class CGamePadDlg : public Platform::Ui::Dialog {
public:
    static constexpr int kTemplateId = 236;
    static constexpr int kResetButton = 1027;
    static constexpr int kFirstList = 1000;

    explicit CGamePadDlg(int languageIndex);

    void fillPadCombos();
    void onPadComboChanged(int list);

protected:
    void doDataExchange() override;
    bool onInitDialog() override;
    bool onCommand(int controlId, int notification) override;
    void onOk() override;
    void onCancel() override;

private:
    int m_languageIndex;
    std::uint8_t m_savedPadMap[kPadSlotCount];
    std::uint8_t m_savedKeyColumns[kKeyColumnCount][kActionCount];
    std::string m_resetQuestion;
    std::string m_resetCaption;
    Platform::Ui::ComboBox m_lists[kPadButtonCount];
};

}  // namespace Tessaly
