// The key assignment dialog: three key buttons per action, capture through the
// key capture dialog, reset to the built-in keys, save on confirm.
#pragma once

#include "platform/ui/dialog.h"
#include "src/tool/Tessaly/key_name_table.h"

#include <cstdint>
#include <string>

namespace Tessaly {

class CGameAssignDlg : public Platform::Ui::Dialog {
public:
    static constexpr int kTemplateId = 130;
    static constexpr int kResetButton = 1027;

    explicit CGameAssignDlg(int languageIndex);

    // Sets every text in the dialog's language and every key button from the
    // tool state; reloads the reset question.
    void refreshKeyTexts();

protected:
    bool onInitDialog() override;
    bool onCommand(int controlId, int notification) override;
    void onOk() override;
    void onCancel() override;
    void onClose() override;
    void onDeviceChange(Platform::Ui::DeviceChange change) override;

private:
    void captureKey(int controlId);
    void closeDialog(int result);

    int m_languageIndex;
    std::uint8_t m_savedPadMap[kPadSlotCount];
    std::uint8_t m_savedKeyColumns[kKeyColumnCount][kActionCount];
    std::string m_resetQuestion;
    std::string m_resetCaption;
};

}  // namespace Tessaly
