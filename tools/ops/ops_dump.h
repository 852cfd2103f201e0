// What the game's own map reader builds of a description, as text.
#pragma once

#include <string>

namespace OpsTool {

// False when the file cannot be opened or the document is malformed (the
// text then still shows what was read before the fault).
bool dumpDescription(const std::string& path, bool reapply, std::string& out);

}  // namespace OpsTool
