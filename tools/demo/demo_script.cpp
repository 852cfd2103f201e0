#include "tools/demo/demo_script.h"

#include "tools/script/script_assembler.h"

namespace DemoTool {

std::string systemScriptSource() {
    std::string source = ".script system\n";
    std::uint32_t label = 0;
    for (const char* name : kDemoSystemFunctions) {
        source += ".function \"" + std::string(name) + "\" @f" + std::to_string(label++) + "\n";
    }
    for (std::uint32_t n = 0; n < label; ++n) {
        source += "f" + std::to_string(n) + ":\n  return\n";
    }
    return source;
}

bool buildSystemScript(Bytes& image, std::string* problem) {
    return ScriptTool::assemble(systemScriptSource(), image, problem);
}

}  // namespace DemoTool
