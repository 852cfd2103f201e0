// The system script of the demo: the functions native code calls by name,
// each returning at once.
#pragma once

#include <string>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr const char* kDemoSystemFunctions[] = {"FC_EventLast", "FC_SetCookCharFlag", "FC_EventFinalize"};

// The assembler's source of the script.
std::string systemScriptSource();
// The compiled image; false with the assembler's message.
bool buildSystemScript(Bytes& image, std::string* problem);

}  // namespace DemoTool
