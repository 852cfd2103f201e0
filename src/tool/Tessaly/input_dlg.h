// The key capture dialog: waits for the next key or mouse button for one
// assignment slot, refusing keys another slot already uses.
#pragma once

#include "platform/ui/dialog.h"

namespace Tessaly {

class CInputDlg : public Platform::Ui::Dialog {
public:
    static constexpr int kTemplateId = 239;
    static constexpr int kTimerId = 1;

    CInputDlg(int languageIndex, int currentValue, Platform::Ui::ScreenPoint centre, float noteTime);

    // Offers a key or mouse code for the slot named by the tool state's capture slot.
    void tryAssignCode(int code);
    // Stores a code in the slot named by the capture slot; false when that
    // control id is in no column.
    static bool storeCapturedCode(int code);

    float noteCountdown() const { return m_noteCountdown; }

protected:
    void doDataExchange() override {}
    bool onInitDialog() override;
    void onOk() override;
    void onCancel() override;
    void onTimer(int timerId) override;
    void onDestroy() override;
    void onDeviceChange(Platform::Ui::DeviceChange change) override;
    void onMouseButtonDown(Platform::Ui::MouseButton button) override;
    void onMouseWheel(int delta) override;
    bool preTranslateKeyDown(int virtualKey) override;

private:
    void finish(int result);

    int m_languageIndex;
    int m_currentValue;
    Platform::Ui::ScreenPoint m_centre;
    float m_noteCountdown = 0.0f;
    float m_noteTime;
};

}  // namespace Tessaly
