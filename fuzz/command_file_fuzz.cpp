// Fuzz target of the command player: the input up to its first "\n---\n" is a
// command file, the rest the recorded input that "InputSource" loads. The
// player runs until the file ends or a bounded number of passes; no command
// may crash, hang or write past its fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/framework_fuzz_application.h"

namespace {
constexpr int kPassLimit = 400;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FrameworkFuzz::FuzzApplication& app = FrameworkFuzz::application();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n---\n");
    const std::string commands = input.substr(0, split);
    FrameworkFuzz::recordedText() = split != std::string::npos ? input.substr(split + 5) : std::string();
    FrameworkFuzz::installScript(app, commands.data(), commands.size());
    for (int pass = 0; pass < kPassLimit; ++pass) {
        if (Zizuz::PFramework::runCommandFrame(app) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    FrameworkFuzz::resetApplication(app);
    return 0;
}
