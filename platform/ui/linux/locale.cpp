// The user's locale name on Linux.
// Implements: LC_ALL, then LC_MESSAGES, then LANG, in the system's "ll-CC" form.
// Does not: read the desktop's own language settings.
#include "platform/ui/locale.h"

#include <cstdlib>

namespace Platform::Ui {

std::string userLocaleName() {
    const char* value = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') break;
        value = nullptr;
    }
    if (value == nullptr) {
        return "";
    }
    std::string name = value;
    std::size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos) {
        name.erase(cut);
    }
    if (name == "C" || name == "POSIX") {
        return "";
    }
    for (char& c : name) {
        if (c == '_') c = '-';
    }
    return name;
}

}  // namespace Platform::Ui
