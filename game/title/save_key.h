// The digest key of sealed save files: hashed before the payload and never
// stored. It is a setting, not a constant of the build: KORVANE_SAVE_KEY or a
// tool's --key replaces the project's default, which the game and tools/save
// share from here. Saves sealed under one key read only under that key.
#pragma once

#include <cstdint>

namespace SaveKey {

inline constexpr std::uint32_t kLength = 8;

// The project's own 8-character default.
const char* defaultKey();
// The key in use: the one set, else KORVANE_SAVE_KEY (read on first use),
// else the default. A key of another length than 8 bytes is reported once
// and the default is used in its place.
const std::uint8_t* bytes();
// Sets the key (null: back to the environment or the default). False when
// it was refused for its length.
bool set(const char* key);

}  // namespace SaveKey
