// The key and pad assignment file oskvar.bin: the marker "vKsO", a version, a
// count of 26 and one record per action; read in versions 1 to 3, written as 3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessaly {

struct ToolState;

constexpr std::size_t kAssignFileSize = 8 + 26 * 8;

// Reads the file's bytes into the pad map and key columns. False, with the
// state unchanged, for a short or foreign file, a wrong count or an unknown
// version.
bool applyAssignBytes(const std::uint8_t* data, std::size_t size, ToolState& state);
// The version 3 file for the state.
std::array<std::uint8_t, kAssignFileSize> assignFileBytes(const ToolState& state);

// Reads the file at the path; false when it is missing or not loaded.
bool readAssignFile(ToolState& state, const std::string& path);
// Writes the file; on failure shows the error box naming the path and
// returns false.
bool writeAssignFile(const ToolState& state, const std::string& path);

}  // namespace Tessaly
