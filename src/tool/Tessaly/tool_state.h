// The state every dialog of the settings tool shares, the interface languages
// and the loading of localised texts.
#pragma once

#include "src/tool/Tessaly/input_poller.h"
#include "src/tool/Tessaly/key_name_table.h"

#include <cstdint>
#include <string>

namespace Platform::Ui {
class Dialog;
class ResourceSet;
}  // namespace Platform::Ui

namespace Tessaly {

// Paths hold at most this many characters, the terminator included.
constexpr std::size_t kMaxPathCharacters = 260;

struct ToolState {
    Platform::Ui::Dialog* ownerWindow = nullptr;  // never set
    std::string settingPath;
    std::string assignPath;
    std::uint8_t padMap[kPadSlotCount] = {};
    std::uint8_t keyColumns[kKeyColumnCount][kActionCount] = {};
    std::int32_t captureSlot = -1;
    std::string localeName;
    InputPoller poller;
    int snapshotIndex = 0;
    std::uint32_t padMasks[2] = {};
    std::uint8_t keyboardStates[2][256] = {};

    // The built-in values: default pad map and key columns, no capture.
    void setBuiltInValues();
};

// The process-wide state, null before start-up built it and after the main
// dialog closed.
ToolState* toolState();
void publishToolState(ToolState* state);

// The resource language of an interface language index: 0 Japanese, 1
// Traditional Chinese (Taiwan), 2 Korean; any other index Japanese.
std::uint16_t resourceLanguage(int languageIndex);

// String-table entry `id` in the language; false, with `text` unchanged, when
// it is missing or empty.
bool loadLocalizedString(std::string& text, const Platform::Ui::ResourceSet& module, int id, int languageIndex);
// The entry, or an empty text when it is missing.
std::string localizedString(int id, int languageIndex);

// Characters of a UTF-8 text (code points).
std::size_t characterCount(const std::string& text);

}  // namespace Tessaly
