// The key capture dialog.
#include "src/tool/Tessaly/input_dlg.h"

#include "platform/ui/keyboard.h"
#include "src/tool/Tessaly/action_slot_table.h"
#include "src/tool/Tessaly/tool_resources.h"
#include "src/tool/Tessaly/tool_state.h"

namespace Tessaly {
namespace {

// Waits for one key, mouse button or wheel step and writes its code into the slot that the tool
// state's captureSlot names. The keyboard is sampled by a timer every 16 ms, while mouse input
// arrives as events; both end in tryAssignCode, which refuses a code that another slot holds and
// otherwise stores it and closes the dialog. The caller sets captureSlot and takes a first input
// snapshot before running the dialog, then reads the outcome from keyColumns.
constexpr int kNoteText = 1123;
constexpr int kPromptText = 1124;

}  // namespace

CInputDlg::CInputDlg(int languageIndex, int currentValue, Platform::Ui::ScreenPoint centre, float noteTime)
    : Dialog(toolResources(), kTemplateId),
      m_languageIndex(languageIndex),
      m_currentValue(currentValue),
      m_centre(centre),
      m_noteTime(noteTime) {}

bool CInputDlg::storeCapturedCode(int code) {
    ToolState* state = toolState();
    int action = 0, column = 0;
    if (state == nullptr || !findActionSlot(state->captureSlot, action, column)) {
        return false;
    }
    state->keyColumns[column][action] = static_cast<std::uint8_t>(code);
    return true;
}

bool CInputDlg::onInitDialog() {
    ToolState* state = toolState();
    if (state != nullptr) {
        state->poller.initPadInput(this);
    }
    setItemText(Platform::Ui::kResultOk, localizedString(236, m_languageIndex));
    setItemText(Platform::Ui::kResultCancel, localizedString(239, m_languageIndex));
    setItemText(kPromptText, localizedString(237, m_languageIndex));
    setItemText(kNoteText, localizedString(246, m_languageIndex));
    setItemTextColour(kNoteText, 0xFF0000);
    setTimer(kTimerId, 16);
    showItem(kNoteText, false);
    m_noteCountdown = 0.0f;
    // Centres the dialog on the given point: a centre of 400, 300 and a client area of 200 by 100
    // put the corner at 300, 250.
    moveWindow(m_centre.x - clientWidth() / 2, m_centre.y - clientHeight() / 2);
    confineCursor(true);
    return true;
}

void CInputDlg::finish(int result) {
    killTimer(kTimerId);
    confineCursor(false);
    endDialog(result);
}

// A refused code shows the note and leaves the dialog open for another try; an accepted one ends
// it.
void CInputDlg::tryAssignCode(int code) {
    ToolState* state = toolState();
    if (state == nullptr) {
        return;
    }
    // The slot's own present code skips the search, which would otherwise find it in that very
    // slot and refuse it.
    if (code != m_currentValue) {
        for (const auto& column : state->keyColumns) {
            for (std::uint8_t value : column) {
                if (value == static_cast<std::uint8_t>(code)) {
                    showItem(kNoteText, true);
                    m_noteCountdown = m_noteTime;
                    return;
                }
            }
        }
    }
    if (!storeCapturedCode(code)) {
        return;
    }
    // A slot of -1 marks the capture as over. captureKey redraws from the tool state and ignores
    // the dialog result.
    state->captureSlot = -1;
    finish(Platform::Ui::kResultCancel);
}

// Goes around tryAssignCode on purpose of the rule there: its search would refuse 255 as soon as
// another slot had been cleared.
void CInputDlg::onOk() {
    // The clear button.
    storeCapturedCode(kClearedKey);
    finish(Platform::Ui::kResultOk);
}

void CInputDlg::onCancel() {
    finish(Platform::Ui::kResultCancel);
}

void CInputDlg::onTimer(int timerId) {
    if (timerId != kTimerId) {
        return;
    }
    ToolState* state = toolState();
    // Keys pressed while another window is active are not taken as assignments.
    if (state != nullptr && isActiveWindow()) {
        takeInputSnapshot(*state);
        if (newlyPressedPadButton(*state) < 0) {
            const int code = newlyPressedKeyCode(*state);
            if (code >= 0) {
                tryAssignCode(code);
            }
        }
    }
    // tryAssignCode may have just ended the dialog, and its controls must not be touched after
    // that.
    if (!isOpen()) {
        return;
    }
    if (m_noteCountdown > 0.0f) {
        // One tick's share in seconds. A note time of 1.0 runs out at the 63rd tick, since 62
        // ticks make 0.992.
        m_noteCountdown -= 0.016f;
        if (m_noteCountdown <= 0.0f) {
            showItem(kNoteText, false);
            m_noteCountdown = 0.0f;
        }
    }
}

// Covers exits that bypass finish, such as the direct endDialog in onDeviceChange, so the timer
// and the cursor confinement do not outlive the dialog.
void CInputDlg::onDestroy() {
    killTimer(kTimerId);
    confineCursor(false);
}

void CInputDlg::onDeviceChange(Platform::Ui::DeviceChange change) {
    ToolState* state = toolState();
    if (change == Platform::Ui::DeviceChange::Arrival && state != nullptr) {
        state->poller.resetPadInput(state->ownerWindow);
    }
    endDialog(Platform::Ui::kResultCancel);
}

void CInputDlg::onMouseButtonDown(Platform::Ui::MouseButton button) {
    // Indexed by the enumerator's value, so the order has to match both MouseButton and the mouse
    // names in the key name table.
    static const int kCodes[] = {240, 241, 242, 243, 244};
    tryAssignCode(kCodes[static_cast<int>(button)]);
}

void CInputDlg::onMouseWheel(int delta) {
    if (delta > 0) tryAssignCode(245);
    else if (delta < 0) tryAssignCode(246);
}

bool CInputDlg::preTranslateKeyDown(int virtualKey) {
    // Enter and Escape are keys to capture here, not confirm and cancel.
    return virtualKey == Platform::Ui::kVkReturn || virtualKey == Platform::Ui::kVkEscape;
}

}  // namespace Tessaly
