// The settings tool's small file interface: read the first bytes of a file,
// replace a file whole through a new file renamed over the old one, and the
// per-user folder, on the platform's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessaly {

// Reads at most `maxBytes` from the start of the file. False when it cannot be
// opened or read.
bool readFileStart(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Writes the bytes to "<path>.new" and renames that over the path, so that a
// failed write leaves the old file as it was. False, with nothing changed,
// when any step fails.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

bool folderExists(const std::string& path);
// Creates the folder and any missing parent folders.
bool createFolder(const std::string& path);

}  // namespace Tessaly
