// Fuzz target of the program's command line: the input is split into
// arguments at line ends and zero bytes (at most 64 of them), which go
// through the framework's options one by one and then through the game's.
// Whatever they say, the auto-load slot names a save slot or none, the next
// map's name stays within its field, and the framework's texts point into
// the arguments.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/framework/display_settings.h"
#include "engine/framework/framework_options.h"
#include "framework/app/save_slot_files.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"

namespace {

constexpr std::size_t kMostArguments = 64;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Whether the text lies inside one of the arguments (or is null).
bool pointsIntoArguments(const char* text, const std::vector<std::string>& arguments) {
    if (text == nullptr) {
        return true;
    }
    return std::any_of(arguments.begin(), arguments.end(), [text](const std::string& argument) {
        return text >= argument.data() && text <= argument.data() + argument.size();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static KX3App app;
    (void)started;
    if (size > 1u << 16) {
        return 0;
    }
    std::vector<std::string> arguments{"korvane"};
    std::string current;
    for (std::size_t n = 0; n <= size && arguments.size() < kMostArguments; ++n) {
        if (n == size || data[n] == '\n' || data[n] == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[n]));
        }
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }

    Zizuz::PFramework::resetFrameworkOptions();
    Zizuz::PFramework::StartupFlags flags;
    Zizuz::PFramework::DisplaySettings settings;
    for (std::size_t n = 1; n < argv.size(); ++n) {
        Zizuz::PFramework::parseFrameworkOption(flags, argv[n], settings);
    }
    const Zizuz::PFramework::FrameworkOptionValues& options = Zizuz::PFramework::getFrameworkOptions();
    check(pointsIntoArguments(options.commandFilePath, arguments));
    check(pointsIntoArguments(options.logFilePath, arguments));
    check(pointsIntoArguments(options.inputFilePath, arguments));
    check(pointsIntoArguments(options.checkerBoardOption, arguments));

    app.setAutoLoadSlot(-1);
    app.setNextMapName("");
    app.parseCommandLine(argv.data(), static_cast<std::uint32_t>(argv.size()));
    const std::int16_t slot = app.getAutoLoadSlot();
    check(slot == -1 || isValidSaveNumber(slot));
    check(std::memchr(app.getNextMapName(), '\0', 8) != nullptr);
    Zizuz::PFramework::resetFrameworkOptions();
    return 0;
}
