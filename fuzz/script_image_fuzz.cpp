// Fuzz target of the script loader: the input is a compiled script file
// (bare or in the enciphered container). It is loaded, every function is
// looked up by name and by index, and the first two functions then run as
// the script machine's target runs them. Nothing may be read past the image.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/script_fuzz_run.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    static const std::string path = FuzzSupport::scratchPath("script_image_fuzz", ".dat").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KX3App& app = ScriptFuzz::application();
    if (size > 1u << 20 || !TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    ScriptFuzz::runLoaded(app, [](ScriptScn& script) {
        if (Script::Load(&script, inputPath().c_str(), 2, true) == nullptr) {
            return false;
        }
        const std::uint32_t names = ScriptImage::nameCount(script.m_image);
        const std::uint32_t entries = ScriptImage::functionTableSize(script.m_image) / 4;
        for (std::uint32_t index = 0; index <= names && index < 4096; ++index) {
            const char* name = ScriptImage::functionName(script.m_image, index);
            if (name != nullptr) {
                findFunctionIndex(script.m_image, name);
                script.hasFunction(name);
                script.findFunction(name);
            }
        }
        for (std::uint32_t index = 0; index <= entries && index < 4096; ++index) {
            script.getFunctionCode(static_cast<std::int32_t>(index), "fuzz");
        }
        return true;
    });
    return 0;
}
