// Start-up and clean-up of the settings tool.
#include "src/tool/Tessaly/tessaly_app.h"

#include "platform/os/diagnostics.h"
#include "platform/os/user_folders.h"
#include "platform/ui/application.h"
#include "platform/ui/locale.h"
#include "src/tool/Tessaly/settings_storage.h"
#include "src/tool/Tessaly/setting_file.h"
#include "src/tool/Tessaly/tool_state.h"

#include <cstdio>
#include <memory>

namespace Tessaly {
namespace {

const char kUserFolder[] = "Marlok\\Quenvale_no_Torvik";

bool fits(const std::string& path) {
    return characterCount(path) + 1 <= kMaxPathCharacters;
}

std::string formatWithPath(const std::string& format, const std::string& path) {
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, path);
    }
    return text;
}

}  // namespace

bool userFilePaths(std::string& folder, std::string& settingPath, std::string& assignPath) {
    folder.clear();
    settingPath.clear();
    assignPath.clear();
    std::string f, s, a;
    if (!Platform::savedGamesPath(kUserFolder, f) || !Platform::savedGamesPath("Marlok\\Quenvale_no_Torvik\\setting.bin", s) ||
        !Platform::savedGamesPath("Marlok\\Quenvale_no_Torvik\\oskvar.bin", a)) {
        return false;
    }
    // A path is never cut to fit; one that does not fit is refused whole.
    if (!fits(f) || !fits(s) || !fits(a)) {
        return false;
    }
    folder = f;
    settingPath = s;
    assignPath = a;
    return true;
}

bool CTessalyApp::initInstance(const ToolEnvironment& environment, int& status) {
    status = 0;
    if (!Platform::Ui::initialize()) {
        std::fprintf(stderr, "Tessaly: no display to show the settings on\n");
        status = 1;
        return false;
    }

    auto state = std::make_unique<ToolState>();
    state->setBuiltInValues();
    state->localeName = Platform::Ui::userLocaleName();
    if (state->localeName.size() > 84) {
        state->localeName.resize(84);
    }
    publishToolState(state.get());

    std::string folder;
    if (!userFilePaths(folder, state->settingPath, state->assignPath)) {
        // Without a usable per-user folder nothing can be saved: refuse
        // before the player edits anything, and write nothing.
        std::string shown;
        Platform::savedGamesPath(kUserFolder, shown);
        const int language = defaultLanguageForLocale(state->localeName);
        Platform::Ui::messageBox(nullptr, formatWithPath(localizedString(260, language), shown), "",
                                 Platform::kMessageBoxOk | Platform::kMessageBoxIconError);
        publishToolState(nullptr);
        status = 1;
        return false;
    }
    if (!folderExists(folder)) {
        // Failing here is silent: saving then fails as each file's writer says.
        createFolder(folder);
    }

    {
        CTessalyDlg dialog(environment);
        dialog.doModal();
    }

    publishToolState(nullptr);
    state->poller.releaseInputDevices();
    return false;
}

}  // namespace Tessaly
