// A refusal of the font tools: the reason goes to the caller that asks for it.
#pragma once

#include <string>

namespace ItfTool {

inline bool fail(std::string* problem, const std::string& what) {
    if (problem != nullptr) {
        *problem = what;
    }
    return false;
}

}  // namespace ItfTool
