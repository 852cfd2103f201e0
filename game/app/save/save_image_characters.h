// The saved characters of a save image as a restore reads them: each
// record's id and flag words, and its four script threads with their texts
// always terminated, since the image is a file the player can edit.
#pragma once

#include <cstdint>

#include "game/app/save/save_image_layout.h"

// Records whose flag word has this bit keep the live character's state.
inline constexpr std::uint32_t kSavedCharacterKeepsLiveState = 0x10000;
inline constexpr std::uint32_t kSavedScriptThreads = 4;

struct FSavedScriptThread {
    char scriptName[SavedScriptThread::kScriptNameSize];
    char functionName[SavedScriptThread::kFunctionNameSize];
    std::int32_t ownerKind;  // 1 own script, 2 scene script, 3 system script, 7 second script
    // Only names of more than three characters name a function to resume.
    bool resumesFunction() const;
};

// The record of saved character k (0-143), or null beyond the records.
const std::uint8_t* savedCharacterRecord(const std::uint8_t* image, std::uint32_t k);
std::uint16_t savedCharacterId(const std::uint8_t* record);
std::uint32_t savedCharacterFlags(const std::uint8_t* record);
// Thread t (0-3) of a record; false for other threads.
bool readSavedScriptThread(const std::uint8_t* record, std::uint32_t t, FSavedScriptThread* out);
