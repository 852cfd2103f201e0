// Reading saved characters and their script threads.
#include "game/app/save/save_image_characters.h"

#include <cstring>

#include "game/app/save/save_image_bytes.h"

// Gives a restore access to the character records inside a save image, by index and then by field
// offset. A record pointer points into the image, so it is valid only as long as the image is.
// Script threads are copied out with their texts terminated, which the length test on the function
// name relies on.
bool FSavedScriptThread::resumesFunction() const { return std::strlen(functionName) > 3; }

const std::uint8_t* savedCharacterRecord(const std::uint8_t* image, std::uint32_t k) {
    return k < kSavedCharacterMax ? image + SaveImage::kSavedCharacters.offset + k * kSavedCharacterSize : nullptr;
}

std::uint16_t savedCharacterId(const std::uint8_t* record) {
    return SaveBytes::getU16(record + SavedCharacter::kCharacterId);
}

std::uint32_t savedCharacterFlags(const std::uint8_t* record) {
    return SaveBytes::getU32(record + SavedCharacter::kFlags);
}

// When this returns false, out is left untouched. The record itself is not tested, so a null from
// savedCharacterRecord must be caught before the call.
bool readSavedScriptThread(const std::uint8_t* record, std::uint32_t t, FSavedScriptThread* out) {
    if (t >= kSavedScriptThreads || out == nullptr) {
        return false;
    }
    const std::uint8_t* thread = record + SavedCharacter::kThreads + t * kSavedScriptThreadSize;
    SaveBytes::getText(thread + SavedScriptThread::kScriptName, SavedScriptThread::kScriptNameSize, out->scriptName);
    SaveBytes::getText(thread + SavedScriptThread::kFunctionName, SavedScriptThread::kFunctionNameSize,
                       out->functionName);
    out->ownerKind = SaveBytes::getI32(thread + SavedScriptThread::kOwnerKind);
    return true;
}
