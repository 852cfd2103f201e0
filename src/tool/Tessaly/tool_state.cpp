// The shared tool state, its published pointer and the localised texts.
#include "src/tool/Tessaly/tool_state.h"

#include "platform/ui/resources.h"
#include "src/tool/Tessaly/tool_resources.h"

#include <cstring>

namespace Tessaly {
namespace {

// Keeps one pointer to the shared state without owning it, and maps an interface language index to
// a resource language for string lookups.
ToolState* g_toolState = nullptr;

}  // namespace

void ToolState::setBuiltInValues() {
    std::memcpy(padMap, kDefaultPadMap, sizeof(padMap));
    std::memcpy(keyColumns, kDefaultKeyColumns, sizeof(keyColumns));
    captureSlot = -1;
}

ToolState* toolState() {
    return g_toolState;
}

void publishToolState(ToolState* state) {
    g_toolState = state;
}

std::uint16_t resourceLanguage(int languageIndex) {
    switch (languageIndex) {
    case 1: return 0x0404;
    case 2: return 0x0012;
    default: return 0x0011;
    }
}

bool loadLocalizedString(std::string& text, const Platform::Ui::ResourceSet& module, int id, int languageIndex) {
    return module.loadString(id, resourceLanguage(languageIndex), text);
}

std::string localizedString(int id, int languageIndex) {
    std::string text;
    // The result can be ignored: a failed lookup leaves text empty, which is the answer for a
    // missing entry.
    loadLocalizedString(text, toolResources(), id, languageIndex);
    return text;
}

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx, so only a character's first byte counts: E3
        // 81 82 gives 1.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace Tessaly
