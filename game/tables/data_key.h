// The key of enciphered table files and script images. It is a setting, not
// a constant of the build: KORVANE_DATA_KEY or a tool's --key replaces the
// project's default, which both loaders and both writers share from here.
#pragma once

#include <cstdint>

namespace DataKey {

inline constexpr std::uint32_t kMinLength = 4;
inline constexpr std::uint32_t kMaxLength = 56;

// The project's own 13-character default.
const char* defaultKey();
// The key in use: the one set, else KORVANE_DATA_KEY (read on first use),
// else the default. A key outside 4-56 bytes is reported once and the
// default is used in its place.
const std::uint8_t* bytes();
std::uint32_t length();
// Sets the key (null: back to the environment or the default). False when
// it was refused for its length.
bool set(const char* key);

}  // namespace DataKey
