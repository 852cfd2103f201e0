// The save image block: made zeroed in the engine heap (never on the stack),
// its 16-byte header, the hash that seals it, and the check that refuses a
// damaged or foreign image with a log line.
#pragma once

#include <cstdint>

#include "game/app/save/save_image_layout.h"

// A zeroed image of kSaveImageSize bytes, or null when memory is short; freed
// with releaseSaveImage.
std::uint8_t* createSaveImage();
void releaseSaveImage(std::uint8_t* image);

// The name hash over bytes 0x10 to the end, its register seeded with that
// byte count.
std::uint32_t computeSaveImageHash(const std::uint8_t* image);
// Writes version, format tag and size.
void writeSaveImageHeader(std::uint8_t* image);
// Stores the hash at 0x0C; the last step of every build.
void sealSaveImage(std::uint8_t* image);

enum class SaveImageCheck {
    Ok,
    TooShort,      // fewer bytes than an image
    NewerVersion,  // version above the one this program writes
    WrongFormat,   // format tag or size field differ
    HashMismatch,  // the bytes after the header were changed
};
// Whether size bytes at image hold a whole image this program can restore;
// every refusal is logged with its reason.
SaveImageCheck checkSaveImage(const std::uint8_t* image, std::uint32_t size);
