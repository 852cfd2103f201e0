// The settings tool's file interface on the platform's files.
#include "src/tool/Tessaly/settings_storage.h"

#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/user_folders.h"

namespace Tessaly {

// Adapts the platform's file calls to plain success flags and a byte vector, keeping no state
// between calls.
bool readFileStart(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    Platform::FileHandle file = Platform::kInvalidFileHandle;
    if (Platform::openFileForReading(path.c_str(), &file) != Platform::FileStatus::Ok) {
        return false;
    }
    bytes.assign(maxBytes, 0);
    std::uint32_t got = 0;
    const bool ok = Platform::readFile(file, bytes.data(), static_cast<std::uint32_t>(maxBytes), &got);
    Platform::closeFile(file);
    // A file shorter than maxBytes still succeeds: 40 bytes got of 84 asked leave a vector of 40.
    // A failed read leaves it empty, while a failed open returns before the caller's vector is
    // touched.
    bytes.resize(ok ? got : 0);
    return ok;
}

bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return Platform::replaceUserFile(path, bytes.data(), bytes.size());
}

bool folderExists(const std::string& path) {
    return Platform::directoryExists(path.c_str());
}

bool createFolder(const std::string& path) {
    return Platform::createDirectory(path.c_str(), true);
}

}  // namespace Tessaly
