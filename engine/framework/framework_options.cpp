// The framework's command-line options.
#include "engine/framework/framework_options.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/ascii_case.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace PFramework {

namespace {

// The one copy in the process: parseFrameworkOption writes it, and getFrameworkOptions hands out a
// reference to it, not a copy.
FrameworkOptionValues s_options;

// The "i" and "p" names of one height carry the same mode and size, so for 480, 576, 720 and 1080
// the suffix changes nothing.
constexpr ResolutionPreset kPresets[] = {
    {"480i", 0, 720, 480},     {"480p", 0, 720, 480},     {"576i", 1, 720, 576},    {"576p", 1, 720, 576},
    {"720i", 2, 1280, 720},    {"720p", 2, 1280, 720},    {"1080i", 3, 1920, 1080}, {"1080p", 3, 1920, 1080},
    {"2160p", 11, 3840, 2160}, {"664p", 13, 1176, 664},   {"768p", 14, 1360, 768},  {"768p_2", 15, 1366, 768},
    {"900p", 16, 1600, 900},   {"1152p", 17, 2048, 1152}, {"1440p", 5, 2560, 1440},
};

// Returns the text after the prefix, or null when the name does not begin with it. "script=" alone
// gives an empty text, not null, so its branch is still taken. Case matters here, unlike in the
// preset names.
const char* afterPrefix(const char* name, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    return std::strncmp(name, prefix, length) == 0 ? name + length : nullptr;
}

void applyResolution(const char* value, DisplaySettings& settings) {
    // Kept so that only a side that really changes is logged: going from 720x480 to "576p" reports
    // the height alone.
    const std::uint32_t oldWidth = settings.width;
    const std::uint32_t oldHeight = settings.height;
    if (const ResolutionPreset* preset = findResolutionPreset(value)) {
        settings.width = preset->width;
        settings.height = preset->height;
        settings.outputMode = preset->outputMode;
    } else {
        // An unknown name leaves width, height and output mode as they were, so neither of the
        // messages below follows.
        logPrintf(1, "The window output resolution is unsupported\n");
    }
    if (settings.width != oldWidth) {
        logPrintf(0,
                  "The window width has been changed from %d to %d due to the \"resolution\" command line argument\n",
                  static_cast<int>(oldWidth), static_cast<int>(settings.width));
    }
    if (settings.height != oldHeight) {
        logPrintf(0,
                  "The window height has been changed from %d to %d due to the \"resolution\" command line argument\n",
                  static_cast<int>(oldHeight), static_cast<int>(settings.height));
    }
}

}  // namespace

FrameworkOptionValues& getFrameworkOptions() { return s_options; }

// Assigning a fresh object brings back the member initialisers, so a new field with an initialiser
// is reset without a change here.
void resetFrameworkOptions() { s_options = FrameworkOptionValues(); }

const ResolutionPreset* findResolutionPreset(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const ResolutionPreset& preset : kPresets) {
        // The whole name has to match apart from case: "1080P" finds "1080p", and "768p_2" is not
        // taken for "768p".
        if (compareFoldingAsciiCase(preset.name, name) == 0) {
            return &preset;
        }
    }
    return nullptr;
}

// Results go to three places: the help and VR switches to flags, the window's values to settings
// and the rest to s_options. Nothing is reset first, so values from earlier calls stay until an
// option overwrites them.
void parseFrameworkOption(StartupFlags& flags, const char* argument, DisplaySettings& settings) {
    // Both "-novr" and "/novr" pass; an empty argument stops here too, as its first character is
    // the terminator.
    if (argument == nullptr || (argument[0] != '-' && argument[0] != '/')) {
        return;
    }
    const char* name = argument + 1;
    if (std::strcmp(name, "h") == 0 || std::strcmp(name, "help") == 0 || std::strcmp(name, "?") == 0) {
        flags.usageRequested = 1;
        return;
    }
    if (std::strcmp(name, "novr") == 0) {
        flags.noVr = 1;
        return;
    }
    if (std::strcmp(name, "forcevr") == 0) {
        flags.forceVr = 1;
        return;
    }
    // Each condition stores the text after the "=" in value, and the first match ends the chain.
    // No name here is the beginning of another, so the order of the branches does not matter.
    const char* value = nullptr;
    if ((value = afterPrefix(name, "10bitoutput=")) != nullptr) {
        // Text that does not start with a number reads as 0, which turns the option off.
        settings.tenBitOutput = std::atoi(value) != 0 ? 1 : 0;
    } else if ((value = afterPrefix(name, "script=")) != nullptr) {
        s_options.commandFilePath = value;
    } else if ((value = afterPrefix(name, "log=")) != nullptr) {
        s_options.logFilePath = value;
    } else if ((value = afterPrefix(name, "input=")) != nullptr) {
        s_options.inputFilePath = value;
    } else if ((value = afterPrefix(name, "timestep=")) != nullptr) {
        // Text that is no number gives 0, the same value as when the option is not given.
        s_options.timestepOption = static_cast<float>(std::atof(value));
    } else if ((value = afterPrefix(name, "checkerBoard=")) != nullptr) {
        s_options.checkerBoardOption = value;
    } else if ((value = afterPrefix(name, "resolution=")) != nullptr) {
        applyResolution(value, settings);
    } else if ((value = afterPrefix(name, "msaa=")) != nullptr) {
        const std::uint32_t old = settings.sampleCount;
        settings.sampleCount = static_cast<std::uint32_t>(std::atoi(value));
        if (settings.sampleCount != old) {
            logPrintf(0,
                      "The number of MSAA samples has been changed from %d to %d due to the \"msaa\" command line "
                      "argument\n",
                      static_cast<int>(old), static_cast<int>(settings.sampleCount));
        }
    } else if ((value = afterPrefix(name, "vsync=")) != nullptr) {
        const std::uint8_t old = settings.vsync;
        settings.vsync = std::atoi(value) != 1 ? 1 : 0;
        if (settings.vsync != old) {
            logPrintf(0, "V sync has been toggled due to the \"vsync\" command line argument (now %s)\n",
                      settings.vsync != 0 ? "ON" : "OFF");
        }
    } else if ((value = afterPrefix(name, "host=")) != nullptr) {
        s_options.hostWindow = static_cast<std::uint32_t>(std::atoi(value));
    } else if (afterPrefix(name, "hidden") != nullptr) {
        settings.hidden = 1;
    } else if ((value = afterPrefix(name, "testNum=")) != nullptr) {
        s_options.testNumber = std::atoi(value);
    } else if (std::strcmp(name, "session") == 0) {
        s_options.playSession = 1;
    } else if ((value = afterPrefix(name, "dumpFrame=")) != nullptr) {
        // The default is -1, so frame 0 can be told from an option that was not given.
        s_options.dumpFrame = std::atoi(value);
    } else if (std::strcmp(name, "picturesOnly") == 0) {
        s_options.picturesOnly = 1;
    }
}

// Null gives an empty text, so the result can go straight into a "%s". Either separator counts,
// and the last one wins: "C:\tools/demo.exe" gives "demo.exe". The result points into the
// argument.
const char* getProgramName(const char* argument0) {
    if (argument0 == nullptr) {
        return "";
    }
    const char* name = argument0;
    for (const char* c = argument0; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

void logUsage(const char* argument0) {
    logPrintf(2, "Usage: %s -resolution=<resolution> -msaa=<msaa> -vsync<vsync> -host=<host> -script=<C:\\script.txt>\n",
              getProgramName(argument0));
    logPrintf(2, "-? -help\n");
    logPrintf(2, "\n");
}

}  // namespace PFramework
}  // namespace Zizuz
