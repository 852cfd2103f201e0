// The pad button dialog.
#include "src/tool/Tessaly/game_pad_dlg.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/application.h"
#include "src/tool/Tessaly/assign_file.h"
#include "src/tool/Tessaly/tool_resources.h"
#include "src/tool/Tessaly/tool_state.h"

#include <cstring>

namespace Tessaly {
namespace {

// Edits which function sits on which pad button, converting between two opposite views of the same
// assignment. The lists go from button to function, while the tool state's pad map goes from
// function slot to button. Opening the dialog reads the assignment file and derives the selections
// from the map; each change of a list resolves a clash and rebuilds the whole map from the
// selections. The map in the tool state is therefore current at any moment, so OK just writes it
// and Cancel copies the saved tables back. Items 1 to 13 stand for slots 0 to 12, and slot 13 has
// no item.
constexpr int kItemCount = 14;
// The ids jump from 1051 to 1055, so they need a table where the lists manage with kFirstList plus
// an index.
const int kButtonLabels[kPadButtonCount] = {1051, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065};

// The pad map slot of a list item; item 0 ("-") has none.
int slotOfItem(int item) {
    // Item 3 gives slot 2. A negative item, as from a list without a selection, gives -1 just as
    // item 0 does.
    return item >= 1 && item < kItemCount ? item - 1 : -1;
}

}  // namespace

// Inverts the selections: list 5 showing item 3 sets slot 2 to 5. If two lists show the same item,
// the higher list overwrites the lower, which is why resolveDuplicate runs first.
void padMapFromSelections(const int selections[kPadButtonCount], std::uint8_t padMap[kPadSlotCount]) {
    // Clearing every slot first removes the button from the slot it has just left.
    std::memset(padMap, kNoPadButton, kPadSlotCount);
    for (int list = 0; list < kPadButtonCount; ++list) {
        const int slot = slotOfItem(selections[list]);
        if (slot >= 0) padMap[slot] = static_cast<std::uint8_t>(list);
    }
}

// The loop runs on after a match, so the last one wins. If slots 0 and 4 both hold button 7, list
// 7 shows item 5, and the next rebuild of the map from the lists no longer has button 7 in slot 0.
int selectionForButton(const std::uint8_t padMap[kPadSlotCount], int button) {
    int selection = 0;
    for (int item = 0; item < kItemCount; ++item) {
        const int slot = slotOfItem(item);
        // A slot of 14 or more holds no button, and so never matches.
        if (slot >= 0 && padMap[slot] < kPadSlotCount && padMap[slot] == button) {
            selection = item;
        }
    }
    return selection;
}

// With lists 0 to 11 showing items 1 to 12, moving list 0 to item 5 makes list 4 the duplicate.
// Item 1, just given up, is the first free one and goes to list 4, so the two buttons trade
// functions.
int resolveDuplicate(int selections[kPadButtonCount], int changedList) {
    const int chosen = selections[changedList];
    bool used[kItemCount] = {};
    int duplicate = -1;
    for (int list = 0; list < kPadButtonCount; ++list) {
        // The changed list would otherwise match its own choice. Its item still ends up marked as
        // used, through the duplicate that shows it.
        if (list == changedList) continue;
        const int item = selections[list];
        if (item >= 0 && item < kItemCount) used[item] = true;
        if (item == chosen) duplicate = list;
    }
    if (duplicate < 0) {
        return -1;
    }
    // The eleven other lists can occupy at most eleven of these thirteen items, so a free one is
    // found whenever there is a duplicate.
    for (int item = 1; item < kItemCount; ++item) {
        if (!used[item]) {
            selections[duplicate] = item;
            return duplicate;
        }
    }
    return -1;
}

CGamePadDlg::CGamePadDlg(int languageIndex) : Dialog(toolResources(), kTemplateId), m_languageIndex(languageIndex) {
    std::memcpy(m_savedPadMap, kDefaultPadMap, sizeof(m_savedPadMap));
    std::memcpy(m_savedKeyColumns, kDefaultKeyColumns, sizeof(m_savedKeyColumns));
}

// Ties m_lists to the consecutive control ids 1000 to 1011, the same numbering onCommand uses to
// get from an id back to a list.
void CGamePadDlg::doDataExchange() {
    for (int list = 0; list < kPadButtonCount; ++list) {
        bindControl(kFirstList + list, m_lists[list]);
    }
}

void CGamePadDlg::fillPadCombos() {
    setCaption(localizedString(130, m_languageIndex));
    for (int button = 0; button < kPadButtonCount; ++button) {
        setItemText(kButtonLabels[button], localizedString(219 + button, m_languageIndex));
    }
    setItemText(Platform::Ui::kResultOk, localizedString(231, m_languageIndex));
    setItemText(Platform::Ui::kResultCancel, localizedString(232, m_languageIndex));
    setItemText(kResetButton, localizedString(233, m_languageIndex));
    ToolState* state = toolState();
    for (int list = 0; list < kPadButtonCount; ++list) {
        Platform::Ui::ComboBox& combo = m_lists[list];
        // This method runs again after a reset, and without the clearing the items would be added
        // a second time.
        combo.resetContent();
        combo.addString(localizedString(206, m_languageIndex));
        // The order of adding has to agree with slotOfItem: string 206 is item 0, actions 0 to 11
        // are items 1 to 12, and action 24 is item 13, hence slot 12.
        for (int action = 0; action < 12; ++action) {
            combo.addString(localizedString(actionLabelString(action), m_languageIndex));
        }
        combo.addString(localizedString(actionLabelString(24), m_languageIndex));
        combo.setCurSel(state != nullptr ? selectionForButton(state->padMap, list) : 0);
    }
    m_resetQuestion = localizedString(243, m_languageIndex);
    m_resetCaption = localizedString(233, m_languageIndex);
}

// Collects what the lists show, the new choice included, and moves at most one other list out of
// the way. The map is rebuilt from the corrected selections, so map and lists agree.
void CGamePadDlg::onPadComboChanged(int list) {
    int selections[kPadButtonCount];
    for (int j = 0; j < kPadButtonCount; ++j) {
        selections[j] = m_lists[j].getCurSel();
    }
    const int changed = resolveDuplicate(selections, list);
    if (changed >= 0) {
        m_lists[changed].setCurSel(selections[changed]);
    }
    if (ToolState* state = toolState()) {
        padMapFromSelections(selections, state->padMap);
    }
}

bool CGamePadDlg::onInitDialog() {
    ToolState* state = toolState();
    if (state != nullptr) {
        state->poller.initPadInput(this);
        readAssignFile(*state, state->assignPath);
    }
    // Filling comes after the file read so that the lists show the map just loaded; the copies for
    // Cancel are taken after that read too.
    fillPadCombos();
    if (state != nullptr) {
        std::memcpy(m_savedPadMap, state->padMap, sizeof(m_savedPadMap));
        std::memcpy(m_savedKeyColumns, state->keyColumns, sizeof(m_savedKeyColumns));
    }
    return true;
}

bool CGamePadDlg::onCommand(int controlId, int notification) {
    if (notification == Platform::Ui::kNotifySelectionChanged && controlId >= kFirstList &&
        controlId < kFirstList + kPadButtonCount) {
        onPadComboChanged(controlId - kFirstList);
        return true;
    }
    if (notification == Platform::Ui::kNotifyClicked && controlId == kResetButton) {
        if (Platform::Ui::messageBox(this, m_resetQuestion, m_resetCaption,
                                     Platform::kMessageBoxYesNo | Platform::kMessageBoxIconWarning) == Platform::kAnswerYes) {
            if (ToolState* state = toolState()) {
                // Changes the map in memory; the refill then turns it into selections, and the
                // file waits for OK.
                std::memcpy(state->padMap, kDefaultPadMap, sizeof(state->padMap));
            }
            fillPadCombos();
        }
        return true;
    }
    return Dialog::onCommand(controlId, notification);
}

// Nothing has to be collected from the lists here, as onPadComboChanged has kept the pad map up to
// date.
void CGamePadDlg::onOk() {
    if (ToolState* state = toolState()) {
        writeAssignFile(*state, state->assignPath);
    }
    endDialog(Platform::Ui::kResultOk);
}

void CGamePadDlg::onCancel() {
    if (ToolState* state = toolState()) {
        std::memcpy(state->padMap, m_savedPadMap, sizeof(m_savedPadMap));
        std::memcpy(state->keyColumns, m_savedKeyColumns, sizeof(m_savedKeyColumns));
    }
    endDialog(Platform::Ui::kResultCancel);
}

}  // namespace Tessaly
