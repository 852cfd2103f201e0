// Fuzz target of the script machine: the input is loaded as a scene script,
// and its first two functions are started on a scene thread (one resume
// each) against a recording field map. No command may crash, read past the
// image, or keep a resume from ending (a loop ends at the runner's budget of
// commands, well within a second).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/script_fuzz_run.h"
#include "game/script/kx3_script.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    static const std::string path = FuzzSupport::scratchPath("script_run_fuzz", ".dat").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KX3App& app = ScriptFuzz::application();
    if (size > 1u << 16 || !TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    ScriptFuzz::runLoaded(app, [](ScriptScn& script) {
        return Script::Load(&script, inputPath().c_str(), 2, false) != nullptr;
    });
    return 0;
}
