// The scenario flags, works and menu-character flags as a save image holds
// them: bits and values read and changed in place, and the refresh that
// copies the live flags over the image's.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kSaveImageFlagCount = 37888;
inline constexpr std::uint32_t kSaveImageWorkCount = 512;
inline constexpr std::uint32_t kMenuChrFlagSets = 3;
inline constexpr std::uint32_t kMenuChrFlagCharacters = 64;

// Flag numbers of 37,888 and more lie outside the image's flags: they read
// as clear, and changing them is refused with a log line.
bool checkSaveImageFlag(const std::uint8_t* image, std::uint32_t flag);
void setSaveImageFlag(std::uint8_t* image, std::uint32_t flag);
void clearSaveImageFlag(std::uint8_t* image, std::uint32_t flag);
// Works 0-511 of the image; 0 for others.
std::int32_t getSaveImageWork(const std::uint8_t* image, std::uint32_t work);
// Copies the live flags (4,736 bytes) over the image's, keeping the image's
// flags 0-255 (they belong to the map it was saved on), and the three live
// menu-character flag sets over the image's.
void refreshSaveImageFlags(std::uint8_t* image, const std::uint8_t* liveFlags,
                           const std::uint32_t liveMenuChrFlags[kMenuChrFlagSets][kMenuChrFlagCharacters]);
