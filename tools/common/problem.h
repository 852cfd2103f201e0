// How the writers of tools/ report what stopped them.
#pragma once

#include <string>

namespace ZizuzTools {

// Keeps what went wrong for a caller that asks (problem not null); false,
// for the caller to return.
inline bool fail(std::string* problem, const std::string& what) {
    if (problem != nullptr) {
        *problem = what;
    }
    return false;
}

}  // namespace ZizuzTools
