// The main settings dialog.
#include "src/tool/Tessaly/tessaly_dlg.h"

#include "platform/os/process.h"
#include "src/tool/Tessaly/game_assign_dlg.h"
#include "src/tool/Tessaly/game_pad_dlg.h"
#include "src/tool/Tessaly/tool_resources.h"
#include "src/tool/Tessaly/tool_state.h"

#include <cmath>

namespace Tessaly {
namespace {

// Moves the settings between the settings file, m_fields and the controls. On opening, the file is
// read into the fields, the fields are shown, and the machine check follows. Edits stay in the
// controls until readControls copies them back, which happens on a language change and before a
// write. List selections are mere indexes, so reading them back relies on the same tables, and the
// same m_displayModes, that filled the lists.
enum ControlId : int {
    kSaveAndExit = 3,
    kScreenModeList = 1000,
    kFrameRateList = 1001,
    kResolutionList = 1002,
    kAntiAliasingList = 1003,
    kShadowList = 1004,
    kButtonDisplayList = 1005,
    kPadDialogButton = 1006,
    kKeyDialogButton = 1007,
    kLanguageList = 1008,
    kVerticalSync = 1009,
    kMouseCamera = 1010,
    kCameraSpeedSlider = 1011,
    kSkipLogos = 1012,
    kSkipOpening = 1013,
    kSkipAllMovies = 1014,
    kSsao = 1015,
    kTurboOnlyWhileHeld = 1016,
    kNoMotionBlur = 1017,
    kFixedCamera = 1018,
    kMouseCapture = 1019,
    kCameraSpeedLabel = 1047,
    kPresetLow = 1125,
    kPresetMiddle = 1126,
    kPresetHigh = 1127,
    kPresetHighest = 1129,
};

// One list row: the number of its text and the value kept in the fields. A row's place in its
// table is also its index in the combo box.
struct Choice {
    int text;
    std::int32_t value;
};

// Values need not follow the index: the second row here has index 1 but stores 3, so a selection
// must go through the table.
const Choice kScreenModes[] = {{137, 1}, {139, 3}};
const Choice kFrameRates[] = {{154, 1}, {155, 2}};
const Choice kAntiAliasing[] = {{160, 1}, {164, 2}, {161, 3}, {162, 4}, {163, 5}};
const Choice kShadows[] = {{167, 1}, {168, 2}, {169, 3}, {170, 4}};

// Texts of the group boxes, labels, check boxes and buttons.
const struct {
    int control;
    int text;
} kControlTexts[] = {
    {1128, 248}, {1039, 135}, {1042, 136}, {1043, 153}, {1044, 141}, {1045, 159}, {1040, 165}, {1041, 166},
    {1049, 171}, {1046, 172}, {1048, 180}, {1050, 131}, {1009, 140}, {1015, 247}, {1017, 254},
    {1006, 176}, {1007, 177}, {1010, 178}, {1047, 179}, {1019, 255}, {1018, 256}, {1016, 253},
    {1012, 181}, {1013, 182}, {1014, 183}, {1, 184}, {2, 185}, {3, 186},
    {1125, 249}, {1126, 250}, {1127, 251}, {1129, 252},
};

// Rebuilds the list from the table and selects the row whose value equals the field; a value found
// in no row selects the first. With the anti-aliasing table, a field of 3 selects index 2.
template <std::size_t N>
void fillChoices(Platform::Ui::ComboBox& list, const Choice (&choices)[N], std::int32_t field, int language) {
    list.resetContent();
    int selection = 0;
    for (std::size_t i = 0; i < N; ++i) {
        list.addString(localizedString(choices[i].text, language));
        if (choices[i].value == field) selection = static_cast<int>(i);
    }
    list.setCurSel(selection);
}

template <std::size_t N>
std::int32_t chosenValue(const Platform::Ui::ComboBox& list, const Choice (&choices)[N]) {
    // The inverse of fillChoices. A negative index or one past the table gives the first row's
    // value, so for the screen modes index 1 gives 3 and -1 gives 1.
    const int selection = list.getCurSel();
    return choices[selection >= 0 && selection < static_cast<int>(N) ? selection : 0].value;
}

}  // namespace

bool gameProgramPath(const std::string& programFolder, std::string& path) {
    std::string folder = programFolder;
    if (folder.empty()) {
        char ownPath[4096];
        if (Platform::getExecutablePath(ownPath, sizeof(ownPath)) == 0) {
            return false;
        }
        const std::string own(ownPath);
        // The + 1 makes the limit exclusive: a path of exactly kMaxPathCharacters characters is
        // refused.
        if (characterCount(own) + 1 > kMaxPathCharacters) {
            return false;
        }
        const std::size_t slash = own.find_last_of('/');
        if (slash == std::string::npos) {
            return false;
        }
        // Keeps the part before the last slash, so a tool at /opt/tool/app leads to
        // /opt/tool/bin/Win64/korvane.
        folder = own.substr(0, slash);
    }
    path = folder + "/bin/Win64/korvane";
    if (characterCount(path) + 1 > kMaxPathCharacters) {
        // An overlong path is not handed back; the earlier failures return without touching the
        // caller's string.
        path.clear();
        return false;
    }
    return true;
}

// The environment is held by reference, so it must outlive the dialog.
CTessalyDlg::CTessalyDlg(const ToolEnvironment& environment)
    : Dialog(toolResources(), kTemplateId), m_environment(environment) {}

// Ties the list and slider members to their control numbers. Check boxes have no member and are
// reached by number through setCheck and isChecked.
void CTessalyDlg::doDataExchange() {
    bindControl(kScreenModeList, m_screenModeList);
    bindControl(kFrameRateList, m_frameRateList);
    bindControl(kResolutionList, m_resolutionList);
    bindControl(kAntiAliasingList, m_antiAliasingList);
    bindControl(kShadowList, m_shadowList);
    bindControl(kButtonDisplayList, m_buttonDisplayList);
    bindControl(kLanguageList, m_languageList);
    bindControl(kCameraSpeedSlider, m_cameraSpeedSlider);
}

void CTessalyDlg::readSettingFile() {
    ToolState* state = toolState();
    // The qualified name is needed because this member function hides the free function of the
    // same name. Without a published tool state the path and the locale name are both empty.
    m_fields = Tessaly::readSettingFile(state != nullptr ? state->settingPath : std::string(),
                                        state != nullptr ? state->localeName : std::string());
    m_language = m_fields.language;
}

void CTessalyDlg::writeSettingFile() {
    // The controls are read first so that the file gets what the dialog shows. This refreshes the
    // fields even when no tool state is published and nothing is written.
    readControls();
    if (ToolState* state = toolState()) {
        Tessaly::writeSettingFile(state->settingPath, m_fields);
    }
}

// Runs on opening and again after a language change or a preset, so each list is emptied before it
// is filled; otherwise its rows would double.
void CTessalyDlg::fillControls() {
    const int language = m_language;
    setCaption(localizedString(130, language));
    for (const auto& entry : kControlTexts) {
        setItemText(entry.control, localizedString(entry.text, language));
    }
    fillChoices(m_screenModeList, kScreenModes, m_fields.screenMode, language);
    fillChoices(m_frameRateList, kFrameRates, m_fields.frameRate, language);
    fillChoices(m_antiAliasingList, kAntiAliasing, m_fields.antiAliasing, language);
    fillChoices(m_shadowList, kShadows, m_fields.shadowResolution, language);
    setCheck(kVerticalSync, m_fields.verticalSync);

    // The rows are added in the order of m_displayModes, which is kept because readControls uses
    // the selected index to look up the width and height.
    m_displayModes = buildDisplayModeList(m_environment.displayModes ? m_environment.displayModes()
                                                                     : Platform::Ui::primaryDisplayModes());
    m_resolutionList.resetContent();
    for (const DisplayMode& mode : m_displayModes) {
        m_resolutionList.addString(displayModeText(mode));
    }
    int desktopWidth = 0, desktopHeight = 0;
    if (!(m_environment.desktopSize ? m_environment.desktopSize(desktopWidth, desktopHeight)
                                    : Platform::Ui::desktopSize(desktopWidth, desktopHeight))) {
        // A failed query may have set one of the two sizes, so both go back to 0 before the
        // selection is made.
        desktopWidth = desktopHeight = 0;
    }
    m_resolutionList.setCurSel(selectDisplayMode(m_displayModes, m_fields.width, m_fields.height, desktopWidth, desktopHeight));

    m_buttonDisplayList.resetContent();
    for (int text : {173, 174, 175}) {
        m_buttonDisplayList.addString(localizedString(text, language));
    }
    // The field counts from 1 and the list from 0: a stored 2 selects index 1, and readControls
    // adds the 1 again.
    m_buttonDisplayList.setCurSel(m_fields.buttonDisplay - 1);

    setCheck(kMouseCamera, m_fields.mouseCamera);
    // The slider works in fifths, so its range of 2 to 25 stands for speeds of 0.4 to 5.0. A speed
    // of 3.0 becomes position 15. The cast drops any remainder: 3.1 also becomes 15 and is read
    // back as 3.0.
    m_cameraSpeedSlider.setRange(2, 25);
    m_cameraSpeedSlider.setPos(static_cast<int>(m_fields.cameraSpeed * 5.0f));
    enableItem(kCameraSpeedSlider, m_fields.mouseCamera);
    enableItem(kCameraSpeedLabel, m_fields.mouseCamera);
    enableItem(kMouseCapture, m_fields.mouseCamera);

    m_languageList.resetContent();
    for (int text : {132, 133, 134}) {
        m_languageList.addString(localizedString(text, language));
    }
    // The language value is used directly as the index, so the order of the three texts above must
    // follow the language numbers 0, 1 and 2.
    m_languageList.setCurSel(m_fields.language);

    setCheck(kSkipLogos, m_fields.skipLogos);
    setCheck(kSkipOpening, m_fields.skipOpening);
    setCheck(kSkipAllMovies, m_fields.skipAllMovies);
    setCheck(kSsao, m_fields.ssao);
    setCheck(kTurboOnlyWhileHeld, m_fields.turboOnlyWhileHeld);
    setCheck(kNoMotionBlur, m_fields.noMotionBlur);
    setCheck(kMouseCapture, m_fields.mouseCapture);
    setCheck(kFixedCamera, m_fields.fixedCamera);
}

void CTessalyDlg::readControls() {
    const int language = m_languageList.getCurSel();
    m_fields.language = language >= 0 ? language : 0;
    m_fields.mouseCamera = isChecked(kMouseCamera);
    m_fields.mouseCapture = isChecked(kMouseCapture);
    m_fields.cameraSpeed = static_cast<float>(m_cameraSpeedSlider.getPos() / 5.0);
    m_fields.screenMode = chosenValue(m_screenModeList, kScreenModes);
    m_fields.frameRate = chosenValue(m_frameRateList, kFrameRates);
    m_fields.antiAliasing = chosenValue(m_antiAliasingList, kAntiAliasing);
    m_fields.shadowResolution = chosenValue(m_shadowList, kShadows);
    const int buttonDisplay = m_buttonDisplayList.getCurSel();
    m_fields.buttonDisplay = (buttonDisplay >= 0 ? buttonDisplay : 0) + 1;
    // resolutionForIndex gives no size for index 0; the chosen size is carried by width and height
    // instead.
    m_fields.resolutionIndex = 0;
    m_fields.verticalSync = isChecked(kVerticalSync);
    m_fields.skipLogos = isChecked(kSkipLogos);
    m_fields.skipOpening = isChecked(kSkipOpening);
    m_fields.skipAllMovies = isChecked(kSkipAllMovies);
    m_fields.ssao = isChecked(kSsao);
    const int mode = m_resolutionList.getCurSel();
    // Without a valid selection the width and height keep their earlier values.
    if (mode >= 0 && mode < static_cast<int>(m_displayModes.size())) {
        m_fields.width = m_displayModes[static_cast<std::size_t>(mode)].width;
        m_fields.height = m_displayModes[static_cast<std::size_t>(mode)].height;
    }
    m_fields.turboOnlyWhileHeld = isChecked(kTurboOnlyWhileHeld);
    m_fields.noMotionBlur = isChecked(kNoMotionBlur);
    m_fields.fixedCamera = isChecked(kFixedCamera);
}

// The order matters: reading the file sets m_language, which both the control texts and the
// warning of the check need.
bool CTessalyDlg::onInitDialog() {
    setIcon(kIconId);
    readSettingFile();
    fillControls();
    runSystemCheck(*this, m_language, m_environment.systemFacts ? m_environment.systemFacts() : readSystemFacts());
    return true;
}

// Sets the five fields of the matching row and shows all fields again; a button in no row changes
// nothing. The middle preset, for example, sets the frame rate to 2, which selects index 1 of its
// list. Nothing reaches the file until a save.
void CTessalyDlg::applyPreset(int button) {
    const struct {
        int button;
        std::int32_t frameRate, antiAliasing, shadow;
        bool ssao, noMotionBlur;
    } kPresets[] = {
        {kPresetLow, 1, 1, 1, false, true},
        {kPresetMiddle, 2, 2, 2, false, false},
        {kPresetHigh, 2, 4, 3, true, false},
        {kPresetHighest, 2, 5, 4, true, false},
    };
    for (const auto& preset : kPresets) {
        if (preset.button == button) {
            m_fields.frameRate = preset.frameRate;
            m_fields.antiAliasing = preset.antiAliasing;
            m_fields.shadowResolution = preset.shadow;
            m_fields.ssao = preset.ssao;
            m_fields.noMotionBlur = preset.noMotionBlur;
            fillControls();
        }
    }
}

void CTessalyDlg::startGame() {
    std::string path;
    // A missing game, or one that cannot be started, is not reported.
    if (gameProgramPath(m_environment.programFolder, path)) {
        Platform::startProgram(path.c_str());
    }
}

bool CTessalyDlg::onCommand(int controlId, int notification) {
    using Platform::Ui::kNotifyClicked;
    using Platform::Ui::kNotifySelectionChanged;
    if (notification == kNotifySelectionChanged && controlId == kLanguageList) {
        // The controls are read before they are refilled, so that edits made so far survive the
        // change of language. This also brings the new language into m_fields, from where it must
        // reach m_language before fillControls picks the texts.
        readControls();
        m_language = m_fields.language;
        fillControls();
        return true;
    }
    if (notification != kNotifyClicked) {
        return false;
    }
    switch (controlId) {
    case kSaveAndExit:
        writeSettingFile();
        endDialog(kSaveAndExit);
        return true;
    case kPresetLow:
    case kPresetMiddle:
    case kPresetHigh:
    case kPresetHighest:
        applyPreset(controlId);
        return true;
    case kPadDialogButton: {
        // The dialog gets the language now on show, even if it has not been saved yet.
        CGamePadDlg dialog(m_language);
        dialog.doModal(this);
        return true;
    }
    case kKeyDialogButton: {
        CGameAssignDlg dialog(m_language);
        dialog.doModal(this);
        return true;
    }
    default:
        return Dialog::onCommand(controlId, notification);
    }
}

// The write comes before the start so that it has finished when the game program begins. The
// dialog then closes whether or not a program was started.
void CTessalyDlg::onOk() {
    writeSettingFile();
    startGame();
    endDialog(Platform::Ui::kResultOk);
}

// Skips writeSettingFile, so a language or preset chosen in this dialog is dropped with it.
void CTessalyDlg::onCancel() {
    endDialog(Platform::Ui::kResultCancel);
}

}  // namespace Tessaly
