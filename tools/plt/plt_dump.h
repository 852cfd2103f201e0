// What the game's own reader makes of a plant placement file, as text.
#pragma once

#include <string>

namespace PltTool {

// The reader's result and its records; false when it refused the file.
bool dumpFile(const std::string& path, std::string& text);

}  // namespace PltTool
