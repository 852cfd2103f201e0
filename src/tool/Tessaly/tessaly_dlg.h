// The main settings dialog: every setting of setting.bin, the presets, the
// assignment dialogs, and save-and-start, save-and-exit or cancel.
#pragma once

#include "platform/ui/dialog.h"
#include "src/tool/Tessaly/display_mode_list.h"
#include "src/tool/Tessaly/setting_file.h"
#include "src/tool/Tessaly/system_check.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessaly {

// What the tool takes from its surroundings; tests replace parts of it.
struct ToolEnvironment {
    // The folder under which bin/Win64/korvane is started; empty: the folder
    // of the tool's own program file.
    std::string programFolder;
    // The machine facts for the specification check; empty: read them.
    std::function<SystemFacts()> systemFacts;
    // The primary display's modes and desktop size; empty: ask the display.
    std::function<std::vector<Platform::Ui::DisplayModeInfo>()> displayModes;
    std::function<bool(int& width, int& height)> desktopSize;
};

// The game program below the tool's folder, "bin/Win64/korvane". False, with
// nothing started, when the folder is unknown or the path would pass 260
// characters.
bool gameProgramPath(const std::string& programFolder, std::string& path);

class CTessalyDlg : public Platform::Ui::Dialog {
public:
    static constexpr int kTemplateId = 102;
    static constexpr int kIconId = 128;

    explicit CTessalyDlg(const ToolEnvironment& environment);

    void fillControls();
    void readControls();
    const SettingFields& fields() const { return m_fields; }
    int currentLanguage() const { return m_language; }
    const std::vector<DisplayMode>& displayModes() const { return m_displayModes; }

protected:
    void doDataExchange() override;
    bool onInitDialog() override;
    bool onCommand(int controlId, int notification) override;
    void onOk() override;
    void onCancel() override;

private:
    void readSettingFile();
    void writeSettingFile();
    void applyPreset(int button);
    void startGame();

    const ToolEnvironment& m_environment;
    std::vector<DisplayMode> m_displayModes;
    int m_language = 0;
    SettingFields m_fields;
    Platform::Ui::ComboBox m_screenModeList;
    Platform::Ui::ComboBox m_frameRateList;
    Platform::Ui::ComboBox m_resolutionList;
    Platform::Ui::ComboBox m_antiAliasingList;
    Platform::Ui::ComboBox m_shadowList;
    Platform::Ui::ComboBox m_buttonDisplayList;
    Platform::Ui::ComboBox m_languageList;
    Platform::Ui::Slider m_cameraSpeedSlider;
};

}  // namespace Tessaly
