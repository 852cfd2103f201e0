// The key assignment dialog.
#include "src/tool/Tessaly/game_assign_dlg.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/application.h"
#include "src/tool/Tessaly/action_slot_table.h"
#include "src/tool/Tessaly/assign_file.h"
#include "src/tool/Tessaly/input_dlg.h"
#include "src/tool/Tessaly/tool_resources.h"
#include "src/tool/Tessaly/tool_state.h"

#include <cstring>

namespace Tessaly {
namespace {

// Row labels by action.
const int kRowLabels[kActionCount] = {1122, 1124, 1126, 1125, 1123, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1136,
                                      1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1135, 1134};
// Both header rows take the same three strings, 190 to 192, so refreshKeyTexts walks them with one
// column index.
const int kColumnHeaders[2][kKeyColumnCount] = {{1091, 1106, 1121}, {1148, 1149, 1150}};

}  // namespace

// Filling the saved tables with the built-in assignments gives onCancel defined bytes to copy back
// even when onInitDialog found no tool state.
CGameAssignDlg::CGameAssignDlg(int languageIndex) : Dialog(toolResources(), kTemplateId), m_languageIndex(languageIndex) {
    std::memcpy(m_savedPadMap, kDefaultPadMap, sizeof(m_savedPadMap));
    std::memcpy(m_savedKeyColumns, kDefaultKeyColumns, sizeof(m_savedKeyColumns));
}

// Draws from the tool state rather than from a copy, so whoever changes keyColumns calls this
// afterwards: captureKey, the reset and onDeviceChange do.
void CGameAssignDlg::refreshKeyTexts() {
    for (const auto& headers : kColumnHeaders) {
        for (int column = 0; column < kKeyColumnCount; ++column) {
            setItemText(headers[column], localizedString(190 + column, m_languageIndex));
        }
    }
    for (int action = 0; action < kActionCount; ++action) {
        setItemText(kRowLabels[action], localizedString(actionLabelString(action), m_languageIndex));
    }
    setItemText(Platform::Ui::kResultOk, localizedString(238, m_languageIndex));
    setItemText(Platform::Ui::kResultCancel, localizedString(239, m_languageIndex));
    setItemText(kResetButton, localizedString(240, m_languageIndex));
    if (ToolState* state = toolState()) {
        for (int action = 0; action < kActionCount; ++action) {
            for (int column = 0; column < kKeyColumnCount; ++column) {
                // The two tables are indexed in opposite orders, the slot table by action then
                // column, the key columns by column then action. A value of 240 shows as "Mouse
                // Left", while a cleared 255 leaves the button blank.
                setItemText(kActionSlotTable[action][column], keyDisplayName(state->keyColumns[column][action]));
            }
        }
    }
    m_resetQuestion = localizedString(244, m_languageIndex);
    m_resetCaption = localizedString(240, m_languageIndex);
}

// The order matters. The file is read before the texts are drawn, and the saved tables are copied
// last, so Cancel returns to the state as it stood after the read and not to what memory held
// before the dialog opened.
bool CGameAssignDlg::onInitDialog() {
    ToolState* state = toolState();
    if (state != nullptr) {
        readAssignFile(*state, state->assignPath);
    }
    refreshKeyTexts();
    if (state != nullptr) {
        std::memcpy(m_savedPadMap, state->padMap, sizeof(m_savedPadMap));
        std::memcpy(m_savedKeyColumns, state->keyColumns, sizeof(m_savedKeyColumns));
    }
    return true;
}

// Runs the capture dialog modally for one key button. The result travels through the tool state,
// with captureSlot naming the target on the way in and keyColumns holding the new code afterwards,
// so the return value of doModal is not needed.
void CGameAssignDlg::captureKey(int controlId) {
    ToolState* state = toolState();
    if (state == nullptr) {
        return;
    }
    // This snapshot becomes the previous one at the capture dialog's first timer tick, so a key
    // already held down when the button was clicked does not count as a new press.
    takeInputSnapshot(*state);
    state->captureSlot = controlId;
    int action = 0, column = 0;
    // The current code is passed along so that pressing the same key again is accepted and not
    // refused as a duplicate. The value -1 equals no code that can be captured.
    const int current = findActionSlot(controlId, action, column) ? state->keyColumns[column][action] : -1;
    const Platform::Ui::ScreenRect rect = itemScreenRect(controlId);
    // Midpoint of the clicked button in screen coordinates: edges at 100 and 180 give x = 140. The
    // capture dialog subtracts half its own size from it.
    const Platform::Ui::ScreenPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    CInputDlg capture(m_languageIndex, current, centre, 1.0f);
    capture.doModal(this);
    // Resets the slot for the outcomes that leave it set, such as Cancel. Outside a capture it has
    // to be negative, because onDeviceChange takes 0 or more to mean that one is running.
    state->captureSlot = -1;
    refreshKeyTexts();
}

bool CGameAssignDlg::onCommand(int controlId, int notification) {
    if (notification == Platform::Ui::kNotifyClicked) {
        int action = 0, column = 0;
        if (findActionSlot(controlId, action, column)) {
            captureKey(controlId);
            return true;
        }
        if (controlId == kResetButton) {
            if (Platform::Ui::messageBox(this, m_resetQuestion, m_resetCaption,
                                         Platform::kMessageBoxYesNo | Platform::kMessageBoxIconWarning) == Platform::kAnswerYes) {
                if (ToolState* state = toolState()) {
                    // The reset touches memory alone, and just the keys, not the pad map. The file
                    // changes when onOk writes it, and onCancel can still undo the reset.
                    std::memcpy(state->keyColumns, kDefaultKeyColumns, sizeof(state->keyColumns));
                }
                refreshKeyTexts();
            }
            return true;
        }
    }
    return Dialog::onCommand(controlId, notification);
}

// Shared exit of onOk, onCancel and onClose, so that the pad is released on each of these paths
// before the dialog ends.
void CGameAssignDlg::closeDialog(int result) {
    if (ToolState* state = toolState()) {
        state->poller.releaseInputDevices();
    }
    endDialog(result);
}

void CGameAssignDlg::onOk() {
    if (ToolState* state = toolState()) {
        // A failure shows its box; the dialog closes all the same.
        writeAssignFile(*state, state->assignPath);
    }
    closeDialog(Platform::Ui::kResultOk);
}

// Undoes captures and resets by copying both saved tables back; the file is not written.
void CGameAssignDlg::onCancel() {
    if (ToolState* state = toolState()) {
        std::memcpy(state->padMap, m_savedPadMap, sizeof(m_savedPadMap));
        std::memcpy(state->keyColumns, m_savedKeyColumns, sizeof(m_savedKeyColumns));
    }
    closeDialog(Platform::Ui::kResultCancel);
}

void CGameAssignDlg::onClose() {
    // The window's close command keeps the edits in memory.
    closeDialog(Platform::Ui::kResultCancel);
}

void CGameAssignDlg::onDeviceChange(Platform::Ui::DeviceChange change) {
    ToolState* state = toolState();
    if (state == nullptr) {
        return;
    }
    // A slot of 0 or more means captureKey is still waiting in doModal. Dropping the slot leaves
    // that capture without a target.
    if (state->captureSlot >= 0) {
        state->captureSlot = -1;
        refreshKeyTexts();
    }
    if (change == Platform::Ui::DeviceChange::Arrival) {
        state->poller.resetPadInput(state->ownerWindow);
    }
}

}  // namespace Tessaly
