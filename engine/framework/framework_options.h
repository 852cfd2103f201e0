// The framework's command-line options: window presets, multisampling,
// vsync, a host window, the command player's files, a fixed time step, a
// test number and the VR and hidden-window switches.
#pragma once

#include <cstdint>

#include "engine/framework/display_settings.h"

namespace Zizuz {
namespace PFramework {

struct StartupFlags {
    std::uint8_t usageRequested = 0;
    std::uint8_t noVr = 0;
    std::uint8_t forceVr = 0;
};

// Process-wide option values. The texts point into the argument list (just
// after the "="), which lives for the whole run.
struct FrameworkOptionValues {
    const char* commandFilePath = nullptr;
    const char* logFilePath = nullptr;
    const char* inputFilePath = nullptr;
    float timestepOption = 0.0f;
    std::int32_t testNumber = 0;
    const char* checkerBoardOption = nullptr;
    // Shared with the start-up's host scan and the window.
    std::uint32_t hostWindow = 0;
    std::uint8_t hosted = 0;
    // "-session": the logging and replay modes record and check play sessions.
    std::uint8_t playSession = 0;
    // "-dumpFrame=": the frame of a play session whose state is also dumped as text.
    std::int32_t dumpFrame = -1;
    // "-picturesOnly": the device draws only the frames of the command file's
    // pictures (the command player's showFrame).
    std::uint8_t picturesOnly = 0;
};
FrameworkOptionValues& getFrameworkOptions();
// Back to the values at start (tests and a second run in one process).
void resetFrameworkOptions();

// Examines one argument and applies it; unknown options are ignored.
void parseFrameworkOption(StartupFlags& flags, const char* argument, DisplaySettings& settings);

// The program name of the usage text: the text after the last "/" or "\".
const char* getProgramName(const char* argument0);
// Logs the three usage lines at level 2.
void logUsage(const char* argument0);

struct ResolutionPreset {
    const char* name;
    std::uint32_t outputMode;
    std::uint32_t width;
    std::uint32_t height;
};
// The first preset whose name matches regardless of case, or null.
const ResolutionPreset* findResolutionPreset(const char* name);

}  // namespace PFramework
}  // namespace Zizuz
