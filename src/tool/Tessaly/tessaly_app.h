// The settings tool's application: start-up, the per-user folder and the two
// file paths, the main dialog, and the clean-up afterwards.
#pragma once

#include "src/tool/Tessaly/tessaly_dlg.h"

#include <string>

namespace Tessaly {

// The per-user folder and the two file paths below the Saved Games folder.
// False when the Saved Games folder is unknown or a path would pass 260
// characters; the paths are then empty.
bool userFilePaths(std::string& folder, std::string& settingPath, std::string& assignPath);

class CTessalyApp {
public:
    // Runs start-up, the main dialog and clean-up. Always false: the program
    // ends once the main dialog has closed. `status` is the program's exit code
    // (non-zero when the tool could not run).
    bool initInstance(const ToolEnvironment& environment, int& status);
};

}  // namespace Tessaly
