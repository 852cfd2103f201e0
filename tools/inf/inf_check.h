// What the game's settings reader makes of a ".inf" file: the file is read
// as the settings of a map object (active, collision on) whose model is the
// model kit with its object nodes, leg joints and collision bodies on a
// physics world, its groups assigned by node name as placing does; then the
// object's state is listed, and every line the reader logged.
#pragma once

#include <string>

namespace InfTool {

// False when the model cannot be made or the file cannot be opened (out then
// says why).
bool checkSettings(const std::string& path, std::string& out);

}  // namespace InfTool
